// Condition files (.kvb) on disk: the golden files, a file written by hand as
// a user of the original program has it (code page 932, CR LF), and broken
// files, whose errors name the file and the line.

#include <gtest/gtest.h>

#include "analyzer/core/files/condition_text.h"
#include "common/ui/scripted_ui.h"
#include "tests/analyzer/files_test_support.h"
#include "tests/support/temp_dir.h"

namespace kv::analyzer {
namespace {

// Saves windows to condition files in a temporary folder and loads files back, checking bytes,
// grid contents and logged errors. The two golden tests go from a filled window through saveToFile
// to a byte comparison. The loading tests write raw bytes first, then run subJoukenLoad in File
// mode and look at the window and at the shared error logger. SetUp must reset that logger before
// each test, because several tests compare its whole contents.
class ConditionFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    errorLogger().reset();
    errorLogger().LogFileName = dir.file("KV.log");
    state.catalog = test::filesTestCatalog();
    state.strUser = "いまのユーザー";
    test::prepareConditionGrid(window);
  }

  // subJoukenSave takes its target as a changeable string, so the path goes in as a named local
  // and is used again for reading the bytes back.
  std::string saveToFile(AnalysisWindowModel& w, const std::string& name) {
    std::string path = dir.file(name);
    subJoukenSave(state, w, path, JoukenSaveMode::File, false, ui);
    return readFileBytes(path);
  }

  kv::test::TempDir dir;
  AnalyzerState state;
  AnalysisWindowModel window;
  ScriptedUi ui;
};

TEST_F(ConditionFileTest, FullWindowMatchesGolden) {
  test::fillFullWindow(state, window);
  test::expectGolden("condition_full.kvb", saveToFile(window, "full.kvb"));
}

TEST_F(ConditionFileTest, SingleAnalysisMatchesGolden) {
  test::addCondition(window, state.catalog, "開催場所", 0, "0,1,0", "東京");
  test::addCondition(window, state.catalog, "馬名", 0, "ディープ+キング,1", "[以外]ディープ+キング");
  Grid& r = window.vaSpread2;
  r.setColumnCount(3);
  r.setTitle(1, "総件数"), r.setTitle(2, "勝率"), r.setTitle(3, "単回収率");
  r.setRowCount(1);
  r.setInteger(1, 1, 1234);
  // 8.25 and 77.75 both lie exactly halfway between two one-decimal values, so the golden bytes
  // also pin how such ties are written.
  r.setNumber(2, 1, 8.25, 1);
  r.setNumber(3, 1, 77.75, 1);
  window.txtUser = "作者①";
  test::expectGolden("condition_single.kvb", saveToFile(window, "single.kvb"));
}

// A file as the original program's users keep and edit them: CP932 bytes,
// CR LF, the never-written K001, and a comment with characters only CP932
// (not plain Shift_JIS) has.
TEST_F(ConditionFileTest, HandWrittenCp932FileLoads) {
  const std::string text =
      "MODE, 0,,0\r\n"
      "J000,0,1,1\r\n"
      "JA001,1200,1600\r\n"
      "JKAK,D番組データ.頭数 >= 10\r\n"
      "K000,\r\n"
      "K001,昔の行\r\n"
      "K002,開催場所\r\n"
      "K003,\r\n"
      "K008,\r\n"
      "K005,①～⑩の検証\r\n"
      "K006,,0,0,,\r\n"
      "K007,手書き太郎\r\n";
  const std::string path = dir.file("手書き.kvb");
  writeFileBytes(path, utf8ToCp932(text));
  ASSERT_NE(readFileBytes(path).find("\x81\x60"), std::string::npos) << "～ is CP932 0x8160";

  EXPECT_EQ(subJoukenLoad(state, window, path, JoukenLoadMode::File), 0);
  const Grid& g = window.vaSpread3;
  // The three J lines fill rows 1 to 3, and the empty input row comes last.
  ASSERT_EQ(g.rowCount(), 4);
  // The file holds only "0,1,1" for this row; the reader rebuilds the display text from the
  // catalog.
  EXPECT_EQ(g.text(cond::kColDisplay, 1), "東京,中山");
  EXPECT_EQ(g.text(cond::kColName, 2), "距離");
  EXPECT_EQ(g.text(cond::kColTarget, 2), "前走");
  EXPECT_EQ(g.text(cond::kColDisplay, 2), "1200～1600");
  EXPECT_EQ(g.text(cond::kColValue, 3), "D番組データ.頭数 >= 10");
  EXPECT_EQ(window.txtKomoku[0], "開催場所");
  EXPECT_EQ(window.txtComment, "①～⑩の検証");
  EXPECT_EQ(window.txtUser, "手書き太郎");
  EXPECT_EQ(window.vaSpread2.columnCount(), 0);
  EXPECT_TRUE(test::loggedErrors().empty());
}

