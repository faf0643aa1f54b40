/*
 * prepareRaw turns a text into exactly one Statement or throws SqlError, and executeRaw binds and
 * runs what it returns, so both entry points refuse the same input.
 */
#include "common/db/raw_sql.h"

#include "common/db/db_errors.h"

namespace kv::db {
namespace {

bool onlyBlanksOrSemicolons(const char* text) {
  for (; text && *text; ++text) {
    const char c = *text;
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != ';') return false;
  }
  return true;
}

}  // namespace

Statement prepareRaw(sqlite3* db, const std::string& sql, const std::string& shownSql) {
  const std::string& shown = shownSql.empty() ? sql : shownSql;
  if (!db) throw SqlError(err::kSqlError, "データベースが閉じられています。", shown, SQLITE_MISUSE);
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt, &tail);
  if (rc != SQLITE_OK) throwSqlError(db, rc, shown);
  Statement statement(db, stmt, shown);
  // SQLite reports success with a null statement for a text of only blanks or comments, so rc
  // alone does not catch that case.
  if (!stmt) throw SqlError(err::kSqlError, "実行する SQL 文がありません。", shown, SQLITE_MISUSE);
  // "SELECT 1; ;" leaves " ;" and passes; "SELECT 1; SELECT 2" leaves " SELECT 2" and is refused,
  // as is a comment after the semicolon.
  if (!onlyBlanksOrSemicolons(tail))
    throw SqlError(err::kSqlError, "一度に実行できる SQL 文は一つだけです。", shown, SQLITE_MISUSE);
  return statement;
}

void executeRaw(sqlite3* db, const std::string& sql, std::initializer_list<Value> params) {
  Statement statement = prepareRaw(db, sql);
  int index = 1;
  for (const Value& v : params) statement.bind(index++, v);
  // Rows are discarded; stepping on is what carries the statement to its end.
  while (statement.step()) {
  }
}

}  // namespace kv::db
