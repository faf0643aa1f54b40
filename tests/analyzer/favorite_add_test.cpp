// Adding an analysis as a favorite: the command's checks (kind, masked rows,
// the 今走 date range, keys, no analysis), what a row holds afterwards,
// overwriting, and names with apostrophes.

#include <gtest/gtest.h>

#include "analyzer/core/conditions/condition_columns.h"
#include "analyzer/core/favorites/favorite_add.h"
#include "analyzer/core/favorites/favorite_open.h"
#include "analyzer/core/favorites/favorite_statistics.h"
#include "analyzer/core/files/condition_text.h"
#include "common/log/error_logger.h"
#include "tests/analyzer/favorite_test_support.h"

namespace kv::analyzer::favtest {
namespace {

// Runs the command that saves an analysis as a favorite and checks what it leaves behind. A
// typical test fills the fixture's window with conditions, analyses it if results are needed,
// queues the answers to the questions in ui and calls add(), which passes the fixture's state,
// window, values and ui to the command. The outcome, the messages in their order and the stored
// row, read back by SQL, are then compared. The conditions and any analysis must be in place
// before add(), because its checks look at the window as it stands.
class FavoriteAddTest : public FavoriteFixture {
 protected:
  FavoAddOutcome add(const FavoriteDialog& dialog) { return mnuFavoAdd(state, window, values, dialog, ui); }
};

// The pairs sit on the edges of each step: widths 2 and 10 both keep 10 statistics, 11 and 21 keep
// 21, and 22 upwards keeps 26. A grid of one column or none keeps nothing.
TEST(FavoriteStatisticsTest, GridWidthDecidesHowManyStatisticsAreKept) {
  const std::pair<long, int> cases[] = {{0, 0}, {1, 0}, {2, 10}, {10, 10}, {11, 21}, {21, 21}, {22, 26}, {29, 26}};
  for (const auto& [columns, kept] : cases) EXPECT_EQ(favoriteStatisticCount(columns), kept) << columns;
}

// A valid condition without an analysis would normally raise the "no analysis" question. The empty
// message list therefore shows that the kind is looked at before the other checks speak.
TEST_F(FavoriteAddTest, PairBetKindDoesNothing) {
  condition("距離", 0, "1600,2000");
  window.setAnalysisKind(AnalysisKind::PairBox);
  EXPECT_EQ(add(answeringDialog("A")), FavoAddOutcome::NotApplicable);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_EQ(count("お気に入り"), 0);
}

// One condition row, the answer given, and what the grid must hold afterwards. A display of "x"
// means that the command left the row's text alone.
struct DateCase {
  const char* name;
  int target;
  const char* value;
  MsgAnswer answer;
  bool asked;
  const char* storedValue;
  const char* display;
};

// The question needs target 0 and an upper bound that is not yet in year 9999. After Yes only the
// upper bound moves: 20240101,20241231 becomes 20240101,99991231, and 202401,202412 becomes
// 202401,999912. After No both value and display stay.
TEST_F(FavoriteAddTest, DateRangeOnThisRunOffersYear9999) {
  const DateCase cases[] = {
      {"開催日", 0, "20240101,20241231", MsgAnswer::Yes, true, "20240101,99991231", "20240101～99991231"},
      {"開催日", 0, "20240101,20241231", MsgAnswer::No, true, "20240101,20241231", "x"},
      {"年月", 0, "202401,202412", MsgAnswer::Yes, true, "202401,999912", "202401～999912"},
      {"開催日", 0, "20240101,99991231", MsgAnswer::Yes, false, "20240101,99991231", "x"},
      {"開催日", 1, "20240101,20241231", MsgAnswer::Yes, false, "20240101,20241231", "x"},
      {"開催日", 0, "20240101", MsgAnswer::Yes, false, "20240101", "x"},  // no upper end: open already
  };
  for (const DateCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.value);
    test::prepareConditionGrid(window);
    condition(c.name, c.target, c.value);
    ui.messages.clear();
    // Answers are used in the order of the questions, and the date question comes first. In the
    // cases where it is not asked, this answer goes to the "no analysis" question instead, so
    // those cases carry Yes.
    ui.msgAnswers = {c.answer};
    // Cancelling the dialog ends the command after the checks.
    ui.msgAnswers.push_back(MsgAnswer::Yes);  // "no analysis" question
    add(answeringDialog(""));
    const auto texts = ui.messageTexts();
    // Only the first message is compared, since the "no analysis" question may follow it.
    EXPECT_EQ(!texts.empty() && texts[0] == kDateRangeQuestion, c.asked);
    // The new range is written into the window's own grid and stays there although the dialog is
    // cancelled afterwards.
    EXPECT_EQ(window.vaSpread3.text(cond::kColValue, 1), c.storedValue);
    EXPECT_EQ(window.vaSpread3.text(cond::kColDisplay, 1), c.display);
  }
}

// The masked row stands between two usable ones. The row before it is still stored, while the date
// range after it would have raised a question had the scan gone on.
TEST_F(FavoriteAddTest, MaskedRowWarnsTwiceStopsTheDateScanAndIsNotStored) {
  condition("距離", 0, "1600,2000", "1600～2000");
  condition("馬番", 0, "1,0,0", "01", /*masked=*/true);
  condition("開催日", 0, "20240101,20241231", "20240101～20241231");  // after the masked row: not asked
  analyse();
  EXPECT_EQ(add(answeringDialog("マスク付き")), FavoAddOutcome::Stored);
  EXPECT_EQ(ui.messageTexts(), (std::vector<std::string>{kMaskedRowWarning, kMaskedRowWarning}));
  const std::string stored = value("select 条件 from お気に入り where 名称 = 'マスク付き'");
  EXPECT_NE(stored.find("J002,1600,2000"), std::string::npos) << stored;  // 距離 is catalog item 2
  EXPECT_EQ(stored.find("J003,"), std::string::npos) << stored;          // 馬番, item 3, masked
  // The WHERE text leaves out the masked row as well, so the stored conditions and the stored SQL
  // agree.
  EXPECT_EQ(value("select ＷＨＥＲＥ文 from お気に入り").find("馬番"), std::string::npos);
}

// The 30 columns make the grid look like a finished analysis, so the refusal comes from the key
// title in column 1 and not from missing results. The single message confirms that no other
// question was asked.
TEST_F(FavoriteAddTest, AnalysisWithKeysIsRefused) {
  condition("距離", 0, "1600,2000");
  window.vaSpread2.setColumnCount(30);
  window.vaSpread2.setTitle(1, "距離");
  EXPECT_EQ(add(answeringDialog("A")), FavoAddOutcome::Refused);
  EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{kKeysRefused});
  EXPECT_TRUE(ui.messages[0].systemModal);
  EXPECT_EQ(count("お気に入り"), 0);
}

