// Recalculation and the no-late-info copy over favorites in the store.

#include <gtest/gtest.h>

#include "analyzer/core/favorites/choku_convert.h"
#include "analyzer/core/favorites/favorite_add.h"
#include "analyzer/core/favorites/favorite_recalc.h"
#include "tests/analyzer/favorite_test_support.h"

namespace kv::analyzer::favtest {
namespace {

// Recalculates stored favorites and copies them to the table without late information, then
// compares the rows before and after. The tests put favorites into the store with store(), which
// also stamps them with this old time, so a different 登録日時 reveals a rewritten row. favorite()
// reads one column and rows() a whole table, which lets a test show both what changed and what was
// left alone. The conversion tests share these helpers through a derived fixture.
constexpr const char* kOldStamp = "2000/01/01 00:00:00";

class FavoriteRecalcTest : public FavoriteFixture {
 protected:
  struct Cond {
    const char* name;
    int target;
    const char* value;
  };
  // Stores a favorite of the given conditions; analysed first when asked.
  void store(const std::string& name, const std::string& group, std::initializer_list<Cond> conditions,
             bool analysed = false, const std::string& comment = "", const std::string& author = "作者") {
    // A window of its own keeps the conditions of one favorite from reaching the next, and leaves
    // the fixture's window alone.
    AnalysisWindowModel w;
    test::prepareConditionGrid(w);
    for (const Cond& c : conditions) test::addCondition(w, state.catalog, c.name, c.target, c.value, "x");
    w.txtComment = comment;
    w.txtUser = author;
    if (analysed) {
      ASSERT_TRUE(subBunseki(state, w, ui, true));
    }
    // Messages from adding go to a separate ui, so the tests can compare the fixture's messages
    // with those of the command under test alone.
    ScriptedUi quiet;
    ASSERT_TRUE(subFavoAdd(state, w, {FavoMode::Add, name, group, true, 255}, quiet));
    // Replaces the time of writing with the old stamp. The name is put into the SQL as it is, so
    // names given here must not hold an apostrophe.
    db().Execute("update お気に入り set 登録日時 = '" + std::string(kOldStamp) + "' where 名称 = '" + name + "'");
  }
  std::string favorite(const std::string& name, const std::string& column, const char* table = "お気に入り") {
    return value("select " + column + " from " + table + " where 名称 = '" + name + "'");
  }
  // Every column of the rows of a table, in name order.
  std::string rows(const char* table, const std::string& where = "") {
    // The optional text comes before the "order by", so it has to be a where clause. The fixed
    // order makes two results comparable as plain strings.
    std::string text;
    auto rs = db().openSnapshot(std::string("select * from ") + table + " " + where + " order by 名称");
    for (; !rs->eof(); rs->MoveNext())
      for (int i = 0; i < rs->fieldCount(); ++i) text += db::toText(rs->field(i)) + (i + 1 < rs->fieldCount() ? "|" : "\n");
    return text;
  }
  // Two favorites; the second's stored conditions link to a favorite that is
  // not stored, so its WHERE text cannot be built.
  void storeGoodAndBroken() {
    // Both favorites are stored in a valid state first, because adding one with a link that leads
    // nowhere is refused.
    store("良い", "G", {{"距離", 0, "1600,2000"}});
    store("壊れ", "G", {{"距離", 0, "1600,2000"}});
    // The replacement needs the exact unlinked K006 line. The assertion that follows catches the
    // case where nothing matched and the favorite would still be good.
    db().Execute("update お気に入り set 条件 = replace(条件, 'K006,,0,0,,', 'K006,消えた,0,0,,') where 名称 = '壊れ'");
    ASSERT_NE(favorite("壊れ", "条件").find("K006,消えた,"), std::string::npos);
  }
  static constexpr const char* kBrokenFailure =
      "条件からＷＨＥＲＥ文を作成できません。お気に入り指定＝［消えた］：このお気に入りは登録されていません";
};

// Option 0 takes the shown favorites, 1 takes all of them and 2 takes one group. The group name is
// used only for option 2, with its apostrophe doubled.
TEST_F(FavoriteRecalcTest, DialogWhereTexts) {
  RecalcDialogModel dialog;
  const std::pair<int, std::string> cases[] = {
      {0, "WHERE 表示=True"}, {1, ""}, {2, "WHERE グループ名 = 'Owner''s'"}};
  dialog.cboGroup = "Owner's";
  for (const auto& [option, where] : cases) {
    dialog.optSai = option;
    EXPECT_EQ(dialog.whereText(), where);
    EXPECT_EQ(dialog.groupBoxEnabled(), option == 2);
  }
  // Stored in reverse order, so the list shows that the groups are sorted.
  store("a", "B組", {{"距離", 0, "1600,2000"}});
  store("b", "A組", {{"距離", 0, "1600,2000"}});
  dialog.Form_Load(db());
  EXPECT_EQ(dialog.groups, (std::vector<std::string>{"A組", "B組"}));
}

// The three favorites separate the cases: one in the group with matching races, one in the group
// without any, and one outside the group. Only the first may be written.
TEST_F(FavoriteRecalcTest, OneGroupOnlyAndOnlyFavoritesWithResultsChange) {
  store("当たり", "G1", {{"距離", 0, "1600,2000"}});
  store("該当なし", "G1", {{"距離", 0, "3000,3600"}});
  store("別グループ", "G2", {{"距離", 0, "1600,2000"}});
  // These values differ from what storing the favorite again would write. If recalculation touched
  // the WHERE text or the author, they would be gone.
  db().Execute("update お気に入り set ＷＨＥＲＥ文 = 'kept', 作者名 = '別人' where 名称 = '当たり'");
  ASSERT_EQ(favorite("当たり", "総件数"), "0");

  const auto outcome = subFavoRecalc(state, "WHERE グループ名 = 'G1'", ui);
  // A favorite without matching races counts as unchanged and keeps its old stamp and statistics.
  EXPECT_EQ(outcome.recalculated, 1);
  EXPECT_EQ(outcome.unchanged, 1);
  EXPECT_FALSE(outcome.cancelled);
  EXPECT_TRUE(ui.messages.empty());  // silent: no "no data" message
  EXPECT_EQ(favorite("当たり", "総件数"), "7");
  EXPECT_EQ(favorite("当たり", "勝率"), "28.6");
  EXPECT_NE(favorite("当たり", "登録日時"), kOldStamp);
  EXPECT_NE(favorite("当たり", "条件").find("K004,"), std::string::npos);
  // A true 表示 reads back as -1.
  for (const auto& [column, expected] : std::vector<std::pair<std::string, std::string>>{
           {"ＷＨＥＲＥ文", "kept"}, {"作者名", "別人"}, {"色", "255"}, {"表示", "-1"}, {"グループ名", "G1"}})
    EXPECT_EQ(favorite("当たり", column), expected) << column;
  EXPECT_EQ(favorite("該当なし", "登録日時"), kOldStamp);
  EXPECT_EQ(favorite("別グループ", "登録日時"), kOldStamp);
  EXPECT_EQ(favorite("別グループ", "総件数"), "0");
}

// A recalculation over unchanged races stores what a complete run stores:
// the favorite analysed and added again, every column the same but the time
// of the write.
TEST_F(FavoriteRecalcTest, RecalculatedFavoriteEqualsACompleteRun) {
  // One favorite with a comment and one without, since an empty comment must also come through
  // unchanged.
  store("完全", "G", {{"距離", 0, "1600,2000"}}, true, "コメント");
  store("コメントなし", "G", {{"距離", 0, "1600,2000"}}, true);
  const std::string complete = rows("お気に入り");
  const auto outcome = subFavoRecalc(state, "", ui);
  EXPECT_EQ(outcome.recalculated, 2);
  // Recalculation has renewed the time of writing. Setting it back to the old stamp leaves the
  // remaining columns to decide the comparison.
  db().Execute("update お気に入り set 登録日時 = '" + std::string(kOldStamp) + "'");
  EXPECT_EQ(rows("お気に入り"), complete);
}

TEST_F(FavoriteRecalcTest, AFavoriteWhoseWhereTextCannotBeBuiltKeepsEverything) {
  storeGoodAndBroken();
  const std::string before = rows("お気に入り", "where 名称 = '壊れ'");

  // The refused favorite has its own count and its own message, and it does not keep the good one
  // from being recalculated.
  const auto outcome = subFavoRecalc(state, "", ui);
  EXPECT_EQ(outcome.recalculated, 1);
  EXPECT_EQ(outcome.refused, 1);
  EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{"名称＝［壊れ］：" + std::string(kBrokenFailure)});
  EXPECT_EQ(favorite("良い", "総件数"), "7");
  EXPECT_EQ(rows("お気に入り", "where 名称 = '壊れ'"), before) << "not one column of it changed";
}

// Presses the progress window's cancel button during the second analysis.
class CancelInSecondAnalysis : public ScriptedUi {
 public:
  // Relies on the progress window being shown once for each analysis: the first show leaves the
  // count at 1, and from the second on the cancel button reads as pressed.
  void progressShow() override {
    ScriptedUi::progressShow();
    ++shows_;
  }
  bool progressCancelled() override { return shows_ >= 2; }

