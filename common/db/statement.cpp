/*
 * Owns one sqlite3_stmt and takes it through bind, step, column reads and reset. Moving hands the
 * handle over and empties the source, so each statement is finalized once. The connection is only
 * borrowed, mainly to describe failures of bind and step. The column readers check nothing and are
 * meant for the row the last successful step made current.
 */
#include "common/db/statement.h"

#include "common/db/db_errors.h"

namespace kv::db {

Statement::~Statement() {
  if (stmt_) sqlite3_finalize(stmt_);
}

Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(other.stmt_), sql_(std::move(other.sql_)) {
  other.db_ = nullptr;
  other.stmt_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    // The statement held so far must be finalized before its handle is overwritten, or it would
    // leak. The self-assignment test keeps this from destroying the handle about to be kept.
    if (stmt_) sqlite3_finalize(stmt_);
    db_ = other.db_;
    stmt_ = other.stmt_;
    sql_ = std::move(other.sql_);
    other.db_ = nullptr;
    other.stmt_ = nullptr;
  }
  return *this;
}

void Statement::bind(int index, const Value& value) {
  int rc = SQLITE_OK;
  if (const auto* i = std::get_if<std::int64_t>(&value)) {
    rc = sqlite3_bind_int64(stmt_, index, *i);
  } else if (const auto* d = std::get_if<double>(&value)) {
    rc = sqlite3_bind_double(stmt_, index, *d);
  } else if (const auto* s = std::get_if<std::string>(&value)) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the value may be gone by the time step runs.
    rc = sqlite3_bind_text64(stmt_, index, s->data(), s->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  } else {
    rc = sqlite3_bind_null(stmt_, index);
  }
  if (rc != SQLITE_OK) throwSqlError(db_, rc, sql_);
}

bool Statement::step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  // The error code of sqlite3_step is the primary one; the connection has the
  // extended code and the message.
  const int code = sqlite3_extended_errcode(db_);
  // The error is built before the reset, while the connection still describes this failure.
  SqlError error = sqlErrorFor(db_, code != SQLITE_OK ? code : rc, sql_);
  sqlite3_reset(stmt_);
  throw error;
}

void Statement::reset() {
  sqlite3_reset(stmt_);
  // sqlite3_reset keeps the bindings; clearing them makes a parameter that is not bound again NULL
  // instead of its former value.
  sqlite3_clear_bindings(stmt_);
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

std::string Statement::columnName(int index) const {
  const char* name = sqlite3_column_name(stmt_, index);
  return name ? name : "";
}

Value Statement::column(int index) const {
  // The type is that of the value in this row, not the declared column type, so one column can
  // give different alternatives from row to row. Blobs take the default branch.
  switch (sqlite3_column_type(stmt_, index)) {
    case SQLITE_INTEGER: return sqlite3_column_int64(stmt_, index);
    case SQLITE_FLOAT: return sqlite3_column_double(stmt_, index);
    case SQLITE_NULL: return Null{};
    default: return columnText(index);
  }
}

bool Statement::columnIsNull(int index) const { return sqlite3_column_type(stmt_, index) == SQLITE_NULL; }

std::int64_t Statement::columnInt(int index) const { return sqlite3_column_int64(stmt_, index); }

double Statement::columnDouble(int index) const { return sqlite3_column_double(stmt_, index); }

std::string Statement::columnText(int index) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
  if (!text) return {};
  // The length is asked for after sqlite3_column_text, since that call may convert the value and
  // change its byte count.
  return std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, index)));
}

}  // namespace kv::db
