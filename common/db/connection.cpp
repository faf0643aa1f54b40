#include "common/db/connection.h"

#include <filesystem>

#include "common/db/database_file.h"
#include "common/db/db_errors.h"
#include "common/db/dialect.h"
#include "common/db/dynaset_recordset.h"
#include "common/db/linked_tables.h"
#include "common/db/raw_sql.h"
#include "common/db/snapshot_recordset.h"
#include "common/db/sql_functions.h"
#include "common/settings/app_paths.h"

namespace kv::db {
namespace {

// SQLite keeps no allocation statistics: they take one lock around every
// allocation of every connection, which two connections scanning at once
// would fight over. Set before SQLite starts (when the program loads).
const int kNoMemoryStatistics = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);

// Opening looks at the file once with this short wait: a commit of another
// program is over by then, a program holding the file for longer is
// reported as such (the caller decides whether to try again).
constexpr std::chrono::milliseconds kOpenWait{100};
// Statements wait this long for another program's write to finish (longer
// inside a LockWaitScope).
constexpr std::chrono::milliseconds kStatementWait{5000};
// A database in write-ahead-log mode copies each commit into its file at
// once (when no reader still needs the old pages), so that a copy of the
// file taken while programs have it open holds what they committed.
constexpr const char* kCheckpointEveryCommit = "PRAGMA wal_autocheckpoint = 1";
// Page cache per connection (KiB, as SQLite counts it with a minus sign).
// A large cache lets a long write transaction keep its changes in memory
// instead of locking readers out early.
constexpr const char* kCacheSize = "PRAGMA cache_size = -16384";
// Translations kept per connection before the cache starts over.
constexpr size_t kTranslationCacheSize = 1024;

void checkOpened(sqlite3* raw, int rc, const std::string& path) {
  if (rc == SQLITE_OK) return;
  if ((rc & 0xff) == SQLITE_CANTOPEN)
    throw SqlError(err::kCannotOpen, "データベース '" + path + "' を開けません。", "", rc);
  throwSqlError(raw, rc, "");
}

}  // namespace

Connection::Connection(sqlite3* db, std::string path)
    : db_(db), path_(std::move(path)), lockWait_(path_, kOpenWait, false) {
  if (db_) sqlite3_busy_handler(db_, &LockWait::onBusy, &lockWait_);
}

Connection::~Connection() { Close(); }

std::shared_ptr<Connection> Connection::open(const std::string& path) { return open(path, false); }

std::shared_ptr<Connection> Connection::openReader(const std::string& path) { return open(path, true); }

std::shared_ptr<Connection> Connection::open(const std::string& path, bool reader) {
  if (!fileExists(path))
    throw SqlError(err::kDbFileNotFound, "ファイル '" + path + "' が見つかりません。", "", SQLITE_CANTOPEN);
  const bool writable = !reader && isWritableFile(path);
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(sqliteUri(path, writable ? "" : "mode=ro").c_str(), &raw,
                                 (writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY) | SQLITE_OPEN_URI |
                                     (reader ? SQLITE_OPEN_NOMUTEX : 0),
                                 nullptr);
  std::shared_ptr<Connection> connection(new Connection(raw, path));
  checkOpened(raw, rc, path);
  sqlite3_extended_result_codes(raw, 1);

  // SQLite reads the file only now; a file that is not a database is
  // reported here, before anything could be written to it.
  try {
    executeRaw(raw, "SELECT count(*) FROM sqlite_master");
  } catch (const SqlError& e) {
    const int code = e.sqliteCode() & 0xff;
    if (code == SQLITE_NOTADB)
      throw SqlError(err::kNotADatabase, "データベース形式 '" + path + "' を認識できません。", "", e.sqliteCode());
    if (code == SQLITE_BUSY || code == SQLITE_LOCKED)
      throw SqlError(err::kDbInUse, "データベース '" + path + "' は他のユーザーが使用中です。", "", e.sqliteCode());
    throw;
  }
  connection->lockWait_.setLimit(kStatementWait, true);
  executeRaw(raw, kCacheSize);
  executeRaw(raw, kCheckpointEveryCommit);
  if (int fn = registerSqlFunctions(raw); fn != SQLITE_OK) throwSqlError(raw, fn, "");
  connection->attachLinkedTables();
  return connection;
}

std::shared_ptr<Connection> Connection::create(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::exists(path, ec))
    throw SqlError(err::kDbExists, "データベース '" + path + "' は既に存在します。", "", SQLITE_CANTOPEN);
  sqlite3* raw = nullptr;
  const int rc = sqlite3_open_v2(sqliteUri(path).c_str(), &raw,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
  std::shared_ptr<Connection> connection(new Connection(raw, path));
  if ((rc & 0xff) == SQLITE_CANTOPEN)
    throw SqlError(err::kInvalidPath, "パス '" + path + "' にデータベースを作成できません。", "", rc);
  checkOpened(raw, rc, path);
  sqlite3_extended_result_codes(raw, 1);
  connection->lockWait_.setLimit(kStatementWait, true);
  // Writing the header makes the new file a database at once (a copy of it
  // is then a database too), in the rollback-journal mode that keeps the
  // store a single file.
  executeRaw(raw, "PRAGMA journal_mode = DELETE");
  executeRaw(raw, "PRAGMA user_version = 0");
  executeRaw(raw, kCacheSize);
  if (int fn = registerSqlFunctions(raw); fn != SQLITE_OK) throwSqlError(raw, fn, "");
  return connection;
}