// No ends the command before anything is written. Yes stores the conditions alone, so the
// statistic columns keep whatever the table gives a new row.
TEST_F(FavoriteAddTest, NoAnalysisAsksFirstAndStoresNoStatistics) {
  condition("距離", 0, "1600,2000");
  ui.msgAnswers = {MsgAnswer::No};
  EXPECT_EQ(add(answeringDialog("A")), FavoAddOutcome::Refused);
  EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{kNoAnalysisQuestion});
  EXPECT_EQ(count("お気に入り"), 0);

  ui.msgAnswers = {MsgAnswer::Yes};
  EXPECT_EQ(add(answeringDialog("A")), FavoAddOutcome::Stored);
  EXPECT_EQ(value("select 総件数 from お気に入り"), "0");   // the table's defaults
  EXPECT_EQ(value("select 勝率 from お気に入り"), "0");
  EXPECT_EQ(value("select 単平均配当 from お気に入り"), "");  // no default: Null
}

TEST_F(FavoriteAddTest, StoresTheWholeRowInTodaysNames) {
  condition("距離", 0, "1600,2000", "1600～2000");
  window.txtComment = "東京マイル";
  window.txtUser = "作者Ａ";
  // The window starts out marked as changed, so the check further down proves that storing cleared
  // the mark.
  window.SaveFlgSet(true);
  analyse();
  ASSERT_EQ(add(answeringDialog("マイル", "芝", false, 255)), FavoAddOutcome::Stored);
  EXPECT_EQ(window.Caption, "マイル");
  EXPECT_FALSE(window.unsavedChanges());
  EXPECT_EQ(values.intFavoMode, FavoMode::Add);
  // The figures follow from the analysed runners: 2 wins in 7 runs give 28.57, stored as 28.6, and
  // 7 runs in 2 races give an average field of 3.5. 表示 is 0 because the dialog answered false.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"グループ名", "芝"},    {"表示", "0"},          {"色", "255"},          {"コメント", "東京マイル"},
      {"作者名", "作者Ａ"},    {"総件数", "7"},        {"１着件数", "2"},      {"勝率", "28.6"},
      {"複回収率", "128.6"},   {"単平均配当", "400"},  {"レース件数", "2"},    {"平均頭数", "3.5"},
      {"最低勝率", "5.8"},     {"戻り均等最低単回収率", "26.6"}};
  for (const auto& [column, text] : expected)
    EXPECT_EQ(value("select " + column + " from お気に入り where 名称 = 'マイル'"), text) << column;
  // The stored SQL must name the table with the T prefix. The second check catches a text that
  // still carries the D name.
  const std::string where = value("select ＷＨＥＲＥ文 from お気に入り");
  EXPECT_NE(where.find("T番組データ.距離"), std::string::npos) << where;
  EXPECT_EQ(where.find("D番組データ"), std::string::npos) << where;
  EXPECT_NE(value("select 条件 from お気に入り").find("K004,"), std::string::npos);
  EXPECT_NE(value("select 登録日時 from お気に入り"), "");
}

