#pragma once
// A prepared statement (RAII over sqlite3_stmt) for hot loops: bind, step,
// read columns, reset, re-bind.

#include <sqlite3.h>

#include <string>

#include "common/db/value.h"

namespace kv::db {

class Statement {
 public:
  Statement() = default;
  Statement(sqlite3* db, sqlite3_stmt* stmt, std::string sql) : db_(db), stmt_(stmt), sql_(std::move(sql)) {}
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters are 1-based.
  void bind(int index, const Value& value);
  // True while a row is available; throws SqlError on failure.
  bool step();
  void reset();

  int columnCount() const;
  std::string columnName(int index) const;  // 0-based
  Value column(int index) const;
  bool columnIsNull(int index) const;
  std::int64_t columnInt(int index) const;
  double columnDouble(int index) const;
  std::string columnText(int index) const;

  sqlite3_stmt* handle() const { return stmt_; }
  const std::string& sql() const { return sql_; }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  std::string sql_;
};

}  // namespace kv::db