sqlite3* Connection::requireOpen() const {
  if (!db_) throw SqlError(err::kSqlError, "データベース '" + path_ + "' は閉じられています。", "", SQLITE_MISUSE);
  return db_;
}

bool Connection::isReadOnly() const { return db_ && sqlite3_db_readonly(db_, "main") == 1; }

void Connection::attachLinkedTables() {
  // A store whose links cannot be read opens without them, as when their
  // sources are missing.
  try {
    attachLinks(db_);
  } catch (const KvError&) {
  }
}

const std::string& Connection::translate(const std::string& sql) {
  auto it = translations_.find(sql);
  if (it != translations_.end()) return it->second;
  if (translations_.size() >= kTranslationCacheSize) translations_.clear();
  return translations_.emplace(sql, translateSql(sql)).first->second;
}

Statement Connection::prepare(const std::string& sql) { return prepareRaw(requireOpen(), translate(sql), sql); }

long Connection::Execute(const std::string& sql) {
  Statement statement = prepare(sql);
  const auto before = sqlite3_total_changes64(db_);
  while (statement.step()) {
  }
  recordsAffected_ = static_cast<long>(sqlite3_total_changes64(db_) - before);
  return recordsAffected_;
}

std::unique_ptr<Recordset> Connection::openSnapshot(const std::string& sql) {
  const std::string table = bareTableName(sql);
  Statement statement = table.empty() ? prepare(sql)
                                      : prepareRaw(requireOpen(), "SELECT * FROM " + quoteIdentifier(table), sql);
  return std::make_unique<SnapshotRecordset>(shared_from_this(), std::move(statement));
}

std::unique_ptr<Recordset> Connection::openDynaset(const std::string& sqlOrTable) {
  requireOpen();
  return std::make_unique<DynasetRecordset>(shared_from_this(), sqlOrTable);
}

void Connection::BeginTrans() {
  // The first level takes the write lock at once, so a transaction never
  // fails half-way because another program started writing meanwhile;
  // nested levels are savepoints.
  executeRaw(requireOpen(), transactionDepth_ == 0 ? "BEGIN IMMEDIATE"
                                                   : "SAVEPOINT kv_level" + std::to_string(transactionDepth_));
  ++transactionDepth_;
}

void Connection::CommitTrans() {
  if (transactionDepth_ == 0)
    throw SqlError(err::kSqlError, "BeginTrans を実行せずに CommitTrans を実行しようとしました。", "", SQLITE_MISUSE);
  const int level = transactionDepth_ - 1;
  executeRaw(requireOpen(), level == 0 ? "COMMIT" : "RELEASE kv_level" + std::to_string(level));
  --transactionDepth_;
}

void Connection::Rollback() {
  if (transactionDepth_ == 0)
    throw SqlError(err::kSqlError, "BeginTrans を実行せずに Rollback を実行しようとしました。", "", SQLITE_MISUSE);
  const int level = transactionDepth_ - 1;
  sqlite3* db = requireOpen();
  if (level == 0) {
    executeRaw(db, "ROLLBACK");
  } else {
    const std::string savepoint = "kv_level" + std::to_string(level);
    executeRaw(db, "ROLLBACK TO " + savepoint);
    executeRaw(db, "RELEASE " + savepoint);
  }
  --transactionDepth_;
}

bool Connection::inTransaction() const { return db_ && sqlite3_get_autocommit(db_) == 0; }

bool Connection::tableExists(const std::string& name) {
  sqlite3* db = requireOpen();
  Statement st = prepareRaw(db,
                            "SELECT 1 FROM sqlite_temp_master WHERE type IN ('table','view') AND name = ?1 COLLATE NOCASE"
                            " UNION ALL "
                            "SELECT 1 FROM main.sqlite_master WHERE type IN ('table','view') AND name = ?1 COLLATE NOCASE");
  st.bind(1, name);
  return st.step();
}

std::vector<std::string> Connection::columnNames(const std::string& table) {
  Statement st = prepareRaw(requireOpen(), "SELECT name FROM pragma_table_info(?1)");
  st.bind(1, table);
  std::vector<std::string> names;
  while (st.step()) names.push_back(st.columnText(0));
  return names;
}

void Connection::Close() {
  if (!db_) return;
  // Record sets still open keep their statements; SQLite frees the
  // connection when the last of them is finalised. Those may outlive this
  // object, so they wait with SQLite's own handler, not with lockWait_.
  sqlite3_busy_timeout(db_, static_cast<int>(kStatementWait.count()));
  sqlite3_close_v2(db_);
  db_ = nullptr;
  transactionDepth_ = 0;
  translations_.clear();
}

}  // namespace kv::db