// The two adds differ only in their group, so the group read back tells which one was kept. Yes
// replaces the row in place, and the count stays at 1.
TEST_F(FavoriteAddTest, OverwriteAsksAndNoKeepsTheRow) {
  condition("距離", 0, "1600,2000");
  analyse();
  ASSERT_EQ(add(answeringDialog("同名", "G1")), FavoAddOutcome::Stored);
  ui.msgAnswers = {MsgAnswer::No};
  EXPECT_EQ(add(answeringDialog("同名", "G2")), FavoAddOutcome::Declined);
  EXPECT_EQ(ui.messageTexts().back(), kOverwriteQuestion);
  EXPECT_EQ(value("select グループ名 from お気に入り"), "G1");
  ui.msgAnswers = {MsgAnswer::Yes};
  EXPECT_EQ(add(answeringDialog("同名", "G2")), FavoAddOutcome::Stored);
  EXPECT_EQ(value("select グループ名 from お気に入り"), "G2");
  EXPECT_EQ(count("お気に入り"), 1);
}

// An empty name from the dialog counts as cancelling, even when the analysis itself could be
// stored.
TEST_F(FavoriteAddTest, CancelledDialogStoresNothing) {
  condition("距離", 0, "1600,2000");
  analyse();
  EXPECT_EQ(add(answeringDialog("")), FavoAddOutcome::Cancelled);
  EXPECT_EQ(count("お気に入り"), 0);
}

