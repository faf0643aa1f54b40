#pragma once
// The database layer's own error numbers (beside those every caller reacts
// to in common/errors.h) and the conversion of SQLite's result codes into
// them. Numbers are those of the original engine, so log entries read the
// same to our users.

#include <sqlite3.h>

#include <string>

#include "common/errors.h"

namespace kv::err {
inline constexpr long kUpdateWithoutEdit = 3020;  // Update or setField without AddNew or Edit
inline constexpr long kNoCurrentRecord = 3021;    // no current row (EOF)
inline constexpr long kDuplicateValue = 3022;     // a primary key or unique index would repeat
inline constexpr long kReadOnly = 3027;           // database or record set cannot be updated
inline constexpr long kInvalidPath = 3044;        // the folder of a new database is not usable
inline constexpr long kCannotOpen = 3051;         // the file exists but cannot be opened
inline constexpr long kObjectNotFound = 3011;     // a source table of a link is missing
inline constexpr long kRecordDeleted = 3167;      // the current row was deleted
inline constexpr long kDbExists = 3204;           // creating a database over an existing file
inline constexpr long kInvalidFieldType = 3259;   // a column type name the engine does not know
inline constexpr long kFieldNotFound = 3265;      // no field of that name in the record set
}  // namespace kv::err

namespace kv::db {

// True for the numbers that mean "someone else holds the file right now".
inline bool isLockError(long number) {
  return number == err::kDbInUse || number == err::kDbLocked || number == err::kDbLockedByUser;
}

// The suite's number for an SQLite result code (primary or extended).
long errorNumberFor(int sqliteCode);

// The error for a failed call on db: the mapped number, SQLite's message
// (or a clearer one for read-only files) and the statement that failed.
SqlError sqlErrorFor(sqlite3* db, int sqliteCode, const std::string& sql);
[[noreturn]] void throwSqlError(sqlite3* db, int sqliteCode, const std::string& sql);

}  // namespace kv::db
