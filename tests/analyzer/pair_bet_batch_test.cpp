// The pair-bet batch commands end to end: KVAnalyze --run on a condition
// file of a pair kind, and KVAnalyze --umaren from two favorites, on an app
// folder with race data from kvracegen (1 year, seed 1).

#include <gtest/gtest.h>

#include <filesystem>

#include "common/db/connection.h"
#include "common/text/cp932.h"
#include "tests/support/app_folder.h"

namespace kv::analyzer {
namespace {

using kv::test::linesOf;
using kv::test::shellQuoted;
using RunResult = kv::test::ProgramRun;

// The first word of each table line after the title line.
std::vector<std::string> betColumn(const std::string& out) {
  std::vector<std::string> bets;
  const auto lines = linesOf(out);
  for (std::size_t i = 1; i < lines.size(); ++i) bets.push_back(lines[i].substr(0, lines[i].find(' ')));
  return bets;
}

class PairBetBatchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    shared = new Shared;
    if (!kv::test::generateRaceData(KV_RACEGEN_BIN, shared->data, "--years 1 --races-per-day 4 --seed 1"))
      shared->failure = "kvracegen failed";
  }
  static void TearDownTestSuite() {
    delete shared;
    shared = nullptr;
  }
  void SetUp() override {
    ASSERT_EQ(shared->failure, "");
    folder.layOut(KV_INIT_STORE_FILE, shared->data);
  }


  RunResult run(const std::string& args) { return folder.run(KV_ANALYZE_BIN, args); }

  void addFavorites() {
    ASSERT_EQ(run("--init --user テスト").exitCode, 0);
    auto store = db::Connection::open(app + "/KVAnalyze.mdb");
    store->Execute("INSERT INTO お気に入り (名称, グループ名, ＷＨＥＲＥ文) VALUES "
                   "('一番人気', '人気', 'T成績データ.確定単勝人気順位 = 1')");
    store->Execute("INSERT INTO お気に入り (名称, グループ名, ＷＨＥＲＥ文) VALUES "
                   "('二三番人気', '人気', 'T成績データ.確定単勝人気順位 IN (2, 3)')");
  }

  struct Shared {
    test::TempDir dir;
    std::string data = dir.file("data");
    std::string failure;
  };
  static Shared* shared;

  test::TempDir dir;
  test::AppFolder folder{dir};
  const std::string& app = folder.app;
};

PairBetBatchTest::Shared* PairBetBatchTest::shared = nullptr;

TEST_F(PairBetBatchTest, RunOfABoxConditionFilePrintsTheBetTable) {
  const std::string file = dir.file("ボックス.kvb");
  writeFileBytes(file, utf8ToCp932("MODE, 1,,0\r\nJ007,1200,1600\r\n"));
  const std::string csv = dir.file("box.csv");
  const RunResult r = run("--run " + shellQuoted(file) + " --csv " + shellQuoted(csv) + " --user テスト");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto lines = linesOf(r.out);
  ASSERT_EQ(lines.size(), 5u) << r.out;
  EXPECT_EQ(lines[0].rfind("馬券種類  レース数  レース的中件数  レース的中率  購入点数", 0), 0u) << lines[0];
  EXPECT_EQ(betColumn(r.out), (std::vector<std::string>{"馬連", "ワイド", "馬単", "３連複"}));
  const auto csvLines = readCp932Lines(csv);
  ASSERT_EQ(csvLines.size(), 5u);
  EXPECT_EQ(csvLines[0].rfind("馬券種類,", 0), 0u) << csvLines[0];
  EXPECT_EQ(csvLines[1].rfind("\"馬連\",0,", 0), 0u) << "the hidden bet order is exported: " << csvLines[1];
}

TEST_F(PairBetBatchTest, UmarenFlowAndBoxFromFavorites) {
  addFavorites();
  RunResult r = run("--umaren 一番人気 二三番人気");
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(betColumn(r.out), (std::vector<std::string>{"馬連", "ワイド", "馬単１着流し", "馬単２着流し", "３連複"}))
      << r.out;
  EXPECT_NE(r.err.find("分析中です"), std::string::npos);
  EXPECT_EQ(r.out.find("分析中です"), std::string::npos);

  // The group 人気 as BOX: the three most favoured of every race.
  const std::string csv = dir.file("box.csv");
  r = run("--umaren 人気 --group-axis --box --csv " + shellQuoted(csv));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(betColumn(r.out), (std::vector<std::string>{"馬連", "ワイド", "馬単", "３連複"})) << r.out;
  const auto csvLines = readCp932Lines(csv);
  ASSERT_EQ(csvLines.size(), 5u);
  // The empty title of the label column leaves no field.
  EXPECT_EQ(csvLines[0], "レース数,レース的中件数,レース的中率,購入点数,的中件数,的中率,回収率,平均配当,最高配当,"
                         "最高配当抜き回収率");
  // Three runners a race: three 馬連 tickets and one ３連複 ticket per race.
  const auto field = [](const std::string& line, int index) {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) start = line.find(',', start) + 1;
    return std::stol(line.substr(start, line.find(',', start) - start));
  };
  EXPECT_EQ(field(csvLines[1], 4), 3 * field(csvLines[1], 1));
  EXPECT_EQ(field(csvLines[4], 4), field(csvLines[4], 1));
}

// A flow's favorite that is not stored cannot stand for every runner: the
// file is refused like a condition set whose favorite reference names nothing.
TEST_F(PairBetBatchTest, AFlowWhoseFavoriteIsNotStoredIsNotAnalysed) {
  addFavorites();
  const struct {
    const char* mode;
    const char* row;
    const char* description;
  } cases[] = {
      {"MODE, 2,無い軸,0", "軸馬のお気に入り＝［無い軸］", "このお気に入りは登録されていません"},
      {"MODE, 3,無い組,1", "相手馬のお気に入り＝［無い組］", "このグループのお気に入りは登録されていません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    const std::string file = dir.file("流し.kvb");
    writeFileBytes(file, utf8ToCp932(std::string(c.mode) + "\r\nJ007,1200,1600\r\n"));
    const RunResult r = run("--run " + shellQuoted(file) + " --sql");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, "") << "no statement, no table";
    EXPECT_NE(r.err.find(std::string("条件からＷＨＥＲＥ文を作成できません。") + c.row + "：" + c.description),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("分析できませんでした"), std::string::npos) << r.err;
  }
  // A stored one runs.
  const std::string file = dir.file("流し.kvb");
  writeFileBytes(file, utf8ToCp932("MODE, 2,一番人気,0\r\nJ007,1200,1600\r\n"));
  EXPECT_EQ(run("--run " + shellQuoted(file)).exitCode, 0);
}

TEST_F(PairBetBatchTest, UmarenArgumentsAreChecked) {
  RunResult r = run("--umaren");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--umaren には軸馬（BOX）用のお気に入り名を指定してください"), std::string::npos) << r.err;
  r = run("--umaren 軸 相手 --box");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--box では相手馬用のお気に入りは指定できません"), std::string::npos) << r.err;
  r = run("--umaren 軸 --keys 1");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("不明な引数です: --keys"), std::string::npos) << r.err;
  r = run("--help");
  EXPECT_NE(r.out.find("KVAnalyze --umaren 軸馬お気に入り [相手馬お気に入り]"), std::string::npos);
}

}  // namespace
}  // namespace kv::analyzer
