// Start-up on a real app folder: catalog, initial store, VELK.INI and a race
// database, all written by the test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/settings/app_paths.h"
#include "tests/analyzer/files_test_support.h"
#include "tests/analyzer/startup_fixture.h"

namespace kv::analyzer {
namespace {

namespace fs = std::filesystem;
using test::columnsOf;
using test::contains;
using test::dumpStore;
using test::StartupTest;

// Starts twice on the same folder. The first start has to create and upgrade the store; the second
// initialises again and must leave an identical dump, so each upgrade step has to be repeatable.
TEST_F(StartupTest, FreshAppFolderIsUpgradedOnceAndThenLeftAsItIs) {
  ui.baseSettingsAnswers = {std::string("山田")};
  AnalyzerState state;
  bool mainShown = false;
  StartupResult first = runStartup(state, &mainShown);
  ASSERT_TRUE(first.ok) << first.failure;
  EXPECT_TRUE(first.storeCreated);
  EXPECT_TRUE(first.initialised);
  EXPECT_TRUE(mainShown);
  ASSERT_TRUE(state.dbMain);
  EXPECT_TRUE(sawLabel("KVAnalyze.mdbが存在しないので初期化します"));
  EXPECT_TRUE(sawLabel("アドイン管理登録終了しました"));

  db::Connection& db = *state.dbMain;
  auto favorites = columnsOf(db, "お気に入り");
  for (const char* column : {"表示", "単平均配当", "戻り均等最低単回収率", "レース件数", "色", "登録日時", "作者名"})
    EXPECT_TRUE(contains(favorites, column)) << column;
  EXPECT_TRUE(contains(columnsOf(db, "お気に入り直前なし"), "作者名"));
  auto matches = columnsOf(db, "Tお気に入り該当馬");
  EXPECT_TRUE(contains(matches, "お気に入り名称"));
  // The old column name has to be gone, not just joined by the new one.
  EXPECT_FALSE(contains(matches, "名称"));
  EXPECT_TRUE(db.tableExists("一覧表示設定"));

  auto settings = db.openSnapshot("select 項目名, 表示順, サイズ from 分析結果表示設定 order by 表示順");
  std::vector<std::string> names;
  for (; !settings->eof(); settings->MoveNext()) {
    names.push_back(settings->text("項目名"));
    EXPECT_EQ(settings->text("サイズ"), "10");
  }
  // ASSERT, because the lines below index into the list and would read past its end if rows were
  // missing.
  ASSERT_EQ(names.size(), 26u);
  EXPECT_EQ(names[1], "[１着件数]");
  EXPECT_EQ(names[25], "戻り均等最低単回収率");

  EXPECT_EQ(state.colors.回収率色, 8421631);
  EXPECT_EQ(state.colors.複勝率値, 80);

  auto addIns = db.openSnapshot("select ソフトID, パス, 買い目出力 from Sアドイン管理 order by ソフトID");
  ASSERT_FALSE(addIns->eof());
  EXPECT_EQ(addIns->text("ソフトID"), "KVAnalyze");
  EXPECT_EQ(addIns->text("パス"), app + "/KVAnalyze");
  EXPECT_EQ(addIns->text("買い目出力"), "0");
  addIns->MoveNext();
  EXPECT_EQ(addIns->text("ソフトID"), "KVFavorites");
  auto items = db.openSnapshot("select 項目名, MDB名 from Sアドイン項目管理 where ソフトID='KVFavorites'");
  // The rows are counted because the check inside the loop would also pass on an empty result.
  int itemRows = 0;
  for (; !items->eof(); items->MoveNext(), ++itemRows) EXPECT_EQ(items->text("MDB名"), store);
  EXPECT_EQ(itemRows, 2);

  // The linked race table answers under its plain name.
  auto count = db.openSnapshot("SELECT COUNT(*) AS n FROM D番組データ");
  EXPECT_EQ(count->text("n"), "3");

  EXPECT_EQ(db::GetRegdata(store, "Version"), versionText());
  // VELK.INI names the folder without a slash at the end; the registered value has one.
  EXPECT_EQ(db::GetRegdata(store, "DBDir"), races + "/");
  EXPECT_EQ(db::GetRegdata(store, "User"), "山田");
  ASSERT_FALSE(errorLogger().entries().empty());
  EXPECT_EQ(errorLogger().entries().back().error.description, "起動しました");
  EXPECT_TRUE(errorLogger().entries().back().notice);
  // Lets go of the store before it is dumped and started again; otherwise `state` would hold the
  // connection until the end of the test.
  state.dbMain.reset();

  const std::string before = dumpStore(store);
  StartupResult second = runStartup();
  ASSERT_TRUE(second.ok) << second.failure;
  EXPECT_FALSE(second.storeCreated);
  EXPECT_TRUE(second.initialised);  // no INIT= line: every start initialises
  EXPECT_EQ(dumpStore(store), before);
}

// Three starts with INIT=1: the first initialises because the store is new, the second skips it,
// and the third does it again because VELK.INI names a folder other than the registered DBDir.
TEST_F(StartupTest, InitLineSkipsInitialisationWhileVersionAndFolderAreUnchanged) {
  writeCatalog("INIT=1");
  ui.baseSettingsAnswers = {std::string("山田")};
  ASSERT_TRUE(runStartup().initialised);  // a new store is always initialised

  // Labels pile up over the starts of one test; without clearing, the check for the link label
  // below could find the one from the first start.
  ui.progressLabels.clear();
  StartupResult again = runStartup();
  ASSERT_TRUE(again.ok) << again.failure;
  EXPECT_FALSE(again.initialised);
  EXPECT_FALSE(sawLabel("リンク再作成中です"));

  // Another race-database folder forces the links to be made again there.
  std::string otherRaces = dir.folder("races2");
  // Five races instead of the default three, so the count below proves that the links lead to the
  // new folder and not the old one.
  writeRaceDatabase(otherRaces, 5);
  writeVelkIni(otherRaces);
  AnalyzerState state;
  StartupResult moved = runStartup(state);
  ASSERT_TRUE(moved.ok) << moved.failure;
  EXPECT_TRUE(moved.initialised);
  EXPECT_EQ(state.dbMain->openSnapshot("SELECT COUNT(*) AS n FROM D番組データ")->text("n"), "5");
  EXPECT_EQ(db::GetRegdata(store, "DBDir"), otherRaces + "/");
}

// Both sources are present, the backup .001 and the initial store. The favorite written only to
// the backup shows which one was used.
TEST_F(StartupTest, MissingStoreIsRestoredFromTheBackupBeforeTheInitialStore) {
  writeInitialStore(app + "/KVAnalyze.mdb.001");
  {
    auto backup = db::Connection::open(app + "/KVAnalyze.mdb.001");
    backup->Execute("INSERT INTO お気に入り (名称, グループ名) VALUES ('バックアップの条件', 'お気に入り')");
  }
  AnalyzerState state;
  // No author answer is queued here: a cancelled author prompt does not make the start fail.
  StartupResult r = runStartup(state);
  ASSERT_TRUE(r.ok) << r.failure;
  EXPECT_TRUE(sawLabel("KVAnalyze.mdbが存在しないのでバックアップから復元します"));
  auto rs = state.dbMain->openSnapshot("select 名称, 表示 from お気に入り");
  ASSERT_FALSE(rs->eof());
  EXPECT_EQ(rs->text("名称"), "バックアップの条件");
  EXPECT_EQ(rs->text("表示"), "-1");  // existing favorites become visible
  // A restored store gets the running version recorded just like a new one.
  EXPECT_EQ(db::GetRegdata(store, "Version"), versionText());
}

// With no store, no backup and no initial store there is nothing to start from, and the user gets
// exactly one message.
TEST_F(StartupTest, EndsWhenNoStoreCanBeProvided) {
  fs::remove(app + "/KVAnalyze_init.mdb");
  StartupResult r = runStartup();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{"初期化用データベースが存在しません。再セットアップを行って下さい"});
}

// The initial store is still in the app folder, so a store could be made. The last check shows
// that the start ends before it makes one.
TEST_F(StartupTest, FirstStartWithoutVelkIniSaysWhereItGoesAndMakesNoStore) {
  fs::remove(windir + "/VELK.INI");
  StartupResult r = runStartup();
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(ui.messageTexts(),
            std::vector<std::string>{"VELK.INI が見つかりません（" + windir +
                                     "/VELK.INI）。\nVELK のレースデータベースのフォルダを [main] の DBDir= に書いた "
                                     "VELK.INI を " + windir +
                                     " に置いてから起動してください（環境変数 KV_WINDIR で別のフォルダを指定できます）。"});
  EXPECT_FALSE(fs::exists(store));
}

TEST_F(StartupTest, MissingCatalogEndsWithTheNoStoreMessageAndALogEntry) {
  fs::remove(app + "/KVAnalyze.ini");
  StartupResult r = runStartup();
  EXPECT_FALSE(r.ok);
  bool logged = false;
  // Looks through all entries, because other steps may log something after the catalog has failed.
  for (const auto& e : errorLogger().entries()) logged |= e.procedure == "subIniGetAll";
  EXPECT_TRUE(logged);
  EXPECT_FALSE(fs::exists(store));
}

// A file with content that is no database is treated differently from an empty store: it is not
// moved aside or replaced, and the start ends with a message that names it.
TEST_F(StartupTest, StoreThatIsNotADatabaseIsNamedAndLeftUntouched) {
  const std::string junk = "this is not a database at all, just bytes \x01\x02\x03";
  writeFileBytes(store, junk);
  StartupResult r = runStartup();
  EXPECT_FALSE(r.ok);
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_NE(ui.messages[0].text.find(store), std::string::npos);
  // Comparing the bytes shows that the file was neither moved nor written to.
  EXPECT_EQ(readFileBytes(store), junk);
}

// An empty store file: how it came to be, and whether a backup is there.
struct EmptyStoreCase {
  // GoogleTest builds the test name from it, so it must be unique among the cases and hold only
  // letters, digits and underscores.
  const char* name;  // the test's name
  // A plain function pointer, so the lambdas in the table cannot capture anything; the path comes
  // in as the argument.
  void (*make)(const std::string& store);
  bool withBackup;
};

// The files of the app folder whose names begin with `prefix`.
std::vector<std::string> filesStartingWith(const std::string& folder, const std::string& prefix) {
  // Returns full paths, in whatever order the directory gives them; callers should rely on the
  // number of files, not on their order.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) names.push_back(entry.path().string());
  return names;
}

// StartupTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class EmptyStoreTest : public StartupTest, public ::testing::WithParamInterface<EmptyStoreCase> {};

// Makes the bad file, starts, and checks that the store was created again from the best source at
// hand while the bad file lives on under another name.
TEST_P(EmptyStoreTest, IsMovedAsideNamedInTheLogAndRestoredAsAMissingStore) {
  const EmptyStoreCase& c = GetParam();
  c.make(store);
  // Read before the start, which moves the file away; the copy kept aside is compared with these
  // bytes.
  const std::string badBytes = readFileBytes(store);
  if (c.withBackup) {
    writeInitialStore(app + "/KVAnalyze.mdb.001");
    // The connection is closed at the end of this block, before start-up reads the backup.
    auto backup = db::Connection::open(app + "/KVAnalyze.mdb.001");
    backup->Execute("INSERT INTO お気に入り (名称, グループ名) VALUES ('バックアップの条件', 'お気に入り')");
  }
  ui.baseSettingsAnswers = {std::string("山田")};

  AnalyzerState state;
  const StartupResult r = runStartup(state);
  ASSERT_TRUE(r.ok) << r.failure;
  EXPECT_TRUE(r.storeCreated);
  EXPECT_TRUE(sawLabel(c.withBackup ? "KVAnalyze.mdbが存在しないのでバックアップから復元します"
                                    : "KVAnalyze.mdbが存在しないので初期化します"));
  // One row can only come from the backup; the initial store has no favorites.
  EXPECT_EQ(state.dbMain->openSnapshot("SELECT COUNT(*) AS n FROM お気に入り")->text("n"), c.withBackup ? "1" : "0");

  // Kept, never deleted, under a name that says what it was.
  const auto aside = filesStartingWith(app, "KVAnalyze.mdb.empty-");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readFileBytes(aside[0]), badBytes);
  // Named in the log, and no "no such table" on the way.
  EXPECT_EQ(test::loggedErrors(),
            std::vector<std::string>{"funDBChk|データベース（" + store + "）は空のため（お気に入りなどのテーブルがありません）、" +
                                     aside[0] + " に移して復元します"});
}