 private:
  int shows_ = 0;
};

TEST_F(FavoriteRecalcTest, CancelStopsAfterTheCurrentFavoriteWhichIsNotSaved) {
  store("1", "G", {{"距離", 0, "1600,2000"}});
  store("2", "G", {{"距離", 0, "1600,2000"}});
  store("3", "G", {{"距離", 0, "1600,2000"}});
  CancelInSecondAnalysis cancelling;
  // The text is appended to the selection of favorites, so an "order by" works here as well as a
  // where clause. It makes "2" the favorite that is being analysed at the cancel.
  const auto outcome = subFavoRecalc(state, "order by 名称", cancelling);
  EXPECT_TRUE(outcome.cancelled);
  EXPECT_EQ(outcome.recalculated, 1);
  EXPECT_EQ(favorite("1", "総件数"), "7");
  // The interrupted favorite keeps its old values although its analysis had begun, and "3" is not
  // reached.
  EXPECT_EQ(favorite("2", "総件数"), "0");
  EXPECT_EQ(favorite("2", "登録日時"), kOldStamp);
  EXPECT_EQ(favorite("3", "登録日時"), kOldStamp);
}

// Uses the same helpers under a suite name of its own.
class ChokuConvertTest : public FavoriteRecalcTest {};

// The target decides whether a late row is dropped: 0 is left out, 1 stays. With its only row
// dropped, the first favorite has no condition left and is skipped, while the mixed one goes on
// with its distance alone.
TEST_F(ChokuConvertTest, LateInformationRowsOnThisRaceAreLeftOut) {
  store("全部直前", "G", {{"直前斤量", 0, "48,56"}});
  store("前走直前", "G", {{"直前斤量", 1, "48,56"}});
  store("混在", "G", {{"直前斤量", 0, "48,56"}, {"距離", 0, "1600,2000"}}, /*analysed=*/true, "列のコメント", "作者Ｂ");

  const auto outcome = subChokuConvert(state, ui);
  EXPECT_EQ(outcome.converted, 2);
  EXPECT_EQ(outcome.skipped, 1);
  EXPECT_EQ(ui.messageTexts(),
            std::vector<std::string>{"グループ＝G、名称＝［全部直前］はＷＨＥＲＥ条件が全てなくなったので、登録できません"});
  EXPECT_EQ(count("お気に入り直前なし", "名称 = '全部直前'"), 0);

  // 直前省略有無 records whether a row was left out: 0 for the favorite that kept its row, -1 for the
  // mixed one below.
  EXPECT_EQ(favorite("前走直前", "直前省略有無", "お気に入り直前なし"), "0");
  EXPECT_NE(favorite("前走直前", "ＷＨＥＲＥ文", "お気に入り直前なし").find("斤量"), std::string::npos);

  const char* t = "お気に入り直前なし";
  EXPECT_EQ(favorite("混在", "直前省略有無", t), "-1");
  // The WHERE text loses the late row, but the condition text is copied whole, so these two
  // columns differ on purpose in the converted table.
  const std::string where = favorite("混在", "ＷＨＥＲＥ文", t);
  EXPECT_EQ(where.find("斤量"), std::string::npos) << where;
  EXPECT_NE(where.find("T番組データ.距離"), std::string::npos) << where;
  EXPECT_EQ(favorite("混在", "条件", t), favorite("混在", "条件"));  // still holds the late row
  EXPECT_NE(favorite("混在", "条件", t).find("J012,48,56"), std::string::npos);
  EXPECT_EQ(favorite("混在", "総件数", t), "7");  // from the stored results, no new analysis
  EXPECT_EQ(favorite("混在", "作者名", t), "作者Ｂ");
  EXPECT_EQ(favorite("混在", "コメント", t), "列のコメント");
  // The time of writing and the colour are not carried over and stay empty.
  EXPECT_EQ(favorite("混在", "登録日時", t), "");
  EXPECT_EQ(favorite("混在", "色", t), "");
}

// A WHERE text that cannot be built counts as refused, not as skipped, and the message names group
// and favorite. The other favorite is still converted.
TEST_F(ChokuConvertTest, AFavoriteWhoseWhereTextCannotBeBuiltIsLeftOut) {
  storeGoodAndBroken();
  const auto outcome = subChokuConvert(state, ui);
  EXPECT_EQ(outcome.converted, 1);
  EXPECT_EQ(outcome.refused, 1);
  EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{"グループ＝G、名称＝［壊れ］：" + std::string(kBrokenFailure)});
  EXPECT_EQ(count("お気に入り直前なし", "名称 = '壊れ'"), 0);
  EXPECT_EQ(count("お気に入り直前なし", "名称 = '良い'"), 1);
}

