/*
 * Checks that a store is compacted through a work file beside it and copied back. The fixture
 * builds a store with much deleted data and one property; many tests then put an obstacle in the
 * way and look at the return value, the single message box and the files left behind. True means
 * the caller may go on, not that the store was compacted: a store in use gives true with its bytes
 * unchanged. The last test runs the two steps separately to write to the store between them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "common/db/access_layer.h"
#include "common/db/compaction.h"
#include "common/db/db_errors.h"
#include "common/text/cp932.h"
#include "common/ui/scripted_ui.h"
#include "temp_app_folder.h"

namespace kv::db {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr const char* kTitle = "過去データ分析 for Kivo Vane";
constexpr const char* kCaption = "過去データ分析 for Kivo Vane - データベース最適化";

TEST(DbCompactionPaths, WorkFileSitsBesideTheStore) {
  EXPECT_EQ(compactionWorkPath("/app/KVAnalyze.mdb"), "/app/KVAnalyzeWK.MDB");
  EXPECT_EQ(compactionWorkPath("/app/Store.MDB"), "/app/StoreWK.MDB");
  // Everything from the first ".mdb" on, in upper or lower case, gives way to "WK.MDB", so ".001"
  // goes as well.
  EXPECT_EQ(compactionWorkPath("/app/a.Mdb.001"), "/app/aWK.MDB");
  EXPECT_EQ(compactionWorkPath("/x.mdb.d/KVAnalyze.mdb"), "/xWK.MDB");  // the first ".MDB" counts
  EXPECT_THROW(compactionWorkPath("/app/KVAnalyze.db"), KvError);
}

TEST(DbCompactionPaths, LeftoverWorkFileIsKeptUnderTheDate) {
  std::tm tm{};
  // tm counts years from 1900 and months from 0, so this is 2 January 2024, 09:05:07 local time.
  // An isdst of -1 leaves summer time to mktime.
  tm.tm_year = 2024 - 1900;
  tm.tm_mon = 0;
  tm.tm_mday = 2;
  tm.tm_hour = 9;
  tm.tm_min = 5;
  tm.tm_sec = 7;
  tm.tm_isdst = -1;
  EXPECT_EQ(keptWorkFilePath("/app/KVAnalyze.mdb", std::mktime(&tm)), "/app/KVAnalyze20240102090507.MDB");
}

class DbCompaction : public ::testing::Test {
 protected:
  void SetUp() override {
    errorLogger().LogFileName = app.file("db.log");
    store = app.file("KVAnalyze.mdb");
    work = app.file("KVAnalyzeWK.MDB");
    auto db = Connection::create(store);
    db->Execute("CREATE TABLE お気に入り (名称 CHAR(50), 条件 MEMO)");
    db->BeginTrans();
    // 400 rows of 500 characters, all but f1 deleted below, leave a file much larger than its
    // data, so there is something to shrink.
    for (int i = 0; i < 400; ++i)
      db->Execute("INSERT INTO お気に入り VALUES ('f" + std::to_string(i) + "', '" + std::string(500, 'x') + "')");
    db->CommitTrans();
    db->Execute("DELETE FROM お気に入り WHERE 名称 <> 'f1'");
    db->Close();
    ASSERT_TRUE(SetRegdata(store, "User", "山田"));
  }

  // Lists what the run left behind. The log is skipped because it may or may not exist, and the
  // names are sorted because directory order is unspecified.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(app.path()))
      if (entry.path().extension() != ".log") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  // The ASSERT protects the access to messages[0], but it leaves only this helper; the calling
  // test goes on.
  void expectOneBox(const std::string& text) {
    ASSERT_THAT(ui.messages, SizeIs(1));
    EXPECT_EQ(ui.messages[0].text, text);
    EXPECT_EQ(ui.messages[0].caption, kCaption);
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Critical);
    EXPECT_EQ(ui.messages[0].buttons, MsgButtons::OK);
    EXPECT_TRUE(ui.messages[0].systemModal);
  }

  std::string rows() {
    auto db = DBOpn(store);
    return db->openSnapshot("SELECT count(*) AS n FROM お気に入り")->text("n");
  }

  test::TempAppFolder app;
  ScriptedUi ui;
  std::string store, work;
};

TEST_F(DbCompaction, CompactsInPlaceKeepingDataAndProperties) {
  const auto before = std::filesystem::file_size(store);
  EXPECT_TRUE(DBComp(store, ui, kTitle));
  EXPECT_THAT(ui.messages, IsEmpty());
  EXPECT_LT(std::filesystem::file_size(store), before);
  EXPECT_THAT(files(), ElementsAre("KVAnalyze.mdb"));
  EXPECT_EQ(rows(), "1");
  EXPECT_EQ(GetRegdata(store, "User"), "山田");
  EXPECT_THAT(test::loggedErrors(), IsEmpty());
}

TEST_F(DbCompaction, ConnectionOpenMeanwhileSeesTheCompactedStore) {
  auto open = DBOpn(store);
  EXPECT_TRUE(DBComp(store, ui, kTitle));
  EXPECT_EQ(open->openSnapshot("SELECT 名称 FROM お気に入り")->text("名称"), "f1");
  // The connection opened before must still write to the file now at this path. Were it tied to a
  // replaced file, the new connection in rows() would count 1 and not 2.
  open->Execute("INSERT INTO お気に入り (名称) VALUES ('after')");
  EXPECT_EQ(rows(), "2");
}

TEST_F(DbCompaction, LeftoverWorkFileIsReportedKeptAndCompactionRuns) {
  writeFileBytes(work, "left over");
  EXPECT_TRUE(DBComp(store, ui, kTitle));
  expectOneBox("前回起動時に異常終了しています。\n起動されたら、データに異常がないか、ご確認下さい。");
  const auto names = files();
  ASSERT_THAT(names, SizeIs(2));
  EXPECT_EQ(names[0], "KVAnalyze.mdb");
  EXPECT_TRUE(std::regex_match(names[1], std::regex("KVAnalyze[0-9]{14}\\.MDB"))) << names[1];
  // The leftover is renamed with its content intact, since it may hold the only good data after a
  // crash.
  EXPECT_EQ(readFileBytes(app.file(names[1])), "left over");
  EXPECT_EQ(rows(), "1");
}

TEST_F(DbCompaction, ReadOnlyWorkFileStopsIt) {
  writeFileBytes(work, "left over");
  std::filesystem::permissions(work, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
  // A leftover that cannot be written stops the run before anything is moved, so both files stay
  // where they were.
  EXPECT_FALSE(DBComp(store, ui, kTitle));
  expectOneBox("データベース一時ファイルが、書込み禁止の状態になっています");
  EXPECT_THAT(files(), ElementsAre("KVAnalyze.mdb", "KVAnalyzeWK.MDB"));
}

TEST_F(DbCompaction, PathWithoutMdbFails) {
  const std::string other = app.file("store.db");
  // The content is a valid database, so only the name without ".mdb" can cause the failure.
  std::filesystem::copy_file(store, other);
  EXPECT_FALSE(DBComp(other, ui, kTitle));
  expectOneBox("データベースの最適化に失敗しました");
}

TEST_F(DbCompaction, MissingStoreIsNamed) {
  const std::string missing = app.file("none.mdb");
  EXPECT_FALSE(DBComp(missing, ui, kTitle));
  expectOneBox("データベース（" + missing + "）が存在しません。");
}

TEST_F(DbCompaction, ReadOnlyStoreStopsIt) {
  std::filesystem::permissions(store, std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
  const std::string before = readFileBytes(store);
  EXPECT_FALSE(DBComp(store, ui, kTitle));
  expectOneBox("データベースファイルが、書込み禁止の状態になっています");
  EXPECT_TRUE(readFileBytes(store) == before) << "the store changed";
}

TEST_F(DbCompaction, StoreHeldElsewhereGoesOnWithoutCompacting) {
  sqlite3* holder = nullptr;
  ASSERT_EQ(sqlite3_open(store.c_str(), &holder), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  const std::string before = readFileBytes(store);
  // True although nothing was compacted: a busy store is reported, but does not stop the caller.
  EXPECT_TRUE(DBComp(store, ui, kTitle));
  expectOneBox("データベースが使用されているために、最適化が実行できませんでした。\n最適化を行わずに処理を続行します。");
  EXPECT_TRUE(readFileBytes(store) == before) << "the store changed";
  EXPECT_THAT(files(), ElementsAre("KVAnalyze.mdb"));
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  EXPECT_EQ(rows(), "1");
}

TEST_F(DbCompaction, NotADatabaseFailsAndIsLeftAlone) {
  writeFileBytes(store, std::string(4096, 'z'));
  // Unlike a busy store, an unreadable one gives false, and no work file may remain.
  EXPECT_FALSE(DBComp(store, ui, kTitle));
  expectOneBox("データベースの最適化に失敗しました");
  EXPECT_TRUE(readFileBytes(store) == std::string(4096, 'z')) << "the file changed";
  EXPECT_THAT(files(), ElementsAre("KVAnalyze.mdb"));
}

TEST_F(DbCompaction, WriteBetweenCompactingAndCopyingBackIsNeverLost) {
  StoreCompaction compaction(store, work);
  compaction.compact();
  {
    auto other = DBOpn(store);
    // This row is missing from the compacted copy, so copying back would erase it.
    other->Execute("INSERT INTO お気に入り (名称) VALUES ('meanwhile')");
  }
  try {
    // Must notice the change and refuse. The count below is then 2: f1 and the row written
    // meanwhile.
    compaction.copyBack();
    FAIL() << "the compacted copy overwrote a newer store";
  } catch (const SqlError& e) {
    EXPECT_EQ(e.number(), err::kDbExclusive);
  }
  EXPECT_EQ(rows(), "2");
}

}  // namespace
}  // namespace kv::db
