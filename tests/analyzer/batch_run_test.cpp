// KVAnalyze --run end to end: the built program on an app folder laid out
// like the demo's, with race data from kvracegen (1 year, seed 1) and a
// condition file written by hand the way users of the original program keep
// them (code page 932, CR LF).

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "common/db/connection.h"
#include "common/text/cp932.h"
#include "tests/support/app_folder.h"

namespace kv::analyzer {
namespace {

using kv::test::linesOf;
using kv::test::shellQuoted;
using RunResult = kv::test::ProgramRun;

// Each test starts the built program with a command line and judges it from outside: exit code,
// standard output, standard error and the files it leaves. Tests that analyse call layOutAppFolder
// first and write their condition file before the run. The exit codes seen here are 0 for success,
// 2 for arguments that cannot be used and 3 when nothing was analysed.
class BatchRunTest : public ::testing::Test {
 protected:
  kv::test::TempDir dir;
  // Members are initialised in the order declared: folder needs dir, and the references below need
  // folder.
  kv::test::AppFolder folder{dir};
  const std::string& data = folder.data;
  const std::string& app = folder.app;
  const std::string& windir = folder.windir;


  // args is passed as shell text, which is why the tests put paths through shellQuoted.
  RunResult run(const std::string& args) { return folder.run(KV_ANALYZE_BIN, args); }

  // The demo's app folder: catalog and deviation database from the
  // generator, the initial store, VELK.INI naming the race data.
  void layOutAppFolder() {
    ASSERT_TRUE(kv::test::generateRaceData(KV_RACEGEN_BIN, data, "--years 1 --seed 1")) << "kvracegen failed";
    folder.layOut(KV_INIT_STORE_FILE);
    // The items the hand-written files below name by catalog index.
    const std::string catalog = *cp932ToUtf8(readFileBytes(app + "/KVAnalyze.ini"));
    // Condition lines name an item by its index alone. A reordered catalog would silently select
    // another item, so the two positions are pinned here first.
    ASSERT_NE(catalog.find("[J000]\r\nGroup=レース条件\r\nName=開催場所\r\n"), std::string::npos);
    ASSERT_NE(catalog.find("[J007]\r\nGroup=レース条件\r\nName=距離\r\n"), std::string::npos);
  }

  std::string writeConditionFile(const std::string& name, const std::string& utf8Text) {
    const std::string path = dir.file(name);
    writeFileBytes(path, utf8ToCp932(utf8Text));
    return path;
  }
};

// 東京 and 中山 (entries 5 and 6 of 開催場所), 1200 m to 1600 m.
const char* kHandWritten =
    "MODE, 0,,0\r\n"
    "J000,0,0,0,0,1,1,0,0,0,0\r\n"
    "J007,1200,1600\r\n"
    "K000,\r\n"
    "K002,\r\n"
    "K003,\r\n"
    "K008,\r\n"
    "K005,手書きの条件\r\n"
    "K006,,0,0,,\r\n"
    "K007,スクリプト\r\n";

TEST_F(BatchRunTest, HelpDocumentsRun) {
  const RunResult r = run("--help");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("KVAnalyze --run 条件ファイル.kvb [--csv 出力.csv] [--report full|short]"), std::string::npos);
  EXPECT_NE(r.out.find("--list-csv OUT"), std::string::npos);
  EXPECT_NE(r.out.find("--run の終了コード"), std::string::npos);
}

// No app folder is laid out, so the arguments must be refused before the program needs its store
// or the condition file.
TEST_F(BatchRunTest, BadArgumentsExitWithTwo) {
  RunResult r = run("--run");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("KVAnalyze: --run の後に値がありません"), std::string::npos) << r.err;
  r = run("--run a.kvb --report long");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--report は full か short です: long"), std::string::npos) << r.err;
  r = run("--run a.kvb --layout 騎手一覧");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("--layout は --list-csv と一緒に指定してください"), std::string::npos) << r.err;
}

