// The analysis history: 100 rows with their condition texts, and the
// condition-display window that shows a row and brings it back.

#include <gtest/gtest.h>

#include "analyzer/core/files/analysis_history.h"
#include "analyzer/core/files/condition_text.h"
#include "analyzer/core/model/condition_display_model.h"
#include "common/db/connection.h"
#include "common/ui/scripted_ui.h"
#include "tests/analyzer/files_test_support.h"
#include "tests/support/temp_dir.h"

namespace kv::analyzer {
namespace {

// Exercises the history without running an analysis: analyse() adds a statistics row by hand and
// lets appendHistoryConditions store the condition text. The two grids are tied by row number,
// vaSpread5 with the statistics and vaSpread6 with the texts. The display model takes such a text,
// shows it, and can load it into the same window or another one, or delete a favorite held under a
// name.
class AnalysisHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    errorLogger().reset();
    // The logger outlives a test, so it is cleared and then pointed at a file in this test's own
    // folder.
    errorLogger().LogFileName = dir.file("KV.log");
    state.catalog = test::filesTestCatalog();
    state.strUser = "ユーザー";
    test::prepareConditionGrid(window);
    window.vaSpread5.setColumnCount(2);
  }

  // What the scan does after an analysis without keys: a statistics row as
  // the new last row of vaSpread5, then the stored conditions.
  void analyse(int n) {
    window.txtComment = "分析" + std::to_string(n);
    Grid& h = window.vaSpread5;
    h.setRowCount(h.rowCount() + 1);
    h.setInteger(1, h.rowCount(), n);
    appendHistoryConditions(state, window);
  }

  kv::test::TempDir dir;
  AnalyzerState state;
  AnalysisWindowModel window;
  ScriptedUi ui;
};

TEST_F(AnalysisHistoryTest, EachAnalysisStoresItsConditionsInTheSameRow) {
  test::addCondition(window, state.catalog, "距離", 0, "1000,1200", "1000～1200");
  analyse(1);
  analyse(2);
  ASSERT_EQ(window.vaSpread6.rowCount(), 2);
  EXPECT_EQ(window.vaSpread6.cellKind(1, 2), CellKind::StaticText);
  // The window has not changed since the second analysis, so the text built now must equal the
  // stored one.
  EXPECT_EQ(window.vaSpread6.text(1, 2), funJoukenText(state, window));
  // Row 1 keeps the first comment though txtComment is 分析2 by now: the text is fixed when stored,
  // not rebuilt when read.
  EXPECT_NE(window.vaSpread6.text(1, 1).find("K005,分析1\r\n"), std::string::npos);
}

TEST_F(AnalysisHistoryTest, The101stRowRemovesTheOldestWithItsConditions) {
  for (int n = 1; n <= 101; ++n) analyse(n);
  ASSERT_EQ(window.vaSpread5.rowCount(), 100);
  ASSERT_EQ(window.vaSpread6.rowCount(), 100);
  // Run 101 drops run 1, so row 1 holds run 2 and row 100 holds run 101. Both ends are checked in
  // both grids, since trimming one grid alone would put statistics beside another run's
  // conditions.
  EXPECT_EQ(window.vaSpread5.text(1, 1), "2");
  EXPECT_NE(window.vaSpread6.text(1, 1).find("K005,分析2\r\n"), std::string::npos);
  EXPECT_EQ(window.vaSpread5.text(1, 100), "101");
  EXPECT_NE(window.vaSpread6.text(1, 100).find("K005,分析101\r\n"), std::string::npos);
}

TEST_F(AnalysisHistoryTest, ClearEmptiesBothGrids) {
  analyse(1);
  clearHistory(window);
  EXPECT_EQ(window.vaSpread5.rowCount(), 0);
  EXPECT_EQ(window.vaSpread6.rowCount(), 0);
}

