/*
 * Shrinks a database in two steps: SQLite's VACUUM INTO writes a compacted copy to the work file,
 * then the backup API copies that file's pages over the store. Both steps go through the one
 * connection store_, and compact() must run first, because copyBack() compares the data version
 * that compact() remembered. A busy store at either step surfaces as the same "held elsewhere"
 * error.
 */
#include "common/db/compaction.h"

#include <filesystem>
#include <memory>

#include "common/db/database_file.h"
#include "common/db/db_errors.h"
#include "common/db/raw_sql.h"

namespace kv::db {
namespace {

// How long compaction waits for another program's write to finish before
// it takes the database as held elsewhere.
constexpr int kCompactionWaitMs = 1000;

// The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT, 517, gives 517 &
// 0xff = 5, which is SQLITE_BUSY.
bool isBusy(int code) {
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

[[noreturn]] void heldElsewhere(const std::string& path) {
  throw SqlError(err::kDbExclusive, "データベース '" + path + "' は他のユーザーが使用中です。", "", SQLITE_BUSY);
}

std::string upperAscii(std::string s) {
  // Bytes outside a-z stay as they are and the length never changes, so an offset found in the
  // result also fits the original path.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

std::string baseBeforeMdb(const std::string& path) {
  const size_t at = upperAscii(path).find(".MDB");
  if (at == std::string::npos)
    throw KvError(err::kInvalidCall, "データベースのファイル名 '" + path + "' に .MDB がありません。");
  return path.substr(0, at);
}

}  // namespace

std::string compactionWorkPath(const std::string& path) { return baseBeforeMdb(path) + "WK.MDB"; }

std::string keptWorkFilePath(const std::string& path, std::time_t now) {
  std::tm tm{};
  localtime_r(&now, &tm);
  // Fourteen digits and the terminating zero take 15 of the 16 bytes.
  char stamp[16];
  std::strftime(stamp, sizeof stamp, "%Y%m%d%H%M%S", &tm);
  return baseBeforeMdb(path) + stamp + ".MDB";
}

StoreCompaction::StoreCompaction(std::string path, std::string workPath)
    : path_(std::move(path)), workPath_(std::move(workPath)) {
  const int rc = sqlite3_open_v2(sqliteUri(path_).c_str(), &store_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI, nullptr);
  if (rc != SQLITE_OK) throwSqlError(store_, rc, "");
  sqlite3_extended_result_codes(store_, 1);
  sqlite3_busy_timeout(store_, kCompactionWaitMs);
}

StoreCompaction::~StoreCompaction() { sqlite3_close_v2(store_); }

unsigned StoreCompaction::dataVersion() const {
  unsigned version = 0;
  sqlite3_file_control(store_, "main", SQLITE_FCNTL_DATA_VERSION, &version);
  return version;
}

void StoreCompaction::compact() {
  try {
    executeRaw(store_, "VACUUM INTO ?1", {sqliteUri(workPath_)});
  } catch (const SqlError& e) {
    // The error_code form keeps a failed removal from replacing the SQLite error being handled.
    std::error_code ec;
    std::filesystem::remove(workPath_, ec);  // written by this attempt only
    if (isBusy(e.sqliteCode())) heldElsewhere(path_);
    throw;
  }
  compactedVersion_ = dataVersion();
}

void StoreCompaction::copyBack() {
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(sqliteUri(workPath_, "mode=ro").c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                           nullptr);
  // SQLite can hand back a handle even when opening fails, so it gets its owner before rc is
  // checked.
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> work(raw, sqlite3_close_v2);
  if (rc != SQLITE_OK) throwSqlError(raw, rc, "");

  sqlite3_backup* backup = sqlite3_backup_init(store_, "main", raw, "main");
  if (!backup) throwSqlError(store_, sqlite3_extended_errcode(store_), "");
  // Both ways out throw, so nothing after a call to fail() runs. The backup has no owning object
  // and must be finished here first.
  auto fail = [&](int code) {
    sqlite3_backup_finish(backup);  // rolls back whatever was not committed
    if (isBusy(code)) heldElsewhere(path_);
    throwSqlError(store_, code, "");
  };

  // The first step copies nothing but locks the database; only then can no
  // other program write to it, and a write since compact() shows in the
  // data version.
  rc = sqlite3_backup_step(backup, 0);
  if (rc != SQLITE_OK && rc != SQLITE_DONE) fail(rc);
  if (dataVersion() != compactedVersion_) {
    sqlite3_backup_finish(backup);
    heldElsewhere(path_);
  }
  // With -1 all pages are copied in one step, so success is SQLITE_DONE; SQLITE_OK would mean that
  // pages remain.
  rc = sqlite3_backup_step(backup, -1);
  if (rc != SQLITE_DONE) fail(rc);
  rc = sqlite3_backup_finish(backup);
  if (rc != SQLITE_OK) throwSqlError(store_, rc, "");
}

}  // namespace kv::db
