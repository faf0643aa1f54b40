// The text reports and the clipboard table of an analysis window: exact
// widths (keys in CP932 bytes, statistics in characters) and contents.

#include <gtest/gtest.h>

#include "analyzer/core/export/clipboard_table.h"
#include "analyzer/core/export/text_report.h"
#include "common/ui/scripted_ui.h"
#include "tests/analyzer/files_test_support.h"
#include "tests/support/temp_dir.h"

namespace kv::analyzer {
namespace {

// Checks the full and short text report and the tab-separated clipboard table made from an
// analysis window. fillReportWindow builds a window with conditions, keys and result rows, and the
// fixture does so anew for each test. Tests adjust single cells or the layout, render the report
// and compare complete lines cut by linesOf, so a shift by one column fails. These titles, the
// fields of StatRow and the grid columns after the keys follow one order and must change together.
const char* kStatTitles[] = {"総件数",     "１着件数",   "２着件数",   "３着件数",   "着外件数",
                             "勝率",       "連対率",     "複勝率",     "単回収率",   "複回収率",
                             "単平均配当", "単最高配当", "複平均配当", "複最高配当", "最高配当抜き単回収率"};

// One result row in grid order. The last statistic has no field, because fillReportWindow gives it
// the same value in both rows.
struct StatRow {
  const char* key1;
  const char* key2;
  int counts[5];
  double rates[5];
  double winAverage;
  int winTop;
  double placeAverage;
  int placeTop;
};

// The result grid of an analysis with the keys 騎手名 and 距離, laid out as
// the single-horse analysis lays it out (keys, then the statistics).
void fillReportWindow(AnalyzerState& state, AnalysisWindowModel& w) {
  test::prepareConditionGrid(w);
  test::addCondition(w, state.catalog, "開催場所", 0, "0,1,0", "東京");
  // The masked condition is there to be missed: no line for it may appear under [条件].
  test::addCondition(w, state.catalog, "距離", 0, "1000,1200", "1000～1200", /*masked=*/true);
  // Target 1 is printed as 前走 after the item name, target 0 as 今走.
  test::addCondition(w, state.catalog, "馬体重", 1, "420,460", "420～460");
  w.Caption = "東京の騎手";
  w.txtUser = "作者";
  w.txtKomoku[0] = "騎手名";
  w.txtKomoku[1] = "距離";

  // The values test rounding and width. 123.45 is expected as 123.5%, 99.95 as 100.0% and the
  // average 411.5 as 412. ジャパンカップ takes 14 bytes in CP932 against a key field of 10, so it is
  // printed uncut and moves the rest of its line right by 4.
  const StatRow rows[] = {
      {"武豊", "1200", {10, 3, 2, 1, 4}, {30, 50, 60, 123.45, 99.95}, 411.5, 870, 153.3, 310},
      {"ジャパンカップ", "2400", {3, 1, 0, 0, 2}, {33.333, 33.333, 33.333, 100, 0}, 1000, 1000, 0, 0},
  };
  Grid& g = w.vaSpread2;
  g.setColumnCount(2 + 15);
  g.setTitle(1, "騎手名");
  g.setTitle(2, "距離");
  for (long c = 0; c < 15; ++c) g.setTitle(3 + c, kStatTitles[c]);
  g.setRowCount(2);
  for (long r = 1; r <= 2; ++r) {
    const StatRow& s = rows[r - 1];
    g.setText(1, r, s.key1);
    g.setInteger(2, r, std::stod(s.key2));
    for (long i = 0; i < 5; ++i) g.setInteger(3 + i, r, s.counts[i]);
    for (long i = 0; i < 5; ++i) g.setNumber(8 + i, r, s.rates[i], 1);
    g.setNumber(13, r, s.winAverage, 1);
    g.setInteger(14, r, s.winTop);
    g.setNumber(15, r, s.placeAverage, 1);
    g.setInteger(16, r, s.placeTop);
    // This column is in the grid but in neither report, so its value must not turn up in the
    // expected lines.
    g.setNumber(17, r, 55.5, 1);
  }
}

class TextReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The logger is shared by the whole process, so it is reset first and then pointed at a file
    // in this test's own folder.
    errorLogger().reset();
    errorLogger().LogFileName = dir.file("KV.log");
    // The catalog has to be in place before fillReportWindow, which passes it on with the
    // conditions.
    state.catalog = test::filesTestCatalog();
    fillReportWindow(state, window);
  }
  kv::test::TempDir dir;
  AnalyzerState state;
  AnalysisWindowModel window;
  ScriptedUi ui;
};

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  // pos moves behind each CR LF. For "a\r\nb" it stops at 3 while the size is 4, so the check
  // after the loop reports a last line without its ending.
  for (std::size_t end; (end = text.find("\r\n", pos)) != std::string::npos; pos = end + 2)
    lines.push_back(text.substr(pos, end - pos));
  EXPECT_EQ(pos, text.size()) << "every line ends with CR LF";
  return lines;
}

