#pragma once
// Statements the layer writes itself (SQLite's own dialect, names in double
// quotes, values bound as parameters): prepared without dialect translation.

#include <sqlite3.h>

#include <initializer_list>
#include <string>

#include "common/db/statement.h"
#include "common/db/value.h"

namespace kv::db {

// Prepares exactly one statement. A text holding more than one statement is
// refused, so nothing after the first can run unseen. Errors name shownSql
// (the text as the caller wrote it) when given, else sql.
Statement prepareRaw(sqlite3* db, const std::string& sql, const std::string& shownSql = {});

// Prepares, binds the parameters (1, 2, …) and steps to the end.
void executeRaw(sqlite3* db, const std::string& sql, std::initializer_list<Value> params = {});

}  // namespace kv::db
