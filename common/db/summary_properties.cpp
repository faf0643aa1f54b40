/*
 * Keeps named texts as rows of one table in the main database. Reading and writing look for the
 * table first, so a database without it reports a missing property and not a failed statement.
 * Only createProperty makes the table, on first need. Names and values are bound as parameters.
 */
#include "common/db/summary_properties.h"

#include "common/db/db_errors.h"
#include "common/db/raw_sql.h"

namespace kv::db {
namespace {

bool hasPropertyTable(sqlite3* db) {
  Statement st = prepareRaw(db, "SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE");
  st.bind(1, std::string(kPropertyTable));
  return st.step();
}

[[noreturn]] void missing(const std::string& name) {
  throw SqlError(err::kPropertyNotFound, "プロパティ '" + name + "' が見つかりません。", "", SQLITE_NOTFOUND);
}

}  // namespace

std::string readProperty(sqlite3* db, const std::string& name) {
  if (!hasPropertyTable(db)) missing(name);
  Statement st = prepareRaw(db, std::string("SELECT Value FROM ") + kPropertyTable + " WHERE Name = ?1");
  st.bind(1, name);
  if (!st.step()) missing(name);
  // A row whose Value is NULL counts as existing and reads as an empty text.
  return st.columnText(0);
}

void writeProperty(sqlite3* db, const std::string& name, const std::string& value) {
  if (!hasPropertyTable(db)) missing(name);
  executeRaw(db, std::string("UPDATE ") + kPropertyTable + " SET Value = ?2 WHERE Name = ?1", {name, value});
  // An UPDATE that matches no row still succeeds, so the change count reveals a missing name.
  // Writing the value already stored counts as a change.
  if (sqlite3_changes(db) == 0) missing(name);
}

void createProperty(sqlite3* db, const std::string& name, const std::string& value) {
  executeRaw(db, std::string("CREATE TABLE IF NOT EXISTS ") + kPropertyTable +
                     " (Name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, Value TEXT)");
  // The key ignores ASCII case, so adding "version" beside "Version" violates it.
  executeRaw(db, std::string("INSERT INTO ") + kPropertyTable + " (Name, Value) VALUES (?1, ?2)", {name, value});
}

}  // namespace kv::db
