// The store in write-ahead-log mode: readers and one writer at once, and
// everything that handles the store's file still behaving (compaction,
// copies, linked race files).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "common/db/access_layer.h"
#include "common/db/journal_mode.h"
#include "common/db/raw_sql.h"
#include "common/ui/scripted_ui.h"
#include "temp_app_folder.h"

namespace kv::db {
namespace {

using ::testing::IsEmpty;

std::string pragma(sqlite3* db, const std::string& name) {
  Statement st = prepareRaw(db, "PRAGMA " + name);
  return st.step() ? st.columnText(0) : std::string();
}

// Uses a fresh connection that ends with this statement, so the answer reflects the mode kept in
// the file and not a setting of some connection still open.
std::string journalMode(const std::string& path) { return pragma(Connection::open(path)->handle(), "journal_mode"); }

std::string count(Connection& db, const std::string& table) {
  return db.openSnapshot("SELECT COUNT(*) AS n FROM " + table)->text("n");
}

class DbWriteAheadLog : public ::testing::Test {
 protected:
  void SetUp() override {
    errorLogger().LogFileName = app.file("db.log");
    auto db = Connection::create(store);
    db->Execute("CREATE TABLE お気に入り (名称 CHAR(50), 条件 MEMO)");
    db->Execute("INSERT INTO お気に入り VALUES ('f1', 'x')");
  }

