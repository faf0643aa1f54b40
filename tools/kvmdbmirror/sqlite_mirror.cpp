#include "tools/kvmdbmirror/sqlite_mirror.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "common/db/jet_mirror_format.h"
#include "tools/kvmdbmirror/mirror_error.h"

namespace kv::mdbmirror {

std::string quoteName(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// Binds each value of a row to one prepared INSERT and runs it.
class SqliteMirror::Inserter : public RowSink {
 public:
  Inserter(sqlite3* db, const TableShape& shape) : db_(db), table_(shape.name) {
    std::string sql = "INSERT INTO " + quoteName(shape.name) + " VALUES (";
    for (size_t i = 0; i < shape.columns.size(); ++i) sql += i ? ",?" : "?";
    sql += ")";
    if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt_, nullptr) != SQLITE_OK)
      throw MirrorWriteError("テーブル「" + table_ + "」に書き込めません: " + sqlite3_errmsg(db_));
  }
  ~Inserter() override { sqlite3_finalize(stmt_); }

  void null(int column) override { sqlite3_bind_null(stmt_, column + 1); }
  void integer(int column, std::int64_t value) override { sqlite3_bind_int64(stmt_, column + 1, value); }
  void real(int column, double value) override { sqlite3_bind_double(stmt_, column + 1, value); }
  // The values outlive the step (see RowSink), so SQLite need not copy them.
  void text(int column, std::string_view utf8) override {
    sqlite3_bind_text(stmt_, column + 1, utf8.data(), static_cast<int>(utf8.size()), SQLITE_STATIC);
  }
  void bytes(int column, std::string_view data) override {
    sqlite3_bind_blob(stmt_, column + 1, data.data(), static_cast<int>(data.size()), SQLITE_STATIC);
  }
  void endRow() override {
    int rc = sqlite3_step(stmt_);
    sqlite3_reset(stmt_);
    if (rc != SQLITE_DONE)
      throw MirrorWriteError("テーブル「" + table_ + "」に行を書き込めません: " + sqlite3_errmsg(db_));
  }

 private:
  sqlite3* db_;
  std::string table_;
  sqlite3_stmt* stmt_ = nullptr;
};

SqliteMirror::SqliteMirror(const std::string& path) : path_(path) {
  if (std::remove(path.c_str()) != 0 && errno != ENOENT)
    throw MirrorWriteError("既存のファイルを置き換えられません: " + path + "（" + std::strerror(errno) + "）");
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw MirrorWriteError("ミラーを作成できません: " + path + "（" + message + "）");
  }
  exec("PRAGMA journal_mode=OFF");
  exec("PRAGMA synchronous=OFF");
  exec("PRAGMA locking_mode=EXCLUSIVE");
  exec("PRAGMA cache_size=-65536");
  exec("BEGIN");
}

SqliteMirror::~SqliteMirror() {
  inserter_.reset();
  if (db_) sqlite3_close(db_);
}

void SqliteMirror::exec(const std::string& sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : sqlite3_errmsg(db_);
    sqlite3_free(error);
    throw MirrorWriteError("ミラーに書き込めません: " + message + "（" + sql + "）");
  }
}

RowSink& SqliteMirror::beginTable(const TableShape& shape) {
  inserter_.reset();
  std::string sql = "CREATE TABLE " + quoteName(shape.name) + " (";
  for (size_t i = 0; i < shape.columns.size(); ++i) {
    if (i) sql += ", ";
    sql += quoteName(shape.columns[i].name) + " " + shape.columns[i].declaredType;
  }
  for (const auto& index : shape.indexes) {
    if (!index.primaryKey) continue;
    sql += ", PRIMARY KEY (";
    for (size_t k = 0; k < index.keys.size(); ++k) {
      if (k) sql += ", ";
      sql += quoteName(shape.columns[index.keys[k].column].name) + (index.keys[k].descending ? " DESC" : "");
    }
    sql += ")";
    break;
  }
  sql += ")";
  exec(sql);
  inserter_ = std::make_unique<Inserter>(db_, shape);
  return *inserter_;
}

void SqliteMirror::finishTable(const TableShape& shape, const std::function<void(const std::string&)>& onIndex) {
  inserter_.reset();
  for (const auto& index : shape.indexes) {
    if (index.primaryKey) continue;  // made with the table
    if (onIndex) onIndex(index.name);
    createIndex(shape, index);
  }
}

void SqliteMirror::createIndex(const TableShape& shape, const IndexShape& index) {
  // Index names are per table in the source but per database in SQLite;
  // "table.index" cannot clash because source names never contain a dot.
  std::string sql = std::string(index.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
                    quoteName(shape.name + "." + index.name) + " ON " + quoteName(shape.name) + " (";
  for (size_t k = 0; k < index.keys.size(); ++k) {
    if (k) sql += ", ";
    sql += quoteName(shape.columns[index.keys[k].column].name) + (index.keys[k].descending ? " DESC" : "");
  }
  exec(sql + ")");
}

void SqliteMirror::writeInfo(const std::map<std::string, std::string>& info) {
  const std::string table = quoteName(db::jetmirror::kInfoTable);
  exec("CREATE TABLE " + table + " (\"key\" TEXT PRIMARY KEY, \"value\" TEXT)");
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, ("INSERT INTO " + table + " VALUES (?, ?)").c_str(), -1, &stmt, nullptr) != SQLITE_OK)
    throw MirrorWriteError(std::string("ミラーに書き込めません: ") + sqlite3_errmsg(db_));
  for (const auto& [key, value] : info) {
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE) {
      sqlite3_finalize(stmt);
      throw MirrorWriteError(std::string("ミラーに書き込めません: ") + sqlite3_errmsg(db_));
    }
  }
  sqlite3_finalize(stmt);
}

void SqliteMirror::finish() {
  inserter_.reset();
  exec("COMMIT");
  exec("ANALYZE");
  if (sqlite3_close(db_) != SQLITE_OK) throw MirrorWriteError("ミラーを閉じられません: " + path_);
  db_ = nullptr;
  // Without a journal SQLite does not sync; the file is renamed into place
  // next, so its contents must be on disk first.
  int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0 || ::fsync(fd) != 0) {
    std::string message = std::strerror(errno);
    if (fd >= 0) ::close(fd);
    throw MirrorWriteError("ミラーをディスクに書き出せません: " + path_ + "（" + message + "）");
  }
  ::close(fd);
}

}  // namespace kv::mdbmirror