TEST_F(BatchRunTest, HandWrittenFileIsAnalysedReportedAndExported) {
  layOutAppFolder();
  const std::string file = writeConditionFile("東京中山.kvb", kHandWritten);
  const std::string csv = dir.file("結果.csv");
  const RunResult r = run("--run " + shellQuoted(file) + " --csv " + shellQuoted(csv) + " --sql --user テスト");
  ASSERT_EQ(r.exitCode, 0) << r.err;

  const auto lines = linesOf(r.out);
  ASSERT_GE(lines.size(), 11u) << r.out;
  EXPECT_EQ(lines[0].rfind("SELECT D番組データ.レースキー AS レースキー", 0), 0u) << lines[0];
  // The ones in J000 stand fifth and sixth, which gives the codes 05 and 06 joined by OR; the
  // brackets keep the AND of the distance from binding to 06 alone.
  EXPECT_NE(lines[0].find("WHERE (D番組データ.場コード = '05' OR D番組データ.場コード = '06') AND D番組データ.距離 >= 1200 "
                          "AND D番組データ.距離 <=1600"),
            std::string::npos);
  EXPECT_EQ(lines[1], "");
  const std::vector<std::string> head(lines.begin() + 2, lines.begin() + 10);
  // The favorite name comes from the file name, not from K005, and the author from K007, not from
  // --user.
  EXPECT_EQ(head, (std::vector<std::string>{
                      "お気に入り名称：東京中山",
                      "作者名：スクリプト",
                      "[条件]",
                      "開催場所(今走) = 東京,中山",
                      "距離(今走) = 1200～1600",
                      std::string(91, '-'),
                      "件数 １着 ２着 ３着 着外  勝率  連対率 複勝率 単回収率 複回収率 単平均 単最高 複平均 複最高",
                      std::string(91, '-'),
                  }));
  ASSERT_EQ(lines.size(), 11u);
  // Only the form is fixed, as the figures come from generated races; the six groups are compared
  // with the CSV below.
  const std::regex row(R"( *(\d+) +(\d+) +(\d+) +(\d+) +(\d+) +(\d+\.\d)% +\d+\.\d% +\d+\.\d% +\d+\.\d% +\d+\.\d% +\d+ +\d+ +\d+ +\d+ )");
  std::smatch m;
  ASSERT_TRUE(std::regex_match(lines[10], m, row)) << lines[10];
  // Fourteen fields and one character more for each: 20 + 18 + 16 + 24 + 14 = 92, one more than
  // the 91 dashes because the row ends in a blank.
  EXPECT_EQ(lines[10].size(), 4 * 5 + 6 * 3 + 8 * 2 + 6 * 4 + 14u) << "every field at its width";

  // The CSV reads back as code page 932 with CR LF and agrees with the report.
  const std::string bytes = readFileBytes(csv);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  const std::vector<std::string> csvLines = readCp932Lines(csv);
  ASSERT_EQ(csvLines.size(), 2u);
  EXPECT_EQ(csvLines[0].rfind("総件数,１着件数,２着件数,３着件数,着外件数,勝率,連対率,複勝率,単回収率", 0), 0u);
  EXPECT_NE(csvLines[0].find(",単配当合計,複配当合計,均等購入額"), std::string::npos) << "hidden columns included";
  EXPECT_EQ(csvLines[1].rfind(m[1].str() + "," + m[2].str() + "," + m[3].str() + "," + m[4].str() + "," +
                                  m[5].str() + "," + m[6].str() + ",",
                              0),
            0u)
      << csvLines[1];

  EXPECT_NE(r.err.find("分析中です"), std::string::npos) << "progress goes to standard error";
  EXPECT_EQ(r.out.find("分析中です"), std::string::npos);
}

TEST_F(BatchRunTest, ShortReportAndListsOfALayout) {
  layOutAppFolder();
  const std::string file = writeConditionFile("a.kvb", kHandWritten);
  // --init runs before the block below opens the store and adds a layout; that connection ends
  // with the block, before the program starts again.
  ASSERT_EQ(run("--init --user テスト").exitCode, 0);
  {
    auto store = db::Connection::open(app + "/KVAnalyze.mdb");
    store->Execute("INSERT INTO 一覧表示設定 VALUES ('騎手一覧','騎手名',1,10)");
  }
  const std::string runners = dir.file("runners.csv"), layout = dir.file("layout.csv");
  RunResult r = run("--run " + shellQuoted(file) + " --report short --list-csv " + shellQuoted(runners));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto lines = linesOf(r.out);
  ASSERT_EQ(lines.size(), 9u) << r.out;
  EXPECT_EQ(lines[5], std::string(45, '-'));
  EXPECT_EQ(lines[6], "件数 １着 ２着 ３着 着外  勝率  連対率 複勝率");
  const auto runnerLines = readCp932Lines(runners);
  EXPECT_EQ(runnerLines[0], "開催日,開催場所,Ｒ,馬番,馬名,着順,単配当,複配当,レースキー,競走成績キー");
  // The count is the first field, 4 wide and padded with blanks on the left, which stol skips.
  const long runs = std::stol(lines[8].substr(0, 4));
  EXPECT_EQ(static_cast<long>(runnerLines.size()), runs + 1) << "one line per counted run";

  r = run("--run " + shellQuoted(file) + " --layout 騎手一覧 --list-csv " + shellQuoted(layout));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto layoutLines = readCp932Lines(layout);
  // A layout changes the columns, not the runs listed. レースキー follows the 騎手名 column although the
  // inserted layout row does not name it.
  EXPECT_EQ(layoutLines[0], "騎手名,レースキー");
  EXPECT_EQ(layoutLines.size(), runnerLines.size());

  // A layout that the store lacks ends with 2 like a bad argument, not with 3.
  r = run("--run " + shellQuoted(file) + " --layout ない設定 --list-csv " + shellQuoted(layout));
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("一覧表示設定がありません: ない設定"), std::string::npos) << r.err;
}

