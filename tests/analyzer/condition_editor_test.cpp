// The rules of the condition editor, the list-layout panel and the search
// window, without widgets: which row an item and 対象 edit, where a key lands,
// extended text on one line, list editing, and the search grid's selection,
// sorting, find and results.

#include <gtest/gtest.h>

#include "analyzer/core/conditions/condition_editor_model.h"
#include "analyzer/core/list/list_layout_editor.h"
#include "analyzer/core/model/search_window_model.h"
#include "common/db/connection.h"
#include "tests/analyzer/query_test_catalog.h"
#include "tests/support/temp_dir.h"

namespace kv::analyzer {
namespace {

class ConditionEditorTest : public ::testing::Test {
 protected:
  ConditionEditorTest() { test::resetConditions(window); }

  ConditionEditorModel editor(JoukenMode mode) {
    return ConditionEditorModel(catalog, mode, ConditionEditorModel::listedGroups(catalog, true));
  }
  // Selects group, item and 対象 as the clicks do.
  static void pick(ConditionEditorModel& e, const std::string& item, int target) {
    const auto& groups = e.groups();
    const int index = *e.catalog().itemIndex(item);
    const auto group = std::find(groups.begin(), groups.end(), e.catalog().strGroup[index]);
    e.selectGroup(static_cast<int>(group - groups.begin()));
    const auto at = std::find(e.items().begin(), e.items().end(), item);
    e.selectItem(static_cast<int>(at - e.items().begin()));
    e.selectTarget(target);
  }

  Catalog catalog = test::queryTestCatalog();
  AnalysisWindowModel window;
};

TEST_F(ConditionEditorTest, SameItemAndTargetEditsItsRowAnotherTargetAddsOne) {
  auto e = editor(JoukenMode::Conditions);
  e.openConditions(window, 1);
  pick(e, "距離", 0);
  e.values().txtHani = {"1200", "1600"};
  e.writeCondition();
  e.values().txtHani = {"1000", "1400"};
  e.writeCondition();  // OK twice: the row just written, no longer the last
  EXPECT_EQ(window.vaSpread3.rowCount(), 2);
  EXPECT_EQ(window.vaSpread3.text(cond::kColValue, 1), "1000,1400");

  pick(e, "距離", 3);
  e.values().txtHani = {"1800", "2000"};
  e.writeCondition();
  ASSERT_EQ(window.vaSpread3.rowCount(), 3);
  EXPECT_EQ(window.vaSpread3.text(cond::kColTarget, 2), "２走前");

  // Choosing 対象 0 again loads its row and edits it.
  pick(e, "距離", 0);
  EXPECT_EQ(e.lngJoukenRow(), 1);
  EXPECT_EQ(e.values().txtHani[0], "1000");
  EXPECT_TRUE(e.targetHasCondition(3));
  EXPECT_TRUE(e.groupHasCondition("レース条件"));
  EXPECT_TRUE(window.unsavedChanges());
}

TEST_F(ConditionEditorTest, OpeningARowSelectsItsGroupItemAndTarget) {
  test::addCondition(window, "オッズ", "1.5,3", 3);
  window.vaSpread3.setText(cond::kColGroup, 1, "馬");
  auto e = editor(JoukenMode::Conditions);
  e.openConditions(window, 1);
  EXPECT_EQ(e.groups()[static_cast<std::size_t>(e.groupRow())], "馬");
  EXPECT_EQ(e.items()[static_cast<std::size_t>(e.itemRow())], "オッズ");
  EXPECT_EQ(e.target(), 3);
  EXPECT_EQ(e.lngJoukenRow(), 1);
  // Type 7 lists leave out the multiplier; the row's values are chosen.
  EXPECT_EQ(e.values().cboHaniItems.front(), "1");
  EXPECT_EQ(e.valueText(), "1.5,3");
}

TEST_F(ConditionEditorTest, AKeyRequestFillsTheLowestEmptySlot) {
  for (int i = 0; i < 3; ++i) window.txtKomoku[static_cast<std::size_t>(i)] = "騎手名";
  auto e = editor(JoukenMode::KeyItem);
  e.openKeyItem(window, 10);
  pick(e, "馬体重", 0);
  // 馬体重's Range= "3,440,480": ranges, with the bounds in box 1.
  EXPECT_TRUE(e.keyUnit().shown);
  EXPECT_EQ(e.keyUnit().optRangeType, 2);
  EXPECT_EQ(e.keyUnit().txtRangeValue[1], "440,480");
  e.selectTarget(4);  // Type 4 offers the comparisons
  EXPECT_EQ(e.writeKeyItem(), 3);
  EXPECT_EQ(window.txtKomoku[3], "２走前比較馬体重");
  EXPECT_EQ(window.txtRange[3], "3,440,480");
  EXPECT_TRUE(window.txtKomoku[10].empty());

  // A Type 5 item offers no comparison; its unknown Range hides frame 7.
  pick(e, "馬名", 0);
  EXPECT_FALSE(e.targetOffered(2));
  EXPECT_TRUE(e.targetOffered(1));
}

TEST_F(ConditionEditorTest, ExtendedTextIsStoredOnOneLine) {
  EXPECT_EQ(oneLineCondition("a = 1\r\nOR b = 2\nOR c\r"), "a = 1 OR b = 2 OR c ");
  auto e = editor(JoukenMode::Conditions);
  e.openConditions(window, 1);
  EXPECT_EQ(e.toggleExtended(), "");
  EXPECT_EQ(e.confirmExtended("D番組データ.距離 > 1000\nAND D番組データ.距離 < 2000"),
            "D番組データ.距離 > 1000 AND D番組データ.距離 < 2000");
  EXPECT_FALSE(e.extendedMode());
  ASSERT_EQ(window.vaSpread3.rowCount(), 2);
  EXPECT_EQ(window.vaSpread3.text(cond::kColName, 1), cond::kExtendedName);
  EXPECT_EQ(window.vaSpread3.text(cond::kColValue, 1), "D番組データ.距離 > 1000 AND D番組データ.距離 < 2000");
  EXPECT_EQ(e.lngJoukenRow(), 2);
  // The fragment OK appends in extended mode is the builder's.
  pick(e, "距離", 0);
  e.values().txtHani = {"1200", "1600"};
  EXPECT_EQ(e.extendedFragment(), "D番組データ.距離 >= 1200 AND D番組データ.距離 <=1600 ");
}

TEST(ListLayoutEditor, AddsInsertsMovesAndSavesALayout) {
  kv::test::TempDir dir;
  auto store = db::Connection::create(dir.file("store.db"));
  store->Execute("CREATE TABLE 一覧表示設定 (設定名 TEXT, 項目名 TEXT, 表示順 LONG, サイズ SINGLE)");
  ListLayoutEditor e;
  e.activate(*store);
  EXPECT_FALSE(e.save(*store));  // no layout name
  e.newLayout("私の一覧");
  ASSERT_EQ(e.List1.size(), 6u);
  e.add("前走距離");
  e.add("開催日");  // already there: selects the last entry
  EXPECT_EQ(e.List1.size(), 7u);
  EXPECT_EQ(e.ListIndex, 6);
  e.moveUp();
  e.ListIndex = 0;
  e.insert("距離");
  e.moveUp();  // at the top: nothing
  e.ListIndex = 1;
  e.remove();
  ASSERT_TRUE(e.save(*store));

  ListLayoutEditor again;
  again.activate(*store);
  EXPECT_EQ(again.cboIchiran, std::vector<std::string>{"私の一覧"});
  EXPECT_EQ(again.List1,
            (std::vector<std::string>{"距離", "開催場所", "Ｒ", "馬番", "馬名", "前走距離", "着順"}));
  again.deleteLayout(*store);
  EXPECT_TRUE(again.cboIchiran.empty());
  EXPECT_EQ(again.List1.size(), 7u);  // the list keeps its entries
}

class SearchWindowModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store = db::Connection::create(dir.file("store.db"));
    store->Execute("CREATE TABLE 騎手マスタ (騎手名 TEXT, 騎手コード TEXT, 登録 TEXT)");
    for (const char* row : {"('田中','03','')", "('佐藤','01','抹消')", "('鈴木','02','')", "('佐々木','04','')"})
      store->Execute(std::string("INSERT INTO 騎手マスタ VALUES ") + row);
    ASSERT_FALSE(search.load(*store, "SELECT 騎手名,騎手コード,登録 FROM 騎手マスタ"));
  }
  kv::test::TempDir dir;
  db::ConnectionPtr store;
  SearchWindowModel search;
};

