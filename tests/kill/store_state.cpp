/*
 * Turns SQLite files into values that can be compared before and after a kill: an integrity text,
 * a map of favorites and a short fingerprint per table. Each function opens the file anew, reads
 * whole results as text and closes it on return, so no connection stays open between checks.
 * Failures come back as values, not exceptions.
 */
#include "tests/kill/store_state.h"

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace kv::test {
namespace {

// The file opened as the programs open it: read-write, so that a
// write-ahead log left by a killed program is taken in or rolled back.
class Database {
 public:
  explicit Database(const std::string& path) {
    sqlite3* raw = nullptr;
    // Without the create flag a missing file is an error and no empty database appears in its
    // place. SQLite usually returns a handle even on failure; it is kept so that error() can read
    // the message and it gets closed.
    rc_ = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    db_.reset(raw);
    if (db_) sqlite3_busy_timeout(db_.get(), 5000);
  }
  bool ok() const { return rc_ == SQLITE_OK; }
  std::string error() const { return db_ ? sqlite3_errmsg(db_.get()) : "cannot open"; }

  // Every row of sql, each column as text; nullopt on an error.
  std::optional<std::vector<std::vector<std::string>>> rows(const std::string& sql,
                                                            std::vector<std::string>* columns = nullptr) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) return std::nullopt;
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    const int count = sqlite3_column_count(raw);
    if (columns)
      for (int i = 0; i < count; ++i) columns->push_back(sqlite3_column_name(raw, i));
    std::vector<std::vector<std::string>> result;
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
      std::vector<std::string>& row = result.emplace_back();
      for (int i = 0; i < count; ++i) {
        // The text must be fetched before its byte count, since fetching may convert the value.
        // NULL gets its own marker to differ from an empty string.
        const auto* text = sqlite3_column_text(raw, i);
        row.push_back(text ? std::string(reinterpret_cast<const char*>(text),
                                         static_cast<std::size_t>(sqlite3_column_bytes(raw, i)))
                           : std::string("<NULL>"));
      }
    }
    // Rows read before an error are dropped, so a damaged or locked table is not taken for a
    // shorter one.
    if (rc != SQLITE_DONE) return std::nullopt;
    return result;
  }

 private:
  int rc_;
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> db_{nullptr, sqlite3_close_v2};
};

// Inner quotes are doubled: a"b becomes "a""b".
std::string quotedName(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

}  // namespace

// A sound file gives exactly "ok", which callers compare with; several problems are joined by ";
// ".
std::string integrityOf(const std::string& path) {
  Database db(path);
  if (!db.ok()) return "cannot open: " + db.error();
  const auto rows = db.rows("PRAGMA integrity_check");
  if (!rows) return "integrity_check failed: " + db.error();
  std::string text;
  for (const auto& row : *rows) text += (text.empty() ? "" : "; ") + row.at(0);
  return text;
}

std::optional<Favorites> favoritesOf(const std::string& store) {
  Database db(store);
  if (!db.ok()) return std::nullopt;
  std::vector<std::string> columns;
  const auto rows = db.rows("SELECT * FROM お気に入り", &columns);
  if (!rows) return std::nullopt;
  Favorites favorites;
  for (const auto& row : *rows) {
    FavoriteColumns favorite;
    for (std::size_t i = 0; i < columns.size(); ++i) favorite[columns[i]] = row[i];
    // The move happens inside the assignment, after the name has been used to find the slot. Of
    // two rows with one name the later stays.
    favorites[favorite["名称"]] = std::move(favorite);
  }
  return favorites;
}

bool sameFavorite(const FavoriteColumns& a, const FavoriteColumns& b) {
  auto withoutStamp = [](FavoriteColumns columns) {
    columns.erase("登録日時");
    return columns;
  };
  return withoutStamp(a) == withoutStamp(b);
}

// An empty table gives "0 rows #0", an unreadable one "". The where text goes into the SQL as it
// is.
std::string fingerprintOf(const std::string& path, const std::string& table, const std::string& where) {
  Database db(path);
  if (!db.ok()) return "cannot open: " + db.error();
  const auto rows = db.rows("SELECT * FROM " + quotedName(table) + (where.empty() ? "" : " WHERE " + where));
  if (!rows) return "";
  std::vector<std::string> lines;
  for (const auto& row : *rows) {
    std::string line;
    // The separator keeps the cells "ab", "c" apart from "a", "bc".
    for (const auto& cell : row) line += cell + '\x1f';
    lines.push_back(std::move(line));
  }
  // Sorting makes the result independent of the order in which SQLite returns the rows. std::hash
  // is only sure to repeat within one program run, so fingerprints must not be stored for later
  // runs.
  std::sort(lines.begin(), lines.end());
  std::size_t hash = 0;
  for (const auto& line : lines) hash = hash * 1000003u ^ std::hash<std::string>{}(line);
  return std::to_string(lines.size()) + " rows #" + std::to_string(hash);
}

// The fixed name order matters to callers that join the tables' fingerprints into one text.
std::vector<std::string> tablesOf(const std::string& path) {
  Database db(path);
  std::vector<std::string> names;
  if (!db.ok()) return names;
  if (const auto rows = db.rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                                "ORDER BY name"))
    for (const auto& row : *rows) names.push_back(row.at(0));
  return names;
}

}  // namespace kv::test