TEST_F(TextReportTest, FullReportLinesAndWidths) {
  // Two key fields of 10 bytes make 20, and the statistics of the full report take 91. The short
  // report needs 45 for them, hence its 65.
  const std::string rule = std::string(20, '-') + std::string(91, '-');
  EXPECT_EQ(linesOf(funTextReportFull(window)),
            (std::vector<std::string>{
                "お気に入り名称：東京の騎手",
                "作者名：作者",
                "[条件]",
                "開催場所(今走) = 東京",
                "馬体重(前走) = 420～460",
                rule,
                "騎手名    距離      件数 １着 ２着 ３着 着外  勝率  連対率 複勝率 単回収率 複回収率 単平均 単最高 "
                "複平均 複最高",
                rule,
                "武豊      1200        10    3    2    1    4  30.0%  50.0%  60.0%   123.5%   100.0%    412    870 "
                "   153    310 ",
                "ジャパンカップ2400         3    1    0    0    2  33.3%  33.3%  33.3%   100.0%     0.0%   1000 "
                "  1000      0      0 ",
            }));
}

TEST_F(TextReportTest, ShortReportHasEightStatistics) {
  EXPECT_EQ(linesOf(funTextReportShort(window)),
            (std::vector<std::string>{
                "お気に入り名称：東京の騎手",
                "作者名：作者",
                "[条件]",
                "開催場所(今走) = 東京",
                "馬体重(前走) = 420～460",
                std::string(65, '-'),
                "騎手名    距離      件数 １着 ２着 ３着 着外  勝率  連対率 複勝率",
                std::string(65, '-'),
                "武豊      1200        10    3    2    1    4  30.0%  50.0%  60.0% ",
                "ジャパンカップ2400         3    1    0    0    2  33.3%  33.3%  33.3% ",
            }));
}

TEST_F(TextReportTest, RatesOfOneHundredFillTheirField) {
  window.vaSpread2.setNumber(8, 1, 100, 1);
  const auto lines = linesOf(funTextReportShort(window));
  EXPECT_EQ(lines[8].substr(lines[8].size() - 21), "100.0%  50.0%  60.0% ");
}

TEST_F(TextReportTest, WithoutKeysTheStatisticsStartAtColumnOne) {
  // Emptying the key slots is not enough: the grid must be laid out again without key columns,
  // because the statistics are now expected from column 1.
  window.txtKomoku = {};
  Grid& g = window.vaSpread2;
  g.setColumnCount(15);
  for (long c = 1; c <= 15; ++c) g.setTitle(c, kStatTitles[c - 1]);
  g.setRowCount(1);
  for (long c = 1; c <= 5; ++c) g.setInteger(c, 1, 6 - c);
  for (long c = 6; c <= 10; ++c) g.setNumber(c, 1, 12.34, 1);
  const auto lines = linesOf(funTextReportShort(window));
  EXPECT_EQ(lines[5], std::string(45, '-'));
  EXPECT_EQ(lines[6], "件数 １着 ２着 ３着 着外  勝率  連対率 複勝率");
  EXPECT_EQ(lines[8], "   5    4    3    2    1  12.3%  12.3%  12.3% ");
}

TEST_F(TextReportTest, CopiesPutTheReportsOnTheClipboard) {
  subTextCopyFull(window, ui);
  subTextCopyShort(window, ui);
  ASSERT_EQ(ui.clipboard.size(), 2u);
  EXPECT_EQ(ui.clipboard[0], funTextReportFull(window));
  EXPECT_EQ(ui.clipboard[1], funTextReportShort(window));
}

TEST_F(TextReportTest, ReportsMatchGolden) {
  // The comparison is made on CP932 bytes, the encoding in which the key fields are measured.
  test::expectGolden("report_full.txt", utf8ToCp932(funTextReportFull(window)));
  test::expectGolden("report_short.txt", utf8ToCp932(funTextReportShort(window)));
}

TEST_F(TextReportTest, ClipboardTableHasCaptionWhereTextInPastNamesAndTheGrid) {
  AnalysisWindowModel w;
  test::prepareConditionGrid(w);
  test::addCondition(w, state.catalog, "距離", 0, "1000,1200", "1000～1200");
  // The condition names a T table, yet the copied text is expected to name the matching D table.
  test::addCondition(w, state.catalog, cond::kExtendedName, 0, "T番組データ.頭数 >= 10", "T番組データ.頭数 >= 10");
  w.Caption = "Document 1";
  Grid& g = w.vaSpread2;
  g.setColumnCount(3);
  g.setTitle(1, "総件数"), g.setTitle(2, "勝率"), g.setTitle(3, "単配当合計");
  // Width 0 does not take a column out of the copy: title and value of 単配当合計 are still expected.
  g.setColumnWidth(3, 0);
  g.setRowCount(1);
  g.setInteger(1, 1, 12);
  g.setNumber(2, 1, 8.333, 1);
  g.setNumber(3, 1, 1230, 1);
  copyResultTable(state, w, ui);
  ASSERT_EQ(ui.clipboard.size(), 1u);
  EXPECT_EQ(ui.clipboard[0],
            "Document 1\r\n"
            "D番組データ.距離 >= 1000 AND D番組データ.距離 <=1200 AND (D番組データ.頭数 >= 10)\r\n"
            "総件数\t勝率\t単配当合計\r\n"
            "12\t8.3\t1230.0\r\n");
}

}  // namespace
}  // namespace kv::analyzer