TEST_F(SearchWindowModelTest, MarksSortsFindsAndJoinsTheSelection) {
  search.activate("鈴木＋田中\r\n");
  EXPECT_TRUE(search.isSelected(1));
  EXPECT_TRUE(search.isSelected(3));
  EXPECT_TRUE(search.isStruck(2));
  EXPECT_EQ(search.headerClick(2), SortOrder::Ascending);  // by code: 佐藤 鈴木 田中 佐々木
  EXPECT_EQ(search.vaSpread1.text(1, 1), "佐藤");
  EXPECT_TRUE(search.isSelected(2));  // the selection moved with its row
  EXPECT_TRUE(search.isStruck(1));
  EXPECT_EQ(search.headerClick(2), SortOrder::Descending);
  EXPECT_EQ(search.vaSpread1.text(1, 1), "佐々木");
  EXPECT_EQ(search.findRow("佐"), 1);
  EXPECT_EQ(search.findRow("佐藤"), 4);
  EXPECT_EQ(search.findRow("山"), 0);
  EXPECT_EQ(search.result().names, "田中+鈴木");
  EXPECT_EQ(search.result().codes, "03+02");
  search.clearSelection();
  EXPECT_EQ(search.result().names, "");
}

TEST_F(SearchWindowModelTest, AQueryThatFailsLeavesAnEmptyGridAndSaysWhy) {
  const auto failure = search.load(*store, "SELECT 名前 FROM 無い表");
  ASSERT_TRUE(failure);
  EXPECT_NE(failure->find("無い表"), std::string::npos) << *failure;
  EXPECT_EQ(search.vaSpread1.rowCount(), 0);
}

}  // namespace
}  // namespace kv::analyzer
