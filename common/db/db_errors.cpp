/*
 * Turns SQLite result codes into SqlError objects that carry the suite's own numbers, with a
 * message naming the database file when it is read-only or locked.
 */
#include "common/db/db_errors.h"

namespace kv::db {

long errorNumberFor(int sqliteCode) {
  // The full code is tested first because other constraint failures share its low byte: NOT NULL,
  // 1299, also reduces to 19 but must end as kSqlError.
  switch (sqliteCode) {
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_UNIQUE:
      return err::kDuplicateValue;
    default:
      break;
  }
  switch (sqliteCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return err::kDbLocked;
    case SQLITE_READONLY:
      return err::kReadOnly;
    case SQLITE_NOTADB:
      return err::kNotADatabase;
    case SQLITE_CANTOPEN:
      return err::kCannotOpen;
    default:
      return err::kSqlError;
  }
}

SqlError sqlErrorFor(sqlite3* db, int sqliteCode, const std::string& sql) {
  const long number = errorNumberFor(sqliteCode);
  // sqlite3_errmsg describes the latest call on db, so convert a failure before using that
  // connection again.
  std::string description = db ? sqlite3_errmsg(db) : sqlite3_errstr(sqliteCode);
  // Whoever reads the error learns which file it was about: the store, a
  // linked race database, a mirror.
  const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
  const std::string named = std::string("データベース '") + (file ? file : "") + "' は";
  if (number == err::kReadOnly) description = named + "読み取り専用のため、更新できません。";
  if (number == err::kDbLocked) description = named + "他のユーザーが使用中です。";
  return SqlError(number, description, sql, sqliteCode);
}

void throwSqlError(sqlite3* db, int sqliteCode, const std::string& sql) {
  throw sqlErrorFor(db, sqliteCode, sql);
}

}  // namespace kv::db
