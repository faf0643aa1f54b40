// KVAnalyze --syukei-add, --syukei-today and --mark-stats end to end: the
// built program on an app folder laid out like the demo's, with race data
// from kvracegen (1 year, seed 1).

#include <gtest/gtest.h>

#include <filesystem>

#include "common/db/connection.h"
#include "common/text/cp932.h"
#include "tests/support/app_folder.h"

namespace kv::analyzer {
namespace {

using kv::test::shellQuoted;

// Drives the built analyzer executable on a temporary app folder and judges it by exit code,
// console text and the rows it leaves in the store. A test that needs data calls layOutAppFolder
// first, then starts commands through run and reads the store through count. The long test is one
// chain: the favorite it creates is what --syukei-today fills, and the runner count read after
// that step is the yardstick for the mark statistics.
class SyukeiBatchTest : public ::testing::Test {
 protected:
  kv::test::TempDir dir;
  // Members are initialized in declaration order, so dir must stay above folder, and folder above
  // the references into it.
  kv::test::AppFolder folder{dir};
  const std::string& data = folder.data;
  const std::string& app = folder.app;

  kv::test::ProgramRun run(const std::string& args) {
    return folder.run(KV_ANALYZE_BIN, args + " --user テスト");
  }

  void layOutAppFolder() {
    // ASSERT_TRUE returns from the function it stands in, so this helper has to return void.
    ASSERT_TRUE(kv::test::generateRaceData(KV_RACEGEN_BIN, data, "--years 1 --seed 1")) << "kvracegen failed";
    folder.layOut(KV_INIT_STORE_FILE);
  }

  long count(const std::string& sql) {
    auto store = db::Connection::open(app + "/KVAnalyze.mdb");
    db::Statement s = store->prepare(sql);
    // -1 tells a query without a row apart from a real count of 0.
    return s.step() ? static_cast<long>(s.columnInt(0)) : -1;
  }
};

TEST_F(SyukeiBatchTest, BadArgumentsExitWithTwo) {
  // The app folder is not laid out here, so exit code 2 must come from the argument check alone.
  kv::test::ProgramRun r = run("--mark-stats yesterday");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--mark-stats は today か past です: yesterday"), std::string::npos) << r.err;
  r = run("--syukei-today --mark-stats past");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--syukei-add、--syukei-today、--mark-stats のどれか一つを指定してください"), std::string::npos)
      << r.err;
}

TEST_F(SyukeiBatchTest, CreatesAnAggregatedFavoriteTodaysTablesAndMarkStatistics) {
  layOutAppFolder();
  // Every run, keyed by distance (the catalog's default ranges).
  const std::string file = dir.file("距離別.kvb");
  writeFileBytes(file, utf8ToCp932("MODE, 0,,0\r\nJKAK,D番組データ.レースキー <> ''\r\nK000,\r\nK002,距離\r\nK003,\r\n"
                                   "K008,\r\nK005,\r\nK006,,0,0,,\r\nK007,スクリプト\r\n"));
  kv::test::ProgramRun r = run("--syukei-add 距離別 " + shellQuoted(file));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("集計お気に入り「距離別」を作成しました"), std::string::npos) << r.out;
  EXPECT_GT(count("SELECT COUNT(*) FROM 距離別"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Sアドイン項目管理 WHERE テーブル名 = '本日の距離別'"), 10);

  // The quoting keeps the blank inside one argument; a refused name then exits with 3, not with
  // the 2 of bad arguments.
  r = run("--syukei-add " + shellQuoted("距離 別") + " " + shellQuoted(file));
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.err.find("「距離 別」は集計お気に入り名称に使えません。"), std::string::npos) << r.err;

  r = run("--syukei-today");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const long todaysRunners = count("SELECT COUNT(*) FROM T競走馬データ");
  EXPECT_GT(todaysRunners, 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM 本日の距離別"), todaysRunners);
  // A runner without a group would get zeros, so this shows that each one found a stored distance
  // range.
  EXPECT_EQ(count("SELECT COUNT(*) FROM 本日の距離別 WHERE 総件数 > 0"), todaysRunners);
  EXPECT_NE(r.out.find("本日の距離別: 出走馬 " + std::to_string(todaysRunners)), std::string::npos) << r.out;

  r = run("--mark-stats today");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(count("SELECT COUNT(*) FROM 本日の印別成績"), todaysRunners);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Sアドイン項目管理 WHERE テーブル名 = '本日の印別成績'"), 50);
  // Late races of today's card have no just-before-race data yet.
  EXPECT_GT(count("SELECT COUNT(*) FROM 本日の印別成績 WHERE 直前総合勝率 Is Null"), 0);
  EXPECT_GT(count("SELECT COUNT(*) FROM 本日の印別成績 WHERE 直前総合勝率 Is Not Null"), 0);
  EXPECT_NE(r.out.find("本日の印別成績を作成しました（" + std::to_string(todaysRunners) + "頭）"), std::string::npos)
      << r.out;

  r = run("--mark-stats past");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(count("SELECT COUNT(*) FROM 過去の印別成績"), count("SELECT COUNT(*) FROM D競走馬データ"));
  // The worst possible rank is the size of the largest field, so both maxima must agree.
  EXPECT_EQ(count("SELECT MAX(総合勝率順位) FROM 過去の印別成績"), count("SELECT MAX(頭数) FROM D番組データ"));
  EXPECT_EQ(count("SELECT COUNT(*) FROM Sアドイン項目管理 WHERE テーブル名 = '過去の印別成績'"), 0);
}

}  // namespace
}  // namespace kv::analyzer
