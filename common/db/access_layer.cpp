/*
 * Turns exceptions from opening databases and record sets into null pointers and log entries.
 * DBOpn repeats Connection::open while the file is locked, passes a missing file on to DBOpc, and
 * keeps its attempt count and last error in two variables shared by all callers. The other openers
 * try once.
 */
#include "common/db/access_layer.h"

#include "common/db/db_errors.h"
#include "common/errors.h"
#include "common/log/error_logger.h"

namespace kv::db {
namespace {

// Overwritten by each DBOpn call, so a caller must read both before the next one.
int lastAttempts = 0;
ErrorInfo lastError;

}  // namespace

int lastDBOpnAttempts() { return lastAttempts; }

const ErrorInfo& lastDBOpnError() { return lastError; }

ConnectionPtr DBOpn(const std::string& path, bool noCreate, const std::string& /*connect*/) {
  lastAttempts = 0;
  lastError = {};
  for (;;) {
    ++lastAttempts;
    try {
      return Connection::open(path);
    } catch (const KvError& e) {
      // With noCreate set, a missing file falls through to be logged and returned as nullptr.
      if (e.number() == err::kDbFileNotFound && !noCreate) return DBOpc(path);
      // The tenth failure no longer passes this test and is reported below.
      if (isLockError(e.number()) && lastAttempts < kDBOpnAttempts) continue;  // at once, as another program's lock may be gone
      lastError = e.info();
      errorLogger().error(e, "DBOpn");
      return nullptr;
    } catch (const std::exception& e) {
      lastError = errorInfoOf(e);
      errorLogger().error(lastError, "DBOpn");
      return nullptr;
    }
  }
}

ConnectionPtr DBOpc(const std::string& path) {
  try {
    return Connection::create(path);
  } catch (const std::exception& e) {
    errorLogger().error(errorInfoOf(e), "DBOpc");
    return nullptr;
  }
}

RecordsetPtr TBOpr(Connection& db, const std::string& sql) {
  try {
    return db.openSnapshot(sql);
  } catch (const std::exception& e) {
    errorLogger().error(errorInfoOf(e), "TBOpr");
    return nullptr;
  }
}

RecordsetPtr TBOpn(Connection& db, const std::string& sqlOrTable) {
  // Error 93 (a pattern the engine cannot read) is left to the caller.
  constexpr long kNotLogged = 93;
  try {
    return db.openDynaset(sqlOrTable);
  } catch (const std::exception& e) {
    const ErrorInfo info = errorInfoOf(e);
    if (info.number != kNotLogged) {
      errorLogger().error(info, "TBOpn");
      // The second entry repeats the error number with the SQL text or table name as its message,
      // so the log shows which request failed.
      errorLogger().error(ErrorInfo{info.number, sqlOrTable}, "TBOpn");
    }
    return nullptr;
  }
}

}  // namespace kv::db
