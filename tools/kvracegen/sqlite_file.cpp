#include "tools/kvracegen/sqlite_file.h"

#include <cstdio>

#include "common/errors.h"

namespace kv::racegen {

namespace {

[[noreturn]] void fail(sqlite3* db, const std::string& sql, int rc) {
  throw SqlError(err::kSqlError, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), sql, rc);
}

}  // namespace

TableInserter::TableInserter(sqlite3* db, const TableDef& table) : db_(db), name_(table.name) {
  const std::string sql = table.insertStatement();
  const int rc = sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement_, nullptr);
  if (rc != SQLITE_OK) fail(db_, sql, rc);
  columns_ = static_cast<int>(table.columns.size());
}

TableInserter::~TableInserter() { sqlite3_finalize(statement_); }

void TableInserter::check(int rc) {
  if (rc != SQLITE_OK) fail(db_, "INSERT INTO " + name_, rc);
}

TableInserter& TableInserter::text(std::string_view value) {
  check(sqlite3_bind_text(statement_, next_++, value.data(), static_cast<int>(value.size()), SQLITE_STATIC));
  return *this;
}

TableInserter& TableInserter::copyText(std::string_view value) {
  check(sqlite3_bind_text(statement_, next_++, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT));
  return *this;
}

TableInserter& TableInserter::text(const std::optional<std::string>& value) {
  return value ? text(std::string_view(*value)) : null();
}

TableInserter& TableInserter::integer(long long value) {
  check(sqlite3_bind_int64(statement_, next_++, value));
  return *this;
}

TableInserter& TableInserter::integer(const std::optional<int>& value) { return value ? integer(*value) : null(); }

TableInserter& TableInserter::real(double value) {
  check(sqlite3_bind_double(statement_, next_++, value));
  return *this;
}

TableInserter& TableInserter::real(const std::optional<double>& value) { return value ? real(*value) : null(); }

TableInserter& TableInserter::null() {
  check(sqlite3_bind_null(statement_, next_++));
  return *this;
}

void TableInserter::insert() {
  // SQLite numbers parameters from 1, so after 16 bound columns next_ is 17. The check matters
  // because sqlite3_reset() keeps old bindings: a short row would otherwise repeat values of the
  // row before.
  if (next_ != columns_ + 1)
    throw SqlError(err::kSqlError,
                   "row of " + name_ + " has " + std::to_string(next_ - 1) + " values for " + std::to_string(columns_) +
                       " columns",
                   "INSERT INTO " + name_, SQLITE_MISUSE);
  const int rc = sqlite3_step(statement_);
  if (rc != SQLITE_DONE) fail(db_, "INSERT INTO " + name_, rc);
  sqlite3_reset(statement_);
  next_ = 1;
  ++rows_;
}

SqliteFile::SqliteFile(const std::string& path) : path_(path) {
  std::remove(path.c_str());
  // Each file is written by one thread at a time: no connection mutex.
  const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
  if (rc != SQLITE_OK) {
    // The message belongs to the connection, so it is copied before the close. A failed open
    // usually still leaves a handle that has to be closed.
    const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    throw FileError(err::kPathAccess, "cannot create database: " + message, path);
  }
  // The page size takes effect only while the database is still empty, so it is set before any
  // table exists.
  execute("PRAGMA page_size=4096");
  execute("PRAGMA journal_mode=OFF");
  execute("PRAGMA synchronous=OFF");
  execute("PRAGMA locking_mode=EXCLUSIVE");
  // A negative size counts KiB: 262144 KiB is 256 MiB.
  execute("PRAGMA cache_size=-262144");
  execute("PRAGMA temp_store=MEMORY");
  execute("BEGIN");
}

SqliteFile::~SqliteFile() {
  // Finalizes the statements first; sqlite3_close() refuses to close a connection that still has
  // some.
  inserters_.clear();
  if (db_) sqlite3_close(db_);
}

void SqliteFile::execute(const std::string& sql) {
  char* message = nullptr;
  const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    const std::string text = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    throw SqlError(err::kSqlError, text, sql, rc);
  }
}

TableInserter& SqliteFile::addTable(const TableDef& table) {
  // The table has to exist before its INSERT can be prepared. A repeated name throws here, before
  // the maps change.
  execute(table.createStatement());
  tables_.emplace(table.name, table);
  tableOrder_.push_back(table.name);
  auto& slot = inserters_[table.name];
  slot = std::make_unique<TableInserter>(db_, table);
  return *slot;
}

// Throws std::out_of_range for a name that was not added, and for every name once finish() has
// run.
TableInserter& SqliteFile::table(const std::string& name) { return *inserters_.at(name); }

void SqliteFile::finish() {
  // References returned by addTable() and table() are dangling from here on.
  inserters_.clear();
  execute("COMMIT");
  execute("BEGIN");
  // Follows the order of the addTable() calls, not the name order of the map.
  for (const auto& name : tableOrder_)
    for (const auto& statement : tables_.at(name).indexStatements()) execute(statement);
  execute("COMMIT");
  execute("ANALYZE");
  sqlite3_close(db_);
  db_ = nullptr;
}

}  // namespace kv::racegen