INSTANTIATE_TEST_SUITE_P(
    StartupTest, EmptyStoreTest,
    ::testing::Values(
        // A copy that failed, a full disk.
        EmptyStoreCase{"ZeroBytesWithBackup", [](const std::string& s) { writeFileBytes(s, ""); }, true},
        EmptyStoreCase{"ZeroBytesWithoutBackup", [](const std::string& s) { writeFileBytes(s, ""); }, false},
        // What another program leaves when it opens a missing store: a database without tables.
        EmptyStoreCase{"DatabaseWithoutTables", [](const std::string& s) { db::Connection::create(s); }, true},
        // What earlier versions then added to it before ending.
        EmptyStoreCase{"HalfBuiltByAnEarlierStart",
                       [](const std::string& s) {
                         // These two tables do not make a store: a file with nothing else still
                         // counts as empty and is moved aside, while お気に入り alone is enough to keep
                         // a file, as StoreWithOneOfItsTablesIsTakenAsItIs shows.
                         auto db = db::Connection::create(s);
                         db->Execute(store::kCreateColorSettings);
                         db->Execute(store::kCreateListDisplaySettings);
                       },
                       false}),
    [](const ::testing::TestParamInfo<EmptyStoreCase>& info) { return std::string(info.param.name); });

// Checks the list of table names against what the statements really create, so a table added to
// one and not to the other is noticed.
TEST_F(StartupTest, StoreTablesAreThoseOfTheShippedInitialStore) {
  auto db = db::Connection::open(app + "/KVAnalyze_init.mdb");
  // SQLite lists its internal tables here too: an AUTOINCREMENT column would add sqlite_sequence
  // to the result.
  auto tables = db->openSnapshot("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
  std::vector<std::string> shipped;
  for (; !tables->eof(); tables->MoveNext()) shipped.push_back(tables->text("name"));
  std::vector<std::string> names = store::initialStoreTableNames();
  // Both sides are in byte order, SQLite's default for ORDER BY and that of std::string, so the
  // Japanese names line up as well.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(shipped, names);
}

TEST_F(StartupTest, StoreWithOneOfItsTablesIsTakenAsItIs) {
  {
    auto db = db::Connection::create(store);
    db->Execute(store::initialStoreStatements()[0]);  // お気に入り alone
    db->Execute("INSERT INTO お気に入り (名称) VALUES ('残す')");
  }
  ui.baseSettingsAnswers = {std::string("山田")};
  AnalyzerState state;
  // Whether the start succeeds is left open here; what counts is that the file is not replaced or
  // moved and that its row survives.
  const StartupResult r = runStartup(state);
  EXPECT_FALSE(r.storeCreated);
  EXPECT_TRUE(filesStartingWith(app, "KVAnalyze.mdb.empty-").empty());
  // Checked first, because the query below needs the table to exist.
  ASSERT_TRUE(db::Connection::open(store)->tableExists("お気に入り"));
  EXPECT_EQ(db::Connection::open(store)->openSnapshot("SELECT 名称 FROM お気に入り")->text("名称"), "残す");
}

TEST_F(StartupTest, LogNamesTheRunningProgram) {
  ui.baseSettingsAnswers = {std::string("山田")};
  ASSERT_TRUE(runStartup().ok);
  EXPECT_EQ(errorLogger().LogAppName, executableName());
  const auto lines = readCp932Lines(dir.file("KV.log"));
  ASSERT_FALSE(lines.empty());
  // The tabs on both sides make this match a whole field of the log line, not part of a path or
  // message.
  EXPECT_NE(lines.back().find("\t" + executableName() + "\t"), std::string::npos) << lines.back();
  EXPECT_NE(executableName(), "KVAnalyze");  // this test's own program, not a fixed name
}

TEST_F(StartupTest, AuthorPromptComesBackAfterTheMainWindowWhenCancelled) {
  StartupResult r = runStartup();  // no answer: the dialog is cancelled twice
  ASSERT_TRUE(r.ok) << r.failure;
  // The prompt comes once before the main window and once after it, each time with the same
  // message.
  EXPECT_EQ(ui.baseSettingsShown.size(), 2u);
  EXPECT_EQ(ui.messageTexts(), (std::vector<std::string>{"お気に入りの作者名に使用する名称を登録して下さい",
                                                         "お気に入りの作者名に使用する名称を登録して下さい"}));

  // An empty entry registers one blank, which still counts as no author.
  ui.messages.clear();
  // The first prompt takes the empty text and the second the name; a start that accepted the blank
  // as an author would never ask for the second.
  ui.baseSettingsAnswers = {std::string(), std::string("佐藤")};
  AnalyzerState state;
  ASSERT_TRUE(runStartup(state).ok);
  EXPECT_EQ(state.strUser, "佐藤");
  EXPECT_EQ(db::GetRegdata(store, "User"), "佐藤");
}

// `first` and its state stay alive while the second one starts, unlike with runStartup(), whose
// Startup object is gone on return. Both live in one process, so the refusal has to work there
// too.
TEST_F(StartupTest, SecondInstanceIsRefused) {
  AnalyzerState firstState;
  Startup first(firstState, ui);
  ui.baseSettingsAnswers = {std::string("山田")};
  ASSERT_TRUE(first.Main().ok);

  // A UI of its own, so that the message count below covers the second start alone.
  ScriptedUi secondUi;
  AnalyzerState secondState;
  Startup second(secondState, secondUi);
  EXPECT_FALSE(second.Main().ok);
  ASSERT_EQ(secondUi.messages.size(), 1u);
  EXPECT_EQ(secondUi.messages[0].text, "「過去データ分析 for Kivo Vane」は、既に起動されています。");
  EXPECT_EQ(secondUi.messages[0].icon, MsgIcon::Information);
}

TEST_F(StartupTest, LeftoverWorkFileIsReportedKeptAndStartUpGoesOn) {
  ui.baseSettingsAnswers = {std::string("山田")};
  ASSERT_TRUE(runStartup().ok);
  // Stands in for a start that broke off: the work file is still there when the next one begins.
  fs::copy_file(store, app + "/KVAnalyzeWK.MDB");
  ui.messages.clear();
  StartupResult r = runStartup();
  ASSERT_TRUE(r.ok) << r.failure;
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages[0].text, "前回起動時に異常終了しています。\n起動されたら、データに異常がないか、ご確認下さい。");
  EXPECT_FALSE(fs::exists(app + "/KVAnalyzeWK.MDB"));
  // The leftover is renamed, not deleted. The new name is KVAnalyze, 14 more characters and .MDB,
  // 27 in all. The store and the initial store do not match, as their extension is in lower case.
  int dated = 0;
  for (const auto& entry : fs::directory_iterator(app)) {
    std::string name = entry.path().filename().string();
    if (name.size() == std::string("KVAnalyze").size() + 14 + 4 && name.rfind("KVAnalyze", 0) == 0 &&
        name.substr(name.size() - 4) == ".MDB")
      ++dated;
  }
  EXPECT_EQ(dated, 1);
}

// Runs the command on the same Startup object after Main(), as from the open main window.
TEST_F(StartupTest, MaintenanceCommandReinitialisesAndReopensDbMain) {
  ui.baseSettingsAnswers = {std::string("山田")};
  AnalyzerState state;
  Startup startup(state, ui);
  ASSERT_TRUE(startup.Main().ok);
  // A version no start would record by itself: if the command wrote one, the last check would no
  // longer find 0.0.1.
  db::SetRegdata(store, "Version", "0.0.1");
  ASSERT_TRUE(startup.mnuDB_Init());
  ASSERT_TRUE(state.dbMain);
  // A count through the linked table shows that dbMain is open again and that its links work.
  EXPECT_EQ(state.dbMain->openSnapshot("SELECT COUNT(*) AS n FROM D番組データ")->text("n"), "3");
  EXPECT_EQ(db::GetRegdata(store, "Version"), "0.0.1");  // the command does not record a version
}

}  // namespace
}  // namespace kv::analyzer