TEST_F(BatchRunTest, NothingAnalysedExitsNonZeroAndSaysWhy) {
  layOutAppFolder();
  // No generated race is 9000 m or longer, so the analysis runs and finds nothing.
  const std::string none = writeConditionFile("該当なし.kvb", "MODE, 0,,0\r\nJ007,9000,9999\r\n");
  RunResult r = run("--run " + shellQuoted(none) + " --user テスト");
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.err.find("対象データは１件もありません、条件を変えて再度行って下さい"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(r.out, "");

  // MODE alone sets no condition; this is refused with its own message instead of analysing every
  // race.
  const std::string empty = writeConditionFile("空.kvb", "MODE, 0,,0\r\n");
  r = run("--run " + shellQuoted(empty));
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.err.find("条件を指定してから分析実行を行って下さい"), std::string::npos) << r.err;

  r = run("--run " + shellQuoted(dir.file("ない.kvb")));
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.err.find("条件ファイルがありません: " + dir.file("ない.kvb")), std::string::npos) << r.err;

  // A broken line is named with its file and line; the rest still runs.
  const std::string broken = writeConditionFile("壊れた.kvb", "MODE, 0,,0\r\nJ999,1,2\r\nJ007,1200,1400\r\n");
  r = run("--run " + shellQuoted(broken));
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("カタログにない項目番号です: 999 (" + broken + " 行 2: J999,1,2)"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("読み込めなかった条件があります: " + broken), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("距離(今走) = 1200～1400"), std::string::npos);
}

// An unreadable line is skipped with a warning, but a row that loads and then gives no WHERE text
// stops the run: leaving it out would widen the analysis.
TEST_F(BatchRunTest, AConditionWhoseWhereTextCannotBeBuiltIsNotAnalysed) {
  layOutAppFolder();
  const std::string catalog = *cp932ToUtf8(readFileBytes(app + "/KVAnalyze.ini"));
  ASSERT_NE(catalog.find("[J006]\r\nGroup=レース条件\r\nName=芝ダ\r\n"), std::string::npos);
  ASSERT_NE(catalog.find("[J040]\r\nGroup=成績\r\nName=上がり３Ｆ\r\nKey=D成績データ.上がり３Ｆ\r\nType=7\r\n"),
            std::string::npos);
  const struct {
    const char* file;
    const char* lines;  // after "MODE, 0,,0" and 芝 only
    const char* row;
    const char* error;
  } cases[] = {
      {"お気に入りなし.kvb", "K006,nofav,0,0,>=,3\r\n", "お気に入り指定＝［nofav］", "このお気に入りは登録されていません"},
      {"数値でない.kvb", "J040,a,b\r\n", "条件名＝［上がり３Ｆ］、対象＝［今走］", "型が一致しません。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // J006,1,0 is valid by itself, so dropping the failing row would let the analysis run on 芝
    // races alone.
    const std::string path = writeConditionFile(c.file, std::string("MODE, 0,,0\r\nJ006,1,0\r\n") + c.lines);
    const RunResult r = run("--run " + shellQuoted(path) + " --sql --user テスト");
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, "") << "neither statement nor report";
    EXPECT_NE(r.err.find(std::string("条件からＷＨＥＲＥ文を作成できません。") + c.row + "：" + c.error), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("分析できませんでした: " + path), std::string::npos) << r.err;
    // The failure must also be in the program's log, under funWhere and with the same row text as
    // on standard error.
    const std::string log = *cp932ToUtf8(readFileBytes(app + "/KV.log"));
    EXPECT_NE(log.find(std::string("\tfunWhere\t")), std::string::npos) << "the log keeps the entry";
    EXPECT_NE(log.find(std::string("(") + c.row + ")"), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace kv::analyzer
