#pragma once
// The summary properties of a database (User, Version, DBDir …): named texts
// kept in the database's own system table MSysProperties, so they travel
// with the file through compaction and copying. Names match without regard
// to the case of ASCII letters.

#include <sqlite3.h>

#include <string>

namespace kv::db {

inline constexpr const char* kPropertyTable = "MSysProperties";

// The value of a property; SqlError 3270 when it does not exist.
std::string readProperty(sqlite3* db, const std::string& name);

// Sets an existing property; SqlError 3270 when it does not exist.
void writeProperty(sqlite3* db, const std::string& name, const std::string& value);

// Adds a property with its first value.
void createProperty(sqlite3* db, const std::string& name, const std::string& value);

}  // namespace kv::db