// Names, groups and authors go through SQL both when written and when looked up, where an
// apostrophe has to be doubled. The second add checks the lookup: if the name were not found, a
// second row would appear.
TEST_F(FavoriteAddTest, ApostrophesInNameGroupAndAuthorAreStoredAndFound) {
  condition("距離", 0, "1600,2000");
  window.txtUser = "O'Neil";
  analyse();
  ASSERT_EQ(add(answeringDialog("Jockey's pick", "Owner's")), FavoAddOutcome::Stored);
  EXPECT_EQ(value("select 作者名 from お気に入り where グループ名 = 'Owner''s'"), "O'Neil");
  ui.msgAnswers = {MsgAnswer::Yes};
  EXPECT_EQ(add(answeringDialog("Jockey's pick", "Owner's")), FavoAddOutcome::Stored);  // found again
  EXPECT_EQ(count("お気に入り"), 1);

  // With kAllGroup in the place of the name, the group alone decides which favorites are opened.
  FavoriteDialogValues open{FavoMode::Open, kAllGroup, "Owner's"};
  const auto windows = subFavoOpen(state, open);
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0]->Caption, "Jockey's pick");
  EXPECT_EQ(windows[0]->txtUser, "O'Neil");
}

// The result tells the caller whether the window may close: false after a cancelled dialog, true
// once the favorite is stored. The second call uses a kind for which the menu command would do
// nothing.
TEST_F(FavoriteAddTest, ClosingPathKeepsTheWindowOpenUnlessStored) {
  condition("距離", 0, "1600,2000");
  analyse();
  EXPECT_FALSE(favoAddOnClose(state, window, values, answeringDialog(""), ui));
  window.setAnalysisKind(AnalysisKind::PairBox);  // the closing path does not look at the kind
  EXPECT_TRUE(favoAddOnClose(state, window, values, answeringDialog("閉じる時"), ui));
  EXPECT_EQ(count("お気に入り"), 1);
}

TEST_F(FavoriteAddTest, ASetWhoseWhereTextCannotBeBuiltIsNeitherAnalysedNorStored) {
  condition("距離", 0, "1600,2000");
  analyse();
  ASSERT_EQ(add(answeringDialog("マイル", "G1")), FavoAddOutcome::Stored);
  // Joins the columns of the row into one string, so a single comparison shows a change in any of
  // them, the time of writing included.
  const auto favorites = [&] {
    return value("select 名称 || '|' || 条件 || '|' || ＷＨＥＲＥ文 || '|' || グループ名 || '|' || 総件数 || '|' || "
                 "勝率 || '|' || 登録日時 from お気に入り");
  };
  const std::string before = favorites();
  // A reference, so the later comparison reads the live grid with its current size and would
  // notice added or removed rows too.
  const Grid& result = window.vaSpread2;
  const std::string resultsBefore = result.blockText({1, 0, result.columnCount(), result.rowCount()});

  // A link to a favorite that is not stored, on the runner level, with a
  // HAVING text the list would not offer (not used there).
  window.txtFavorite = "消えたお気に入り";
  window.cboHaving = {">=", "3"};
  errorLogger().reset();
  ui.messages.clear();
  const std::string failure =
      "条件からＷＨＥＲＥ文を作成できません。お気に入り指定＝［消えたお気に入り］：このお気に入りは登録されていません";
  EXPECT_FALSE(subBunseki(state, window, ui, false));
  EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{failure});
  EXPECT_EQ(result.blockText({1, 0, result.columnCount(), result.rowCount()}), resultsBefore) << "the results stay";

  ui.messages.clear();
  // Yes is ready for an overwrite question. If one were asked, the row would be replaced and the
  // comparison below would fail.
  ui.msgAnswers = {MsgAnswer::Yes, MsgAnswer::Yes};
  EXPECT_EQ(add(answeringDialog("マイル", "G2")), FavoAddOutcome::Failed);
  EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{failure}) << "no overwrite question";
  EXPECT_EQ(add(answeringDialog("新しい名前", "G2")), FavoAddOutcome::Failed);
  EXPECT_EQ(favorites(), before);
  EXPECT_EQ(count("お気に入り"), 1);
  // The analysis and the two adds each log the failure once, which makes three entries, counted
  // from the reset above.
  for (const auto& entry : errorLogger().entries()) EXPECT_EQ(entry.procedure, "funWhere");
  EXPECT_EQ(errorLogger().entries().size(), 3u) << "one entry per attempt";
}

}  // namespace
}  // namespace kv::analyzer::favtest