TEST_F(AnalysisHistoryTest, ClickOnAHistoryRowShowsItsConditionsAndCanReturnToThem) {
  test::addCondition(window, state.catalog, "距離", 0, "1000,1200", "1000～1200");
  analyse(1);
  // The window moves on: another condition, another comment.
  test::addCondition(window, state.catalog, "開催場所", 0, "1,0,0", "札幌");
  window.txtComment = "その後";

  ConditionDisplayModel display;
  EXPECT_FALSE(showHistoryConditions(state, window, display, 0, 1)) << "the title column";
  EXPECT_FALSE(showHistoryConditions(state, window, display, 1, 0)) << "the title row";
  ASSERT_TRUE(showHistoryConditions(state, window, display, 2, 1));
  EXPECT_TRUE(display.visible);
  EXPECT_EQ(display.Caption, "分析結果履歴（条件表示）");
  EXPECT_TRUE(display.Command1.visible);
  EXPECT_EQ(display.Command1.caption, "この条件に戻す");
  EXPECT_EQ(display.Command2.caption, "この条件で新たに開く");
  EXPECT_FALSE(display.cmdDel.visible);
  EXPECT_EQ(display.vaSpread3.rowCount(), 2);
  EXPECT_EQ(display.vaSpread3.text(cond::kColDisplay, 1), "1000～1200");
  EXPECT_EQ(display.vaSpread3.columnWidth(cond::kColValue), 0);

  // Going back replaces the owner's conditions instead of adding to them: the 開催場所 row and the
  // comment その後 are gone afterwards.
  display.Command1_Click(state);
  EXPECT_FALSE(display.visible);
  EXPECT_EQ(window.vaSpread3.rowCount(), 2) << "the owner has the history row's conditions again";
  EXPECT_EQ(window.txtComment, "分析1");
}

TEST_F(AnalysisHistoryTest, OpeningInANewWindowKeepsItsCaptionUnlessAFavoriteIsHeld) {
  analyse(1);
  ConditionDisplayModel display;
  ASSERT_TRUE(showHistoryConditions(state, window, display, 1, 1));
  AnalysisWindowModel fresh;
  fresh.Caption = "Document 2";
  // The callback supplies the window to fill, so the model does not create one. A history row
  // carries no favorite name, and the window's own caption stays.
  display.Command2_Click(state, [&]() -> AnalysisWindowModel& { return fresh; });
  EXPECT_EQ(fresh.Caption, "Document 2");
  EXPECT_EQ(fresh.txtComment, "分析1");

  // The same model is used again, so the favorite mode must undo what the history mode set:
  // Command1 is hidden and cmdDel shown.
  display.ShowJouken2(window.vaSpread6.text(1, 1), "好走パターン", 7);
  EXPECT_EQ(display.Caption, "お気に入りの整理（条件表示）");
  EXPECT_FALSE(display.Command1.visible);
  EXPECT_EQ(display.Command2.caption, "このお気に入りを開く");
  EXPECT_TRUE(display.cmdDel.visible);
  AnalysisWindowModel other;
  display.Command2_Click(state, [&]() -> AnalysisWindowModel& { return other; });
  EXPECT_EQ(other.Caption, "好走パターン");
}

TEST_F(AnalysisHistoryTest, DeletingAFavoriteAsksAndTreatsTheNameAsData) {
  state.dbMain = db::Connection::create(dir.file("store.mdb"));
  state.dbMain->Execute("CREATE TABLE お気に入り (名称 TEXT, 条件 TEXT)");
  // The doubled quote is SQL for one quote, so the stored name is Tom's 本命. Pasted unescaped into
  // a DELETE, that quote would end the string early.
  state.dbMain->Execute("INSERT INTO お気に入り VALUES ('Tom''s 本命', 'x')");
  state.dbMain->Execute("INSERT INTO お気に入り VALUES ('残す', 'y')");
  ConditionDisplayModel display;
  display.ShowJouken2("MODE, 0,,0\r\n", "Tom's 本命", 4);

  // No row is numbered -1, so the 4 expected below can only come from the callback, which hands
  // back the row given to ShowJouken2.
  long refreshedAt = -1;
  ui.msgAnswers = {MsgAnswer::No};
  EXPECT_FALSE(display.cmdDel_Click(state, ui, [&](long row) { refreshedAt = row; }));
  EXPECT_TRUE(display.visible);
  ui.msgAnswers = {MsgAnswer::Yes};
  EXPECT_TRUE(display.cmdDel_Click(state, ui, [&](long row) { refreshedAt = row; }));
  EXPECT_EQ(ui.messages.back().text, "お気に入り［Tom's 本命]を削除してもいいですか？");
  EXPECT_EQ(ui.messages.back().buttons, MsgButtons::YesNo);
  EXPECT_EQ(refreshedAt, 4);
  EXPECT_FALSE(display.visible);
  auto rows = state.dbMain->openSnapshot("SELECT 名称 FROM お気に入り");
  ASSERT_FALSE(rows->eof());
  EXPECT_EQ(rows->text("名称"), "残す");
  rows->MoveNext();
  EXPECT_TRUE(rows->eof());
}

}  // namespace
}  // namespace kv::analyzer
