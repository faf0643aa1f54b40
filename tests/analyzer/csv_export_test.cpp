// CSV files of a grid: quoting, the comma rule, hidden columns, code page
// 932, cancelling and failures, and the two save commands.

#include <gtest/gtest.h>

#include <filesystem>

#include "analyzer/core/export/csv_export.h"
#include "common/ui/scripted_ui.h"
#include "tests/analyzer/files_test_support.h"
#include "tests/support/temp_dir.h"

namespace kv::analyzer {
namespace {

// Each test builds a grid, by hand or from the shared window data, and checks either the text
// csvLine makes of one row or the file subExport leaves on disk. The scripted UI stands in for the
// user: it supplies the file dialog's answers, can cancel partway, and records progress labels and
// messages. The two save commands are tested one level up, from the dialog's answer to the bytes
// written. SetUp empties the shared error log and points it into the test's own temporary
// directory, so a test that checks the log sees just its own entries.
class CsvExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    errorLogger().reset();
    errorLogger().LogFileName = dir.file("KV.log");
  }
  std::vector<std::string> writtenLines(const std::string& path) { return readCp932Lines(path); }

  kv::test::TempDir dir;
  ScriptedUi ui;
};

// Row 0 is the title line. Column 1 has no title, so the line starts at 名前,あり with no comma before
// it.
TEST_F(CsvExportTest, CellsAreQuotedByKindAndTheCommaRuleDropsLeadingEmptyFields) {
  Grid g;
  g.setColumnCount(4);
  g.setTitle(2, "名前,あり");
  g.setTitle(3, "値");
  g.setTitle(4, "率");
  g.setRowCount(3);
  g.setText(1, 1, "彼は\"速い\"");
  g.setText(2, 1, "");
  g.setInteger(3, 1, 7);
  g.setNumber(4, 1, 12.5, 1);
  // Columns 1 and 2 become Integer cells without a value. The line is still empty after them, so
  // the 7 in column 3 goes in without a leading comma.
  for (long c = 1; c <= 3; ++c) g.setCellKind(c, 2, CellKind::Integer);
  g.setInteger(3, 2, 7);
  g.setNumber(4, 2, 0.25, 1);
  g.setCellKind(1, 3, CellKind::StaticText);

  EXPECT_EQ(csvLine(g, 0), "名前,あり,値,率") << "titles are never quoted";
  EXPECT_EQ(csvLine(g, 1), "\"彼は\"\"速い\"\"\",\"\",7,12.5");
  EXPECT_EQ(csvLine(g, 2), "7,0.3") << "two empty number cells leave no field";
  // Row 3 gives a kind to column 1 alone, yet all four cells come out as quoted empty fields. The
  // quotes already make the line non-empty, so the commas stay.
  EXPECT_EQ(csvLine(g, 3), "\"\",\"\",\"\",\"\"");
}

TEST_F(CsvExportTest, WritesEveryRowAndHiddenColumnInCp932WithCrLf) {
  AnalyzerState state;
  state.catalog = test::filesTestCatalog();
  AnalysisWindowModel window;
  test::fillFullWindow(state, window);
  const std::string path = dir.file("結果.csv");
  EXPECT_EQ(subExport(path, window.vaSpread2, ui), ExportOutcome::Written);
  // The byte comparison pins the encoding and line ends, while the decoded lines below show which
  // field differs.
  test::expectGolden("result.csv", readFileBytes(path));
  EXPECT_EQ(writtenLines(path),
            (std::vector<std::string>{"開催場所,前走距離,総件数,勝率,単回収率,単配当合計",
                                      "\"東京\",1200,10,20.0,85.5,855.0", "\"中山\",1400,5,40.0,120.0,600.0"}));
  EXPECT_EQ(ui.progressLabels, std::vector<std::string>{path + "に出力中です"});
  EXPECT_FALSE(ui.progressVisible) << "the progress window is closed";
}

TEST_F(CsvExportTest, CancellingKeepsTheLinesWrittenSoFar) {
  Grid g;
  g.setColumnCount(1);
  g.setTitle(1, "n");
  g.setRowCount(5);
  for (long r = 1; r <= 5; ++r) g.setInteger(1, r, r);
  // Three checks pass, which matches the three lines expected in the file: the title line and rows
  // 1 and 2.
  ui.cancelAfterChecks = 3;
  const std::string path = dir.file("途中.csv");
  EXPECT_EQ(subExport(path, g, ui), ExportOutcome::Cancelled);
  EXPECT_EQ(readFileBytes(path), "n\r\n1\r\n2\r\n");
  EXPECT_FALSE(ui.progressVisible);
}

TEST_F(CsvExportTest, AnUnwritableFileIsLoggedUnderSubExport) {
  Grid g;
  // The folder ない is not created, so the file cannot be opened for writing.
  const std::string path = dir.file("ない/フォルダ.csv");
  EXPECT_EQ(subExport(path, g, ui), ExportOutcome::Failed);
  EXPECT_EQ(test::loggedErrors(), std::vector<std::string>{"subExport|ファイルに書き込めません (" + path + ")"});
  EXPECT_FALSE(ui.progressVisible);
}

TEST_F(CsvExportTest, SaveCommandsAskForAFileAndWriteTheRightGrid) {
  AnalysisWindowModel window;
  window.vaSpread2.setColumnCount(1);
  window.vaSpread2.setTitle(1, "総件数");
  window.vaSpread4.setColumnCount(1);
  window.vaSpread4.setTitle(1, "開催日");
  window.vaSpread1.setColumnCount(1);
  window.vaSpread1.setTitle(1, "騎手名");

  ui.fileAnswers = {std::nullopt};
  exportResultCsv(window, ui);
  EXPECT_TRUE(ui.progressLabels.empty()) << "cancelled: nothing written";

  const std::string result = dir.file("r.csv"), list = dir.file("l.csv"), layout = dir.file("y.csv");
  // The answers are used up in call order, one for each command. The grids have titles but no
  // rows, so each file is a single title line that tells which grid was written.
  ui.fileAnswers = {result, list, layout};
  exportResultCsv(window, ui);
  exportListCsv(window, ui);
  // With another layout name set, the list command takes vaSpread1 instead of vaSpread4.
  window.lblIchiran = "騎手一覧";
  exportListCsv(window, ui);
  EXPECT_EQ(readFileBytes(result), utf8ToCp932("総件数\r\n"));
  EXPECT_EQ(readFileBytes(list), utf8ToCp932("開催日\r\n")) << "the default layout shows the runner list";
  EXPECT_EQ(readFileBytes(layout), utf8ToCp932("騎手名\r\n"));
}

TEST_F(CsvExportTest, AFileChosenInTheDialogThatCannotBeWrittenIsNamedInAMessage) {
  AnalysisWindowModel window;
  window.vaSpread2.setColumnCount(1);
  window.vaSpread2.setTitle(1, "総件数");
  const std::string path = dir.file("ない/結果.csv");
  ui.fileAnswers = {path};
  exportResultCsv(window, ui);
  EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{path + kCsvNotWritten});
  EXPECT_FALSE(ui.progressVisible);
}

}  // namespace
}  // namespace kv::analyzer
