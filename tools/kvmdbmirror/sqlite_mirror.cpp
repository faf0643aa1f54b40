#include "tools/kvmdbmirror/sqlite_mirror.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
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

// Writes a table's rows a batch at a time, with one INSERT of kBatchRows
// VALUES rows: one statement step per batch instead of one per row (the
// step's fixed cost - cursors opened and closed, the statement halted and
// reset - was a third of the load). Rows keep their order, so every rowid is
// the one a row-by-row load gives. A batch with fewer rows (the table's
// last) goes through the one-row INSERT.
class SqliteMirror::Inserter {
 public:
  Inserter(sqlite3* db, const TableShape& shape) : db_(db), table_(shape.name), columns_(shape.columns.size()) {
    const int variableLimit = sqlite3_limit(db_, SQLITE_LIMIT_VARIABLE_NUMBER, -1);
    batchRows_ = std::max<std::size_t>(1, std::min(kBatchRows, static_cast<std::size_t>(variableLimit) / columns_));
    oneRow_ = prepare(1);
    batch_ = batchRows_ > 1 ? prepare(batchRows_) : nullptr;
  }
  ~Inserter() {
    sqlite3_finalize(oneRow_);
    sqlite3_finalize(batch_);
  }
  Inserter(const Inserter&) = delete;
  Inserter& operator=(const Inserter&) = delete;

  std::size_t batchRows() const { return batchRows_; }

  void write(const RowBatch& rows) {
    if (rows.rows() == batchRows_ && batch_) {
      write(batch_, rows, 0, rows.rows());
    } else {
      for (std::size_t row = 0; row < rows.rows(); ++row) write(oneRow_, rows, row, 1);
    }
  }

 private:
  static constexpr std::size_t kBatchRows = 64;

  sqlite3_stmt* prepare(std::size_t rows) {
    std::string sql = "INSERT INTO " + quoteName(table_) + " VALUES ";
    for (std::size_t r = 0; r < rows; ++r) {
      sql += r ? ",(" : "(";
      for (std::size_t i = 0; i < columns_; ++i) sql += i ? ",?" : "?";
      sql += ")";
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
      throw MirrorWriteError("テーブル「" + table_ + "」に書き込めません: " + sqlite3_errmsg(db_));
    return stmt;
  }

  // Binds rows [first, first + count) to stmt and steps it once. The batch
  // is not touched until the step is done, so SQLite need not copy values.
  void write(sqlite3_stmt* stmt, const RowBatch& rows, std::size_t first, std::size_t count) {
    int parameter = 1;
    for (std::size_t row = first; row < first + count; ++row) {
      for (std::size_t column = 0; column < columns_; ++column, ++parameter) {
        const RowBatch::Value& v = rows.value(row, column);
        switch (v.kind) {
          case RowBatch::Kind::Null: sqlite3_bind_null(stmt, parameter); break;
          case RowBatch::Kind::Integer: sqlite3_bind_int64(stmt, parameter, v.integer); break;
          case RowBatch::Kind::Real: sqlite3_bind_double(stmt, parameter, v.real); break;
          case RowBatch::Kind::Text:
            sqlite3_bind_text(stmt, parameter, rows.data(v), static_cast<int>(v.size), SQLITE_STATIC);
            break;
          case RowBatch::Kind::Bytes:
            sqlite3_bind_blob(stmt, parameter, rows.data(v), static_cast<int>(v.size), SQLITE_STATIC);
            break;
        }
      }
    }
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    if (rc != SQLITE_DONE)
      throw MirrorWriteError("テーブル「" + table_ + "」に行を書き込めません: " + sqlite3_errmsg(db_));
  }

  sqlite3* db_;
  std::string table_;
  std::size_t columns_;
  std::size_t batchRows_ = 1;
  sqlite3_stmt* oneRow_ = nullptr;
  sqlite3_stmt* batch_ = nullptr;
};

SqliteMirror::SqliteMirror(const std::string& path) : path_(path) {
  if (std::remove(path.c_str()) != 0 && errno != ENOENT)
    throw MirrorWriteError("既存のファイルを置き換えられません: " + path + "（" + std::strerror(errno) + "）");
  // One thread uses the connection: no mutex around every bind and step.
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    sqlite3_close(db_);
    db_ = nullptr;
    throw MirrorWriteError("ミラーを作成できません: " + path + "（" + message + "）");
  }
  exec("PRAGMA journal_mode=OFF");
  exec("PRAGMA synchronous=OFF");
  exec("PRAGMA locking_mode=EXCLUSIVE");
  exec("PRAGMA cache_size=-65536");
  // CREATE INDEX may sort with a helper thread.
  exec("PRAGMA threads=2");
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

std::size_t SqliteMirror::beginTable(const TableShape& shape) {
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
  return inserter_->batchRows();
}

void SqliteMirror::writeRows(const RowBatch& rows) { inserter_->write(rows); }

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
