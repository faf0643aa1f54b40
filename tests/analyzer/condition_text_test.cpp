// The condition text: what the writer emits, what the reader restores, and
// the round trip through every reading mode.

#include <gtest/gtest.h>

#include <algorithm>

#include "analyzer/core/files/condition_text.h"
#include "analyzer/core/model/condition_display_model.h"
#include "analyzer/core/model/condition_viewer_model.h"
#include "common/errors.h"
#include "common/ui/scripted_ui.h"
#include "tests/analyzer/files_test_support.h"
#include "tests/support/app_folder.h"
#include "tests/support/temp_dir.h"

namespace kv::analyzer {
namespace {

using test::addCondition;
using test::fillFullWindow;
using test::prepareConditionGrid;

// Checks the condition text in both directions: what subJoukenSave and joukenLines write from a
// window, and what subJoukenLoad restores from it. Most reader tests save the fixture's window as
// text or spell the text out, load it into a fresh window, then compare cells or write it again
// and compare the texts. A text starts with MODE, goes on with one J line for each condition and
// ends with K lines for results, comment, favorite and author. Problems in single lines go to the
// shared error logger, which SetUp resets, while failed saves throw to the caller.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// Conditions follow MODE in grid order. The K lines are not in numeric order: the widths in K008
// stand between the titles in K003 and the K004 rows. The six titles match the six widths and the
// six values of each row.
const std::vector<std::string> kFullWindowLines = {
    "MODE, 2,軸馬お気に入り,1",
    "J000,0,1,1",
    "JA012,420,460",
    "JKAK,D番組データ.距離 IN (1200,1400)",
    "JH001,2,1,100",
    "J003,1,10",
    "JA003,1,10",
    "K000,15,3,2,1,9,20.0,33.3,40.0,98.5,87.1,1477,1306",
    "K002,開催場所,前走距離,,,,,,,,,,,,,,,,,,",
    "K003,開催場所,前走距離,総件数,勝率,単回収率,単配当合計",
    "K008,8,10,6.5,6,8,0",
    "K004,東京,1200,10,20.0,85.5,855.0",
    "K004,中山,1400,5,40.0,120.0,600.0",
    "K005,東京と中山の比較",
    "K006,お気に入りA,1,0,>,2",
    "K007,作者",
};

class ConditionTextTest : public ::testing::Test {
 protected:
  // The logger outlives a test, so without the reset an earlier test's entries would break the
  // checks for an empty log. The current user differs from the authors used below, which makes a
  // fallback to it recognisable.
  void SetUp() override {
    errorLogger().reset();
    errorLogger().LogFileName = dir.file("KV.log");
    state.catalog = test::filesTestCatalog();
    state.strUser = "いまのユーザー";
    prepareConditionGrid(window);
  }

  // The starting text would show up in a comparison if Text mode appended to its target instead of
  // replacing it.
  std::string textOf(AnalysisWindowModel& w) {
    std::string text = "not cleared";
    subJoukenSave(state, w, text, JoukenSaveMode::Text, false, ui);
    return text;
  }