// No returns an empty result before the table is touched. Yes returns the outcome of the
// conversion.
TEST_F(ChokuConvertTest, MenuCommandAsksFirstAndNoKeepsTheTable) {
  store("a", "G", {{"距離", 0, "1600,2000"}});
  ui.msgAnswers = {MsgAnswer::No};
  EXPECT_EQ(mnu_ChokuHen(state, ui), std::nullopt);
  EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{kChokuConvertQuestion});
  EXPECT_EQ(count("お気に入り直前なし"), 0);
  ui.msgAnswers = {MsgAnswer::Yes};
  ASSERT_TRUE(mnu_ChokuHen(state, ui));
  EXPECT_EQ(count("お気に入り直前なし"), 1);
}

// Both favorites start with the same comment in the column and in the condition text. Changing the
// column of one and setting the other's to Null makes visible which source was used.
TEST_F(ChokuConvertTest, CommentComesFromTheColumnElseFromTheConditionText) {
  store("列", "G", {{"距離", 0, "1600,2000"}}, false, "テキストのコメント");
  store("テキスト", "G", {{"距離", 0, "1600,2000"}}, false, "テキストのコメント");
  db().Execute("update お気に入り set コメント = '列のコメント' where 名称 = '列'");
  db().Execute("update お気に入り set コメント = Null where 名称 = 'テキスト'");
  subChokuConvert(state, ui);
  EXPECT_EQ(favorite("列", "コメント", "お気に入り直前なし"), "列のコメント");
  EXPECT_EQ(favorite("テキスト", "コメント", "お気に入り直前なし"), "テキストのコメント");
}

// A second run replaces the earlier rows instead of adding to them, so 2 stay 2. All columns can
// be compared, because the table keeps no time of writing.
TEST_F(ChokuConvertTest, RunningTwiceGivesTheSameTable) {
  store("a", "G", {{"距離", 0, "1600,2000"}});
  store("b", "G", {{"直前斤量", 0, "48,56"}, {"距離", 0, "1600,2000"}});
  subChokuConvert(state, ui);
  const std::string first = rows("お気に入り直前なし");
  subChokuConvert(state, ui);
  EXPECT_EQ(count("お気に入り直前なし"), 2);
  EXPECT_EQ(rows("お気に入り直前なし"), first);
}

}  // namespace
}  // namespace kv::analyzer::favtest
