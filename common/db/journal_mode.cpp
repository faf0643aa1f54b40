#include "common/db/journal_mode.h"

#include <sqlite3.h>

#include <memory>

#include "common/db/database_file.h"
#include "common/db/raw_sql.h"
#include "common/errors.h"

namespace kv::db {
namespace {

// Long enough for another program's commit to end, short enough that a
// program holding the store open only delays start-up by this much.
constexpr int kSwitchWaitMs = 200;

}  // namespace

bool useWriteAheadLog(const std::string& path) {
  if (!isWritableFile(path)) return false;
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(sqliteUri(path).c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close_v2);
  if (rc != SQLITE_OK) return false;
  sqlite3_busy_timeout(raw, kSwitchWaitMs);
  try {
    Statement statement = prepareRaw(raw, "PRAGMA journal_mode = WAL");
    return statement.step() && sqlite3_stricmp(statement.columnText(0).c_str(), "wal") == 0;
  } catch (const SqlError&) {
    return false;
  }
}

}  // namespace kv::db
