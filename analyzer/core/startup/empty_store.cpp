/*
 * Recognises a store file without any store table and moves it out of the way. isEmptyStore only
 * reads; the caller then gets a free name from emptyStoreAsidePath and hands it to moveStoreAside,
 * which renames the database and its companion files.
 */
#include "analyzer/core/startup/empty_store.h"

#include <sqlite3.h>

#include <filesystem>
#include <memory>

#include "common/db/database_file.h"
#include "common/db/raw_sql.h"
#include "common/errors.h"
#include "common/store/store_tables.h"

namespace kv::analyzer {
namespace {

namespace fs = std::filesystem;

constexpr const char* kCompanionSuffixes[] = {"-wal", "-shm", "-journal"};

// One known table is enough to count as a store. Names are compared without regard to ASCII case,
// as SQLite treats table names.
bool holdsAStoreTable(sqlite3* db) {
  db::Statement names = db::prepareRaw(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
  while (names.step())
    for (const std::string& table : store::initialStoreTableNames())
      if (sqlite3_stricmp(names.columnText(0).c_str(), table.c_str()) == 0) return true;
  return false;
}

}  // namespace

bool isEmptyStore(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) return false;
  if (fs::file_size(path, ec) == 0 && !ec) return true;
  sqlite3* raw = nullptr;
  // Read-only mode keeps the check from creating or altering the store.
  const int rc = sqlite3_open_v2(db::sqliteUri(path, "mode=ro").c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                                 nullptr);
  // Takes ownership before rc is tested, because SQLite can hand back a handle that needs closing
  // even when opening fails.
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
  if (rc != SQLITE_OK) return false;
  try {
    return !holdsAStoreTable(raw);
  } catch (const KvError&) {
    return false;  // locked or unreadable now: not known to be empty
  }
}

std::string emptyStoreAsidePath(const std::string& path, std::time_t now) {
  std::tm tm{};
  localtime_r(&now, &tm);
  // Fourteen digits and the terminating zero fit.
  char stamp[16];
  std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &tm);
  const std::string base = path + ".empty-" + stamp;
  std::string aside = base;
  std::error_code ec;
  // A leftover -wal file also makes a name count as taken, since the later rename would replace
  // it.
  for (int n = 2; fs::exists(aside, ec) || fs::exists(aside + "-wal", ec); ++n) aside = base + "-" + std::to_string(n);
  return aside;
}

void moveStoreAside(const std::string& path, const std::string& aside) {
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) throw FileError(err::kPathAccess, "ファイルを移動できません: " + ec.message(), path);
  // A -wal file left behind would lie beside the restored store and bear its name.
  for (const char* suffix : kCompanionSuffixes) {
    if (!fs::exists(path + suffix, ec)) continue;
    fs::rename(path + suffix, aside + suffix, ec);
    if (ec) throw FileError(err::kPathAccess, "ファイルを移動できません: " + ec.message(), path + suffix);
  }
}

}  // namespace kv::analyzer
