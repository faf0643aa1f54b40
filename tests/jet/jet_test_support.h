#pragma once
// What the Jet tests share: the shared fixtures (skipped with a message when
// the folder is absent), a query helper that prints rows as text, and the
// path of the mirroring program.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace kv::test {

// The fixture's path, or empty when the shared fixtures are not there.
inline std::string jetFixture(const std::string& name) {
  const char* shared = std::getenv("KV_SHARED_DIR");
  if (!shared || !*shared) return {};
  const std::string path = std::string(shared) + "/fixtures/jet/" + name;
  return std::filesystem::exists(path) ? path : std::string();
}

inline std::string missingFixtureMessage(const std::string& name) {
  return "Jet fixture " + name + " not found: KV_SHARED_DIR must name the shared folder holding fixtures/jet/";
}

// The rows of a query: columns joined by '|', rows by '\n', NULL as "NULL";
// "ERROR: …" when the query fails.
inline std::string queryText(const std::string& dbPath, const std::string& sql) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    std::string message = "ERROR: " + std::string(sqlite3_errmsg(db));
    sqlite3_close(db);
    return message;
  }
  sqlite3_stmt* stmt = nullptr;
  std::string out;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    out = "ERROR: " + std::string(sqlite3_errmsg(db));
  } else {
    bool first = true;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      if (!first) out += '\n';
      first = false;
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        if (i) out += '|';
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
        out += text ? text : "NULL";
      }
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

// The mirroring program built with the tests (set by CMake).
inline std::string mirrorProgram() {
  const char* path = std::getenv("KV_MDBMIRROR");
  return path ? path : "";
}

// A copy of a fixture in a folder of the test's own (mirrors are made beside
// their source, and the shared folder must stay as it is).
inline std::string copyFixture(const std::string& fixture, const std::string& folder, const std::string& name) {
  const std::string copy = folder + "/" + name;
  std::filesystem::copy_file(fixture, copy, std::filesystem::copy_options::overwrite_existing);
  std::filesystem::permissions(copy, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
  return copy;
}

}  // namespace kv::test