  kv::test::TempDir dir;
  AnalyzerState state;
  AnalysisWindowModel window;
  ScriptedUi ui;
};

// ---- Writer -------------------------------------------------------------

TEST_F(ConditionTextTest, EmptyWindowWritesTheAlwaysWrittenLinesOnly) {
  // Even without content these eight lines are written, in this order. The number after MODE
  // carries a leading space, which the reader accepts. No K010 line appears, since that one is
  // added only for a comment with line breaks.
  EXPECT_EQ(textOf(window), joined({"MODE, 0,,0", "K000,", "K002,", "K003,", "K008,", "K005,", "K006,,0,0,,",
                                    "K007,"}));
}

TEST_F(ConditionTextTest, FullWindowGivesEveryLineInOrder) {
  fillFullWindow(state, window);
  EXPECT_EQ(textOf(window), joined(kFullWindowLines));
  // funJoukenText is a second way to the same text and must not drift from subJoukenSave.
  EXPECT_EQ(funJoukenText(state, window), joined(kFullWindowLines));
  EXPECT_TRUE(ui.messages.empty());
}

// After the J comes a letter for the target and a three-digit catalog index. Target 0 has no
// letter, odd targets 1 to 9 use A to E, and even targets 2 to 10 use H to L. So 距離, index 1, with
// target 6 becomes JJ001.
TEST_F(ConditionTextTest, ConditionLineCarriesPrefixIndexAndTheWholeValue) {
  struct Case {
    const char* name;
    int target;
    const char* value;
    const char* line;
  } cases[] = {
      {"馬体重", 1, "1,3", "JA012,1,3"},  {"開催場所", 0, "1,0,0", "J000,1,0,0"}, {"距離", 2, "0,0,", "JH001,0,0,"},
      {"距離", 3, "1,2", "JB001,1,2"},     {"距離", 4, "1,1,5", "JI001,1,1,5"},   {"距離", 5, "1,2", "JC001,1,2"},
      {"距離", 6, "1,1,5", "JJ001,1,1,5"}, {"距離", 7, "1,2", "JD001,1,2"},       {"距離", 8, "1,1,5", "JK001,1,1,5"},
      {"距離", 9, "1,2", "JE001,1,2"},     {"距離", 10, "1,1,5", "JL001,1,1,5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    AnalysisWindowModel w;
    prepareConditionGrid(w);
    addCondition(w, state.catalog, c.name, c.target, c.value, "");
    EXPECT_EQ(joukenLines(state, w)[1], c.line);
  }
}

TEST_F(ConditionTextTest, ListLinesDropLeadingEmptyValuesOnly) {
  window.txtKomoku[1] = "A";
  // The empty first value is dropped and the rest move one place left, so twelve values become
  // eleven. Once a value has been written, later empty ones keep their commas. The position of the
  // first value is therefore lost in the text.
  window.lblKekka = {"", "a", "", "b", "", "", "", "", "", "", "", ""};
  const auto lines = joukenLines(state, window);
  EXPECT_EQ(lines[1], "K000,a,,b,,,,,,,,");
  EXPECT_EQ(lines[2], "K002,A,,,,,,,,,,,,,,,,,,");
}

TEST_F(ConditionTextTest, MaskedRowsAreLeftOutAndWarnedAboutOnce) {
  addCondition(window, state.catalog, "距離", 0, "1000,1200", "1000～1200", true);
  addCondition(window, state.catalog, "開催場所", 0, "1,0,0", "札幌");
  addCondition(window, state.catalog, "馬名", 0, "A,0", "A", true);
  std::string text;
  subJoukenSave(state, window, text, JoukenSaveMode::Text, true, ui);
  // Everything before K000 is the MODE line and the conditions, so this shows that rows 1 and 3
  // are missing and row 2 is kept.
  EXPECT_EQ(text.substr(0, text.find("K000")), "MODE, 0,,0\r\nJ000,1,0,0\r\n");
  // Two masked rows still give a single message.
  ASSERT_EQ(ui.messages.size(), 1u);
  EXPECT_EQ(ui.messages[0].text, "【警告】マスクされた項目はお気に入りに保存されません。");
  EXPECT_TRUE(ui.messages[0].systemModal);

  subJoukenSave(state, window, text, JoukenSaveMode::Text, false, ui);
  EXPECT_EQ(ui.messages.size(), 1u) << "no warning without the warn flag";
}

TEST_F(ConditionTextTest, UnknownConditionNameGoesToTheCallerAndLeavesTheFileAlone) {
  const std::string path = dir.file("keep.kvb");
  // The old content proves the order of steps: the condition lines must be built before the file
  // is opened for writing, or a failed save would destroy the existing file.
  writeFileBytes(path, "old");
  addCondition(window, state.catalog, "距離", 0, "1,2", "");
  window.vaSpread3.setText(cond::kColName, 1, "消えた項目");
  std::string target = path;
  try {
    subJoukenSave(state, window, target, JoukenSaveMode::File, false, ui);
    FAIL() << "no error";
  } catch (const KvError& e) {
    EXPECT_EQ(e.number(), err::kInvalidCall);
    EXPECT_STREQ(e.what(), "条件名がカタログにありません: 消えた項目");
  }
  EXPECT_EQ(readFileBytes(path), "old");
}

TEST_F(ConditionTextTest, AnUnwritableFileGoesToTheCaller) {
  std::string path = dir.file("ない/a.kvb");
  // The changed flag may be cleared only after a successful write. The folder in the path does not
  // exist, so the write fails and the flag has to stay set.
  window.SaveFlgSet(true);
  try {
    subJoukenSave(state, window, path, JoukenSaveMode::File, false, ui);
    FAIL() << "no error";
  } catch (const FileError& e) {
    EXPECT_EQ(e.path(), path);
  }
  EXPECT_TRUE(window.unsavedChanges()) << "still unsaved";
}

TEST_F(ConditionTextTest, OpenFileModeAppendsLinesAndClearsTarget) {
  std::vector<std::string> exportLines = {"T000,名前"};
  std::string target = "x";
  subJoukenSave(state, window, target, JoukenSaveMode::OpenFile, false, ui, &exportLines);
  EXPECT_EQ(target, "");
  // The line already in the vector stays first, and the eight lines of an empty window follow it
  // at indexes 1 to 8.
  ASSERT_EQ(exportLines.size(), 9u);
  EXPECT_EQ(exportLines[1], "MODE, 0,,0");
  EXPECT_EQ(exportLines[8], "K007,");
}

TEST_F(ConditionTextTest, FileModeWritesCp932WithCrLfAndClearsTheChangedFlag) {
  fillFullWindow(state, window);
  window.SaveFlgSet(true);
  std::string path = dir.file("a.kvb");
  subJoukenSave(state, window, path, JoukenSaveMode::File, false, ui);
  EXPECT_FALSE(window.unsavedChanges());
  EXPECT_EQ(readFileBytes(path), utf8ToCp932(joined(kFullWindowLines)));
}

// ---- Reader -------------------------------------------------------------

TEST_F(ConditionTextTest, ReadsEveryElementBack) {
  fillFullWindow(state, window);
  const std::string text = textOf(window);

  // A fresh window makes sure that what is found below came from the text and was not there
  // before.
  AnalysisWindowModel back;
  EXPECT_EQ(subJoukenLoad(state, back, text, JoukenLoadMode::Text), 0);
  EXPECT_EQ(back.analysisKind(), AnalysisKind::PairPartnerFlow);
  EXPECT_EQ(back.optSyurui(), 2);
  EXPECT_EQ(back.lblJiku, "軸馬のお気に入り");
  EXPECT_EQ(back.txtJiku, "軸馬お気に入り");
  EXPECT_TRUE(back.chkJikuGroup);

  const Grid& g = back.vaSpread3;
  // The text has no line for the input row; the reader adds it after the last condition.
  ASSERT_EQ(g.rowCount(), 7) << "six unmasked rows and the input row";
  EXPECT_EQ(g.text(cond::kColGroup, 1), "レース条件");
  EXPECT_EQ(g.text(cond::kColName, 1), "開催場所");
  EXPECT_EQ(g.text(cond::kColTarget, 1), "今走");
  // Display texts are not stored. The reader builds this one from the value "0,1,1" and the
  // catalog's entries for the item.
  EXPECT_EQ(g.text(cond::kColDisplay, 1), "東京,中山");
  EXPECT_EQ(g.text(cond::kColValue, 1), "0,1,1");
  EXPECT_EQ(g.cellKind(cond::kColDisplay, 1), CellKind::StaticText);
  EXPECT_EQ(g.cellKind(cond::kColValue, 1), CellKind::StaticText);
  EXPECT_EQ(g.text(cond::kColTarget, 2), "前走");
  EXPECT_EQ(g.text(cond::kColTargetIndex, 2), "1");
  // An extended condition has no catalog item, so its group is empty and its target index 0. Its
  // text serves as both value and display.
  EXPECT_EQ(g.text(cond::kColName, 3), "【拡張】");
  EXPECT_EQ(g.text(cond::kColValue, 3), "D番組データ.距離 IN (1200,1400)");
  EXPECT_EQ(g.text(cond::kColDisplay, 3), "D番組データ.距離 IN (1200,1400)");
  EXPECT_EQ(g.text(cond::kColGroup, 3), "");
  EXPECT_EQ(g.text(cond::kColTargetIndex, 3), "0");
  EXPECT_EQ(g.text(cond::kColDisplay, 4), "今走　＞　前走　+100");
  EXPECT_EQ(g.text(cond::kColTarget, 4), "前走と比較");
  for (long c = 1; c <= cond::kColumnCount; ++c) EXPECT_TRUE(g.isEmpty(c, 7)) << "input row column " << c;

  EXPECT_EQ(back.lblKekka[11], "1306");
  EXPECT_EQ(back.txtKomoku[0], "開催場所");
  EXPECT_EQ(back.txtKomoku[1], "前走距離");
  const Grid& r = back.vaSpread2;
  ASSERT_EQ(r.columnCount(), 6);
  ASSERT_EQ(r.rowCount(), 2);
  EXPECT_EQ(r.title(6), "単配当合計");
  EXPECT_EQ(r.columnWidth(3), 6.5);
  // Width 0 hides the column, but its titles and values are still read and written.
  EXPECT_EQ(r.columnWidth(6), 0);
  // The kind of a result cell follows its text: "1200" has no decimal point and becomes Integer,
  // "20.0" becomes Decimal with one place.
  EXPECT_EQ(r.cellKind(2, 1), CellKind::Integer);
  EXPECT_EQ(r.cellKind(4, 1), CellKind::Decimal);
  EXPECT_EQ(r.format(4, 1).decimalPlaces, 1);
  EXPECT_EQ(r.cellKind(1, 1), CellKind::Edit) << "a text keeps the cell's kind";
  EXPECT_EQ(r.text(5, 2), "120.0");
  EXPECT_EQ(back.txtComment, "東京と中山の比較");
  EXPECT_EQ(back.txtFavorite, "お気に入りA");
  EXPECT_TRUE(back.chkFavorite);
  EXPECT_FALSE(back.chkFavoGroup);
  EXPECT_EQ(back.cboHaving[0], ">");
  EXPECT_EQ(back.cboHaving[1], "2");
  EXPECT_EQ(back.txtUser, "作者");

  // This also catches losses in fields that have no check of their own above.
  EXPECT_EQ(textOf(back), text) << "written again, the text is the same";
  EXPECT_TRUE(test::loggedErrors().empty());
}

TEST_F(ConditionTextTest, FileModeRoundTrip) {
  fillFullWindow(state, window);
  std::string path = dir.file("全部.kvb");
  subJoukenSave(state, window, path, JoukenSaveMode::File, false, ui);
  AnalysisWindowModel back;
  EXPECT_EQ(subJoukenLoad(state, back, path, JoukenLoadMode::File), 0);
  // Comparing both windows as text covers the conversion to code page 932 and back without
  // repeating the checks of single cells.
  EXPECT_EQ(textOf(back), textOf(window));
}

TEST_F(ConditionTextTest, ModeTwoDropsLateInformationOnThisRunAndComparisons) {
  addCondition(window, state.catalog, "直前オッズ", 0, "1,10", "1～10");
  addCondition(window, state.catalog, "直前オッズ", 1, "1,10", "1～10");
  addCondition(window, state.catalog, "直前オッズ", 2, "0,0,", "今走　＝　前走　 ");
  addCondition(window, state.catalog, "距離", 0, "1000,1200", "1000～1200");
  const std::string text = textOf(window);

  AnalysisWindowModel back;
  // The result tells whether something was left out, not how much: two rows are dropped here,
  // those with target 0 and target 2, and it is still 1.
  EXPECT_EQ(subJoukenLoad(state, back, text, JoukenLoadMode::TextWithoutLateInfo), 1);
  // 直前オッズ with target 1, an earlier run, stays along with 距離 and the input row.
  ASSERT_EQ(back.vaSpread3.rowCount(), 3);
  EXPECT_EQ(back.vaSpread3.text(cond::kColName, 1), "直前オッズ");
  EXPECT_EQ(back.vaSpread3.text(cond::kColTarget, 1), "前走");
  EXPECT_EQ(back.vaSpread3.text(cond::kColName, 2), "距離");

  AnalysisWindowModel all;
  EXPECT_EQ(subJoukenLoad(state, all, text, JoukenLoadMode::Text), 0);
  EXPECT_EQ(all.vaSpread3.rowCount(), 5);
}

TEST_F(ConditionTextTest, ModeThreeReadsConditionsOnly) {
  fillFullWindow(state, window);
  const std::string text = textOf(window);
  AnalysisWindowModel back;
  // The old values are set so that a field overwritten or emptied in this mode is noticed.
  back.lblKekka[0] = "keep";
  back.txtComment = "keep";
  back.vaSpread2.setColumnCount(1);
  back.vaSpread2.setRowCount(1);
  back.vaSpread2.setText(1, 1, "keep");
  EXPECT_EQ(subJoukenLoad(state, back, text, JoukenLoadMode::ConditionsOnly), 0);
  EXPECT_EQ(back.vaSpread3.rowCount(), 7);
  EXPECT_EQ(back.lblKekka[0], "keep");
  EXPECT_EQ(back.txtComment, "keep");
  EXPECT_EQ(back.vaSpread2.text(1, 1), "keep");
  // K007 is not taken over in this mode, yet the author does not stay blank: the current user is
  // filled in.
  EXPECT_EQ(back.txtUser, "いまのユーザー");
}

TEST_F(ConditionTextTest, ReadingEmptiesTheConditionsFirstMaskFlagIncluded) {
  // The masked row is the first one on purpose. If the reader reused its cells without emptying
  // them, the new first condition would count as masked and be left out of the next save.
  addCondition(window, state.catalog, "距離", 0, "1000,1200", "1000～1200", true);
  addCondition(window, state.catalog, "距離", 0, "1400,1600", "1400～1600");
  subJoukenLoad(state, window, "MODE, 0,,0\r\nJ001,2000,2400\r\n", JoukenLoadMode::Text);
  ASSERT_EQ(window.vaSpread3.rowCount(), 2);
  EXPECT_EQ(window.vaSpread3.text(cond::kColMask, 1), "") << "the new first row is not masked";
  EXPECT_EQ(window.vaSpread3.text(cond::kColValue, 1), "2000,2400");
}

TEST_F(ConditionTextTest, ValuesCommentsAndAuthorsWithCommasSurvive) {
  addCondition(window, state.catalog, "馬名", 0, "A+B,0", "A+B");
  addCondition(window, state.catalog, cond::kExtendedName, 0, "x IN (1,2,3)", "x IN (1,2,3)");
  window.txtComment = "逃げ馬,良馬場のみ,";
  window.txtUser = "山田,太郎";
  const std::string text = textOf(window);
  // Comment and author are written without quoting, so the reader must take everything after the
  // first comma as one text, including a trailing comma.
  EXPECT_NE(text.find("\r\nK005,逃げ馬,良馬場のみ,\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\r\nK007,山田,太郎\r\n"), std::string::npos) << text;
  AnalysisWindowModel back;
  subJoukenLoad(state, back, text, JoukenLoadMode::Text);
  EXPECT_EQ(back.vaSpread3.text(cond::kColValue, 1), "A+B,0");
  EXPECT_EQ(back.vaSpread3.text(cond::kColValue, 2), "x IN (1,2,3)");
  EXPECT_EQ(back.txtComment, "逃げ馬,良馬場のみ,");
  EXPECT_EQ(back.txtUser, "山田,太郎");
}

// Comments a user may type or paste, each of which must come back as it was.
const std::vector<std::string> kHostileComments = {
    "逃げ馬,良馬場のみ",
    "一行目\r\n二行目",
    "一行目\n二行目\n",
    "古いMacの改行\r三行目",
    "メモ\r\nT000,ghost",
    "\nK003,偽の見出し\r\nK004,1,2,3",
    "全角，読点，だけ",
    "100%0Aは改行ではない%",
    std::string(255, 'x'),
    "先頭" + std::string(250, 'y') + "\r\n末尾",
};

TEST_F(ConditionTextTest, CommentsWithLineBreaksComeBackAsTheyWereAndStartNoLine) {
  addCondition(window, state.catalog, "距離", 0, "1000,1200", "1000～1200");
  window.txtUser = "作者";
  AnalysisWindowModel plain;
  prepareConditionGrid(plain);
  addCondition(plain, state.catalog, "距離", 0, "1000,1200", "1000～1200");
  // The window without a comment gives the number of lines that a text has when the comment adds
  // none.
  const std::string plainText = textOf(plain);
  for (const std::string& comment : kHostileComments) {
    SCOPED_TRACE(comment);
    window.txtComment = comment;
    const std::string text = textOf(window);
    // Only the comment lines differ from a text without a comment: one line
    // without line breaks, two with them, and every line break is a CR LF.
    const std::vector<std::string> lines = kv::test::linesOf(text, "\r\n");
    const bool breaks = comment.find_first_of("\r\n") != std::string::npos;
    // A comment with line breaks costs one more line, its escaped K010 copy; other comments fit
    // into K005 alone.
    EXPECT_EQ(lines.size(), kv::test::linesOf(plainText, "\r\n").size() + (breaks ? 1 : 0));
    for (const std::string& line : lines) {
      EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
      // One of the comments contains "T000,ghost" after a line break. Written raw, it would become
      // a line of its own with a tag.
      EXPECT_NE(line.rfind("T000", 0), 0u) << line;
    }
    AnalysisWindowModel back;
    subJoukenLoad(state, back, text, JoukenLoadMode::Text);
    EXPECT_EQ(back.txtComment, comment);
    // The count of two is the one condition plus the input row.
    EXPECT_EQ(back.vaSpread3.rowCount(), 2) << "no condition line came out of the comment";
    EXPECT_EQ(back.vaSpread2.rowCount(), 0) << "no result row came out of the comment";
    EXPECT_EQ(textOf(back), text);
  }
  EXPECT_TRUE(test::loggedErrors().empty());
}

TEST_F(ConditionTextTest, ACommentWithLineBreaksKeepsItsFirstLineInK005) {
  window.txtComment = "100%\r\n二行目";
  const std::vector<std::string> lines = kv::test::linesOf(textOf(window), "\r\n");
  const auto k005 = std::find(lines.begin(), lines.end(), "K005,100%");
  ASSERT_NE(k005, lines.end());
  // K010 holds the whole comment, not just the rest after the first line. CR and LF become %0D and
  // %0A, and the percent sign itself becomes %25, because otherwise a typed "%0A" would come back
  // as a line break. K006 and K007 follow, so the position after K005 exists.
  EXPECT_EQ(*(k005 + 1), "K010,100%25%0D%0A二行目");
  // The override of a favorite's column replaces the escaped comment too.
  AnalysisWindowModel back;
  // The override has to win over both lines, although K010 is read after K005.
  subJoukenLoad(state, back, joined(lines), JoukenLoadMode::Text, "列のコメント");
  EXPECT_EQ(back.txtComment, "列のコメント");
}

TEST_F(ConditionTextTest, TextsWithoutK010ReadAsBefore) {
  // What earlier versions wrote: K005 alone, whose text is taken as it stands.
  const struct {
    // Percent sequences are decoded in K010 only, so "100%0Aと%25" in K005 stays as typed. A tag
    // without a comma gives an empty comment.
    const char* line;
    const char* comment;
  } cases[] = {{"K005,メモ", "メモ"}, {"K005,100%0Aと%25", "100%0Aと%25"}, {"K005,", ""}, {"K005", ""}};
  for (const auto& c : cases) {
    AnalysisWindowModel back;
    subJoukenLoad(state, back, std::string("MODE, 0,,0\r\n") + c.line + "\r\nK007,作者\r\n", JoukenLoadMode::Text);
    EXPECT_EQ(back.txtComment, c.comment) << c.line;
  }
}

TEST_F(ConditionTextTest, HiddenSumsAreReadBackAsWrittenNotRounded) {
  const std::string text =
      "MODE, 0,,0\r\nK003,総件数,勝率,単配当合計,複配当合計,均等購入額\r\nK008,6,6,0,0,0\r\n"
      "K004,7,28.6,800,900,1.52549994\r\n";
  AnalysisWindowModel back;
  subJoukenLoad(state, back, text, JoukenLoadMode::Text);
  const Grid& r = back.vaSpread2;
  EXPECT_EQ(r.text(2, 1), "28.6");
  // This column has width 0. Rounding its value to the places a visible cell shows would change
  // the sum with each save and load.
  EXPECT_EQ(r.text(5, 1), "1.52549994");
  EXPECT_EQ(r.number(5, 1), 1.52549994);
  EXPECT_NE(textOf(back).find("K004,7,28.6,800,900,1.52549994\r\n"), std::string::npos);
}

TEST_F(ConditionTextTest, DataRowsStopAtAnEmptyValueAndLoseLeadingEmptyValues) {
  Grid& r = window.vaSpread2;
  r.setColumnCount(3);
  for (long c = 1; c <= 3; ++c) r.setTitle(c, "c" + std::to_string(c));
  r.setRowCount(3);
  r.setText(1, 1, "a"), r.setText(2, 1, "b"), r.setText(3, 1, "c");
  // Column 2 is left unset, so the line reads a,,c and the reader stops at the gap; "c" is not
  // restored.
  r.setText(1, 2, "a"), r.setText(3, 2, "c");
  // Here column 1 is unset. The writer drops the leading empty value, and "b" and "c" come back in
  // columns 1 and 2.
  r.setText(2, 3, "b"), r.setText(3, 3, "c");
  AnalysisWindowModel back;
  subJoukenLoad(state, back, textOf(window), JoukenLoadMode::Text);
  const Grid& b = back.vaSpread2;
  ASSERT_EQ(b.rowCount(), 3);
  EXPECT_EQ(b.text(1, 1) + b.text(2, 1) + b.text(3, 1), "abc");
  EXPECT_EQ(b.text(1, 2) + "|" + b.text(2, 2) + "|" + b.text(3, 2), "a||") << "stops before the empty value";
  EXPECT_EQ(b.text(1, 3) + "|" + b.text(2, 3) + "|" + b.text(3, 3), "b|c|") << "moved one column left";
}

TEST_F(ConditionTextTest, KeySlotsAreReadUntilTheFirstEmptyField) {
  window.txtKomoku[1] = "A";
  AnalysisWindowModel back;
  // Old texts in the target window show which slots the reader touches. It fills slot 0 with "A",
  // meets an empty field and stops, so a window that is not emptied beforehand keeps its later
  // keys.
  back.txtKomoku[1] = "old 1";
  back.txtKomoku[2] = "old 2";
  subJoukenLoad(state, back, textOf(window), JoukenLoadMode::Text);
  EXPECT_EQ(back.txtKomoku[0], "A") << "「」,「A」 is written as K002,A";
  EXPECT_EQ(back.txtKomoku[1], "old 1") << "slots after the last one written keep their text";
  EXPECT_EQ(back.txtKomoku[2], "old 2");
}

// The count is (last untitled column - 1) / 2, rounded half to even. Columns 2, 4, 6 and 8 give
// 0.5, 1.5, 2.5 and 3.5, hence 0, 2, 2 and 4. Rounding halves up would give 1, 2, 3 and 4, so the
// first and third cases tell the two apart.
TEST_F(ConditionTextTest, PairBetTitlesGiveTheKeyColumnCountRoundedHalfToEven) {
  struct Case {
    const char* titles;
    int keys;
  } cases[] = {
      {"K003,キー1,,総件数", 0},            // last untitled column 2: 0.5 rounds to the even 0
      {"K003,キー1,,x,,総件数", 2},         // column 4 = 2k+2 for k = 1: 1.5 -> 2
      {"K003,a,,b,,x,,総件数", 2},          // column 6 = 2k+2 for k = 2: 2.5 -> 2
      {"K003,a,,b,,c,,x,,総件数", 4},       // column 8 = 2k+2 for k = 3: 3.5 -> 4
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.titles);
    AnalysisWindowModel back;
    subJoukenLoad(state, back, std::string("MODE, 1,,0\r\n") + c.titles + "\r\n", JoukenLoadMode::Text);
    EXPECT_EQ(back.keyColumnCount, c.keys);
    // The grid's tag carries the same count as text, with a leading space.
    EXPECT_EQ(back.vaSpread2.tag(), " " + std::to_string(c.keys));
    EXPECT_EQ(back.vaSpread2.columnWidth(2), 0) << "untitled columns are hidden";
  }
}

TEST_F(ConditionTextTest, ResultCellsGetKindsAndThresholdColours) {
  state.colors = {};  // thresholds 回収率 100, 勝率 20, 連対率 50, 複勝率 80
  const std::string text =
      "MODE, 0,,0\r\nK003,総件数,勝率,連対率,複勝率,単回収率,最低勝率,メモ\r\n"
      "K004,12,20.5,50.0,85,100.1,3.2,x\r\nK004,1,20,49.9,80,100,0.0,y\r\n";
  AnalysisWindowModel back;
  subJoukenLoad(state, back, text, JoukenLoadMode::Text);
  const Grid& r = back.vaSpread2;
  const ColorSettings& k = state.colors;
  EXPECT_EQ(r.cellKind(1, 1), CellKind::Integer);
  // "85" has no decimal point, so the cell is Integer even though its column holds a rate and its
  // colour comes from a rate threshold.
  EXPECT_EQ(r.cellKind(4, 1), CellKind::Integer);
  EXPECT_EQ(r.cellKind(2, 1), CellKind::Decimal);
  // A colour needs a value strictly above the threshold: 20.5 is above 20 and coloured, while the
  // 20 in the second row is not.
  EXPECT_EQ(r.backColor(2, 1), k.勝率色);
  EXPECT_EQ(r.backColor(3, 1), std::nullopt) << "50.0 is not above 50";
  EXPECT_EQ(r.backColor(4, 1), k.複勝率色) << "複勝率 replaces the 勝率 colour";
  EXPECT_EQ(r.backColor(5, 1), k.回収率色);
  // The title contains 勝率, so the threshold of 20 applies, but 3.2 stays below it.
  EXPECT_EQ(r.backColor(6, 1), std::nullopt);
  EXPECT_EQ(r.text(7, 1), "x");
  EXPECT_EQ(r.backColor(4, 2), k.勝率色) << "80 is not above 複勝率値, but the title also contains 勝率";
  for (long c : {1, 2, 3, 5, 6, 7}) EXPECT_EQ(r.backColor(c, 2), std::nullopt) << "column " << c;
}

TEST_F(ConditionTextTest, WidthsComeFromTheStoreUnlessTheTextGivesThem) {
  state.dbMain = db::Connection::create(dir.file("store.mdb"));
  state.dbMain->Execute("CREATE TABLE 分析結果表示設定 (項目名 CHAR(50),表示順 LONG,サイズ SINGLE)");
  state.dbMain->Execute("INSERT INTO 分析結果表示設定 VALUES ('総件数',1,7.5)");
  state.dbMain->Execute("INSERT INTO 分析結果表示設定 VALUES ('騎手''名',2,11)");
  AnalysisWindowModel back;
  // Without a K008 line each title's width is looked up in the store table.
  subJoukenLoad(state, back, "K003,総件数,騎手'名,勝率\r\n", JoukenLoadMode::Text);
  EXPECT_EQ(back.vaSpread2.columnWidth(1), 7.5);
  EXPECT_EQ(back.vaSpread2.columnWidth(2), 11) << "an apostrophe in a title is data";
  // The table still says 7.5 for the first title; the 3 and 4 given in K008 take precedence.
  subJoukenLoad(state, back, "K003,総件数,勝率\r\nK008,3,4\r\n", JoukenLoadMode::Text);
  EXPECT_EQ(back.vaSpread2.columnWidth(1), 3);
  EXPECT_EQ(back.vaSpread2.columnWidth(2), 4);
  EXPECT_TRUE(test::loggedErrors().empty());
}

TEST_F(ConditionTextTest, AStoreWithoutTheWidthTableStillGivesTheTitles) {
  state.dbMain = db::Connection::create(dir.file("empty.mdb"));
  AnalysisWindowModel back;
  subJoukenLoad(state, back, "K003,総件数,勝率\r\n", JoukenLoadMode::Text);
  EXPECT_EQ(back.vaSpread2.columnCount(), 2);
  EXPECT_EQ(back.vaSpread2.title(2), "勝率");
  const auto errors = test::loggedErrors();
  // Two titles are read but the failed lookup is logged once, with the line that caused it, and
  // reading goes on with both titles in place.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("(条件テキスト 行 1: K003,総件数,勝率)"), std::string::npos) << errors[0];
}

TEST_F(ConditionTextTest, TextModesNeedCrLfAndLoseTheLastLineWithoutOne) {
  AnalysisWindowModel back;
  // In the text modes a line counts only when its CR LF is there, so the cut-off K007 is treated
  // as if it were missing.
  subJoukenLoad(state, back, "MODE, 0,,0\r\nK005,メモ\r\nK007,作者", JoukenLoadMode::Text);
  EXPECT_EQ(back.txtComment, "メモ");
  EXPECT_EQ(back.txtUser, "いまのユーザー") << "the unterminated K007 is not read";
}

TEST_F(ConditionTextTest, OverridesReplaceCommentAndAuthor) {
  const std::string text = "MODE, 0,,0\r\nK005,メモ\r\nK007,作者\r\n";
  AnalysisWindowModel back;
  // The last two arguments replace what K005 and K007 say, even though both lines hold text.
  subJoukenLoad(state, back, text, JoukenLoadMode::Text, "別のコメント", "別の作者");
  EXPECT_EQ(back.txtComment, "別のコメント");
  EXPECT_EQ(back.txtUser, "別の作者");
  // A single space counts as blank. Without overrides the author then falls back to the current
  // user.
  subJoukenLoad(state, back, "MODE, 0,,0\r\nK007, \r\n", JoukenLoadMode::Text);
  EXPECT_EQ(back.txtUser, "いまのユーザー") << "a blank author becomes the current user";
}

TEST_F(ConditionTextTest, UnknownTagsAndK001AreIgnored) {
  AnalysisWindowModel back;
  // The K005 after the ignored lines shows that reading continues past them.
  subJoukenLoad(state, back, "MODE, 0,,0\r\nK001,x\r\nX999,y\r\nK005,ok\r\n", JoukenLoadMode::Text);
  EXPECT_EQ(back.txtComment, "ok");
  EXPECT_TRUE(test::loggedErrors().empty());
}

TEST_F(ConditionTextTest, CatalogIndexOutsideTheCatalogSkipsTheRowAndLogsTheLine) {
  AnalysisWindowModel back;
  // The bad index comes before a valid condition, which must still land in row 1 without a gap.
  // The result 1 reports the omission.
  EXPECT_EQ(subJoukenLoad(state, back, "MODE, 0,,0\r\nJA099,1,2\r\nJ001,1000,1200\r\n", JoukenLoadMode::Text), 1);
  ASSERT_EQ(back.vaSpread3.rowCount(), 2);
  EXPECT_EQ(back.vaSpread3.text(cond::kColName, 1), "距離");
  // In the text modes the source is the function's name instead of a path, and the index is quoted
  // with its leading zero.
  EXPECT_EQ(test::loggedErrors(),
            std::vector<std::string>{"subJoukenLoad|カタログにない項目番号です: 099 (条件テキスト 行 2: JA099,1,2)"});
}

TEST_F(ConditionTextTest, AnalysisKindOutsideItsRangeIsLoggedAndReadAsSingleHorse) {
  AnalysisWindowModel back;
  // Starting from another kind proves that the out-of-range number sets SingleHorse instead of
  // leaving the window's kind unchanged.
  back.setAnalysisKind(AnalysisKind::PairAxisFlow);
  subJoukenLoad(state, back, "MODE, 7,x,1\r\n", JoukenLoadMode::Text);
  EXPECT_EQ(back.analysisKind(), AnalysisKind::SingleHorse);
  EXPECT_EQ(test::loggedErrors(),
            std::vector<std::string>{"subJoukenLoad|分析の種類が範囲外です:  7 (条件テキスト 行 1: MODE, 7,x,1)"});
}

TEST_F(ConditionTextTest, ViewerWindowKeepsItsSplitterAndShowsWholeNumbers) {
  ConditionViewerModel viewer;
  fillFullWindow(state, viewer);
  viewer.moveSplit(4000);
  std::string text;
  subJoukenSave(state, viewer, text, JoukenSaveMode::Text, false, ui);
  // The viewer adds K009 with its splitter position as the last line, after the author.
  EXPECT_NE(text.find("K007,作者\r\nK009, 4000\r\n"), std::string::npos);

  state.catalog.intFontSize = 11;
  ConditionViewerModel back;
  subJoukenLoad(state, back, text, JoukenLoadMode::Text);
  EXPECT_EQ(back.fontSize, 11);
  EXPECT_EQ(back.Sepa.top, 4000);
  EXPECT_EQ(back.cmdSplit.top, 4000);
  // The condition grid must end at the splitter, the result grid start right below it and reach
  // down to 500 above the bottom of the window. Moving the splitter alone would leave grids that
  // overlap or a gap between them.
  EXPECT_EQ(back.conditionGridBox.top + back.conditionGridBox.height, 4000);
  EXPECT_EQ(back.resultGridBox.top, 4000 + back.cmdSplit.height);
  EXPECT_EQ(back.resultGridBox.top + back.resultGridBox.height, back.windowHeight - 500);
  EXPECT_EQ(back.vaSpread2.format(4, 1).decimalPlaces, 0);
  // The text holds "20.0"; the viewer's format with no decimal places turns it into "20".
  EXPECT_EQ(back.vaSpread2.text(4, 1), "20");

  AnalysisWindowModel plain;
  subJoukenLoad(state, plain, text, JoukenLoadMode::Text);
  EXPECT_EQ(plain.vaSpread2.text(4, 1), "20.0") << "an analysis window ignores K009";
}

TEST_F(ConditionTextTest, SplitterTopPast32BitsIsAnOverflowNamingItsLine) {
  struct Case {
    const char* value;
    long top;         // the splitter top after reading "K009,<value>"
    bool refused;     // logged as an overflow of line 2
  };
  const Case cases[] = {
      {"2147483647", 2147483647, false}, {"-2147483648", -2147483648L, false}, {"2147483648", 4000, true},
      {"-2147483649", 4000, true},       {"1E+300", 4000, true},               {"4500.7", 4500, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The logger is not reset between the cases, so each one counts only the entries added by its
    // own load.
    const std::size_t before = errorLogger().entries().size();
    ConditionViewerModel viewer;
    // The first K009 line sets 4000. A refused second line must leave that value, which tells a
    // rejected number from one that was cut down or set to 0.
    subJoukenLoad(state, viewer, "K009, 4000\r\nK009," + std::string(c.value) + "\r\n", JoukenLoadMode::Text);
    EXPECT_EQ(viewer.Sepa.top, c.top);
    const auto& entries = errorLogger().entries();
    // The limits of a signed 32-bit number are accepted and the next number beyond each is
    // refused. 4500.7 is no overflow: its fraction is cut off and gives 4500.
    ASSERT_EQ(entries.size() - before, c.refused ? 1u : 0u);
    if (c.refused) {
      EXPECT_EQ(entries.back().error.number, err::kOverflow);
      EXPECT_NE(entries.back().error.description.find("(条件テキスト 行 2: K009,"), std::string::npos)
          << entries.back().error.description;
    }
  }
}

TEST_F(ConditionTextTest, DisplayWindowTakesConditionsOnly) {
  fillFullWindow(state, window);
  const std::string text = textOf(window);
  ConditionDisplayModel display;
  // The full text also holds result, comment and author lines. This window has to pass over them
  // without an error and keep the six conditions plus the input row.
  EXPECT_EQ(subJoukenLoad(state, display, text, JoukenLoadMode::Text), 0);
  EXPECT_EQ(display.vaSpread3.rowCount(), 7);
  EXPECT_TRUE(test::loggedErrors().empty());
}

}  // namespace
}  // namespace kv::analyzer
