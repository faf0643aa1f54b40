#pragma once
// Linked tables. The store keeps one row per link in its system table
// MSysLinks (Name, SourcePath, SourceTable). Opening the store attaches each
// distinct source file once, read-only, and makes a TEMP VIEW per link, so
// statements name a linked table like a local one. A link whose source file
// or table is missing at that time is simply absent.

#include <sqlite3.h>

#include <string>
#include <vector>

namespace kv::db {

inline constexpr const char* kLinkTable = "MSysLinks";

// The database file attached for a link's source path. The links record the
// path they were made with; this is the one place that decides which file
// stands for it (today the path itself).
std::string resolveLinkSource(const std::string& sourcePath);

// Removes the store's table definition `name`: its link, or a local table or
// view of that name.
void removeTableDefinition(sqlite3* db, const std::string& name);

// Records `name` as a link to sourceTable of the database sourcePath, after
// checking that the source holds that table: SqlError 3024 when the file is
// missing, 3011 when the table is, 3343 when the file is not a database.
void createLink(sqlite3* db, const std::string& name, const std::string& sourcePath, const std::string& sourceTable);

// Attaches the linked sources of the store open on db and creates the views.
// Sources beyond SQLite's attach limit are reported once to the error logger
// and their links stay absent. Returns the names of the links made usable.
std::vector<std::string> attachLinks(sqlite3* db);

}  // namespace kv::db