// File mode accepts bare line feeds and an unterminated last line. The text modes do not: there
// the last line is lost without its CR LF.
TEST_F(ConditionFileTest, FileWithLineFeedsOnlyAndNoFinalBreakLoadsWhole) {
  const std::string path = dir.file("lf.kvb");
  writeFileBytes(path, utf8ToCp932("MODE, 0,,0\nJ001,1000,1200\nK007,最後の行"));
  subJoukenLoad(state, window, path, JoukenLoadMode::File);
  EXPECT_EQ(window.vaSpread3.rowCount(), 2);
  EXPECT_EQ(window.txtUser, "最後の行");
}

TEST_F(ConditionFileTest, BrokenLinesAreReportedWithFileAndLineAndTheRestLoads) {
  const std::string path = dir.file("壊れた.kvb");
  std::string bytes = utf8ToCp932("MODE, 0,,0\r\nJ001,1000,1200\r\n");
  // This byte is added by hand because converting valid UTF-8 cannot produce half a character. The
  // CR after it must still end the line, or the following J150 line would be reported under the
  // wrong number.
  bytes += "K005,\x82\r\n";  // a lead byte without its trail byte
  bytes += utf8ToCp932("J150,1,2\r\nK007,作者\r\n");
  writeFileBytes(path, bytes);

  // The result is 1 because the J150 condition was left out. Rows stay at two: the valid condition
  // and the input row.
  EXPECT_EQ(subJoukenLoad(state, window, path, JoukenLoadMode::File), 1);
  EXPECT_EQ(window.vaSpread3.rowCount(), 2);
  EXPECT_EQ(window.txtUser, "作者");
  // In File mode the path is the source before the bar. The undecodable line is named by number
  // only, while the unknown index also quotes its line.
  EXPECT_EQ(test::loggedErrors(),
            (std::vector<std::string>{
                path + "|Shift_JIS (CP932) として読めない文字があります (" + path + " 行 3)",
                path + "|カタログにない項目番号です: 150 (" + path + " 行 4: J150,1,2)",
            }));
}

TEST_F(ConditionFileTest, MissingFileIsLoggedAndLeavesTheWindowPrepared) {
  test::addCondition(window, state.catalog, "距離", 0, "1000,1200", "1000～1200");
  const std::string path = dir.file("ない.kvb");
  // A result of 0 does not mean the file was read; the failure shows only in the log. The
  // condition added above is gone too, leaving just the input row.
  EXPECT_EQ(subJoukenLoad(state, window, path, JoukenLoadMode::File), 0);
  EXPECT_EQ(window.vaSpread3.rowCount(), 1);
  const auto errors = test::loggedErrors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].substr(0, path.size() + 1), path + "|");
  // Different first and last positions mean the path occurs at least twice: once as the source and
  // once inside the description.
  EXPECT_NE(errors[0].find(path), errors[0].rfind(path)) << "the description names the file too: " << errors[0];
}

}  // namespace
}  // namespace kv::analyzer