  test::TempAppFolder app;
  // Must stay declared after app: members are initialised in order, and this one asks app for its
  // path.
  std::string store = app.file("KVAnalyze.mdb");
};

TEST_F(DbWriteAheadLog, SwitchIsKeptInTheFileWhichClosesToOneFile) {
  EXPECT_EQ(journalMode(store), "delete");
  ASSERT_TRUE(useWriteAheadLog(store));
  EXPECT_EQ(journalMode(store), "wal");
  {
    // The block makes this the sole connection and ends it before the file checks; SQLite removes
    // its side files when the last connection closes.
    auto db = Connection::open(store);
    db->Execute("INSERT INTO お気に入り VALUES ('f2', 'y')");
  }
  // The last connection folded the log back: one file again.
  EXPECT_FALSE(std::filesystem::exists(store + "-wal"));
  EXPECT_FALSE(std::filesystem::exists(store + "-shm"));
  EXPECT_TRUE(useWriteAheadLog(store));               // a second switch changes nothing
}

TEST_F(DbWriteAheadLog, SwitchWaitsForAProgramReadingInTheOldMode) {
  auto reader = Connection::open(store);
  // A plain BEGIN takes no lock in SQLite. It is the count that follows which starts the read, and
  // the open transaction then keeps it held.
  executeRaw(reader->handle(), "BEGIN");
  EXPECT_EQ(count(*reader, "お気に入り"), "1");
  // Leaving the old mode needs the file to itself, so the switch must report failure here and
  // leave the mode as it was, not half changed.
  EXPECT_FALSE(useWriteAheadLog(store));
  executeRaw(reader->handle(), "COMMIT");
  reader->Close();
  EXPECT_EQ(journalMode(store), "delete");
  EXPECT_TRUE(useWriteAheadLog(store));  // the next start switches it
}

TEST_F(DbWriteAheadLog, WriterGoesOnWhileAnotherConnectionHoldsARead) {
  ASSERT_TRUE(useWriteAheadLog(store));
  auto reader = Connection::open(store);
  // The snapshot is fixed by the first read after BEGIN, so the count has to run before the writer
  // starts.
  executeRaw(reader->handle(), "BEGIN");
  EXPECT_EQ(count(*reader, "お気に入り"), "1");

  auto writer = Connection::open(store);
  writer->BeginTrans();
  writer->Execute("INSERT INTO お気に入り VALUES ('f2', 'y')");
  writer->CommitTrans();
  EXPECT_EQ(count(*reader, "お気に入り"), "1");  // the reader keeps its snapshot
  // Ending the transaction drops the old snapshot, so the same connection then counts 2 rows.
  executeRaw(reader->handle(), "COMMIT");
  EXPECT_EQ(count(*reader, "お気に入り"), "2");
}

TEST_F(DbWriteAheadLog, CompactionWhileAnotherConnectionReadsKeepsModeAndRows) {
  ASSERT_TRUE(useWriteAheadLog(store));
  // A registry value written beforehand gives compaction something besides the favourites table to
  // preserve.
  ASSERT_TRUE(SetRegdata(store, "User", "山田"));
  auto reader = Connection::open(store);
  // The read transaction stays open across DBComp, so compaction must work without having the
  // store to itself.
  executeRaw(reader->handle(), "BEGIN");
  EXPECT_EQ(count(*reader, "お気に入り"), "1");

  ScriptedUi ui;
  EXPECT_TRUE(DBComp(store, ui, "過去データ分析 for Kivo Vane"));
  EXPECT_THAT(ui.messageTexts(), IsEmpty());  // compacted, not skipped
  executeRaw(reader->handle(), "COMMIT");
  reader->Close();

  // Rebuilding a database file can lose its journal mode, so the mode is checked again after the
  // reader has gone.
  EXPECT_EQ(journalMode(store), "wal");
  auto db = Connection::open(store);
  EXPECT_EQ(count(*db, "お気に入り"), "1");
  EXPECT_EQ(GetRegdata(store, "User"), "山田");
  EXPECT_EQ(pragma(db->handle(), "integrity_check"), "ok");
  EXPECT_THAT(test::loggedErrors(), IsEmpty());
}

TEST_F(DbWriteAheadLog, CopyTakenWhileOpenIsConsistentAndHoldsWhatWasCommitted) {
  ASSERT_TRUE(useWriteAheadLog(store));
  auto db = Connection::open(store);
  db->BeginTrans();
  // Adds f2 to f200 to the f1 from SetUp, giving 200 rows; deleting f7 leaves the 199 expected in
  // the copy. The long filler spreads the rows over many pages.
  for (int i = 2; i <= 200; ++i)
    db->Execute("INSERT INTO お気に入り VALUES ('f" + std::to_string(i) + "', '" + std::string(300, 'z') + "')");
  db->CommitTrans();
  db->Execute("DELETE FROM お気に入り WHERE 名称 = 'f7'");

  // As a user or a backup tool copies the store (a backup KVAnalyze.mdb.001).
  const std::string copy = app.file("KVAnalyze.mdb.001");
  // Copies the main file alone while db is still open. Commits in this mode first go to the
  // separate log, so the rows can be in the copy only if they have already been moved into the
  // main file.
  std::filesystem::copy_file(store, copy);
  auto copied = Connection::open(copy);
  EXPECT_EQ(pragma(copied->handle(), "integrity_check"), "ok");
  EXPECT_EQ(count(*copied, "お気に入り"), "199");
}

TEST_F(DbWriteAheadLog, LinkedRaceTablesAnswerBesideWritesToTheStore) {
  ASSERT_TRUE(useWriteAheadLog(store));
  const std::string races = app.file("velk_data.mdb");
  {
    auto race = Connection::create(races);
    race->Execute("CREATE TABLE D番組データ (レースキー CHAR(8))");
    race->Execute("INSERT INTO D番組データ VALUES ('05240101')");
  }
  TBLink(store, races, "D番組データ");
  auto db = Connection::open(store);
  // The snapshot is opened before the insert and read after it, so a write to the store must not
  // disturb a result from a linked table.
  auto scan = db->openSnapshot("SELECT レースキー FROM D番組データ");
  db->Execute("INSERT INTO お気に入り VALUES ('f2', 'y')");
  EXPECT_EQ(scan->text("レースキー"), "05240101");
  EXPECT_EQ(count(*db, "お気に入り"), "2");
  EXPECT_EQ(journalMode(races), "delete");  // the race files are only read
}

}  // namespace
}  // namespace kv::db
