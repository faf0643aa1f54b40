// The display-settings dialog as a model: the moves between and within the
// two lists, and a save that is one transaction.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "favorites/core/display_settings.h"
#include "favorites/core/display_settings_model.h"
#include "favorites/core/viewer_startup.h"
#include "tests/favorites/generator_fixture.h"

namespace kv::favorites::test {
namespace {

using ::testing::ElementsAre;

class DisplaySettingsModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.db().Execute(
        "CREATE TABLE 本日のお気に入り表示設定 (項目名 CHAR(50),表示順 LONG,サイズ SINGLE ,テーブル名 CHAR(20),"
        "PRIMARY KEY(項目名 ))");
    for (const auto& [item, order] : std::vector<std::pair<const char*, int>>{
             {"開催場所", 1}, {"R", 2}, {"馬名", 3}, {"勝率", 0}, {"作者名", 0}, {"コメント", 0}})
      f.db().Execute(std::string("INSERT INTO 本日のお気に入り表示設定 VALUES ('") + item + "', " +
                     std::to_string(order) + ", 5, 'T本日のお気に入り')");
  }
  std::vector<std::string> stored() {
    return f.rows("SELECT 項目名 || ':' || 表示順 FROM 本日のお気に入り表示設定 ORDER BY 表示順, 項目名");
  }
  GeneratorFixture f;
};

TEST_F(DisplaySettingsModelTest, LoadsBothListsWithTheFirstEntrySelected) {
  DisplaySettingsModel m(f.db());
  EXPECT_THAT(m.List1.items, ElementsAre("開催場所", "R", "馬名"));
  EXPECT_THAT(m.List2.items, ElementsAre("コメント", "作者名", "勝率"));
  EXPECT_EQ(m.List1.selected, 0);
  EXPECT_EQ(m.List2.selected, 0);
}

TEST_F(DisplaySettingsModelTest, Moves) {
  DisplaySettingsModel m(f.db());
  // Insert before the third entry: it becomes the third, the old third the fourth.
  m.List1.selected = 2;
  m.List2.selected = 1;  // 作者名
  m.cmdAddIns_Click();
  EXPECT_THAT(m.List1.items, ElementsAre("開催場所", "R", "作者名", "馬名"));
  EXPECT_EQ(m.List1.selected, 2);
  EXPECT_THAT(m.List2.items, ElementsAre("コメント", "勝率"));
  EXPECT_EQ(m.List2.selected, 1);  // the entry now at the old place

  // Add the last hidden item: the entry before it is selected in List2.
  m.cmdAdd_Click();
  EXPECT_THAT(m.List1.items, ElementsAre("開催場所", "R", "作者名", "馬名", "勝率"));
  EXPECT_EQ(m.List1.selected, 4);
  EXPECT_EQ(m.List2.selected, 0);

  // Up on the first and down on the last change nothing.
  m.cmdDown_Click();
  EXPECT_EQ(m.List1.selected, 4);
  m.List1.selected = 0;
  m.cmdUp_Click();
  EXPECT_EQ(m.List1.items[0], "開催場所");
  m.cmdDown_Click();
  EXPECT_THAT(m.List1.items, ElementsAre("R", "開催場所", "作者名", "馬名", "勝率"));
  EXPECT_EQ(m.List1.selected, 1);
  m.cmdUp_Click();
  EXPECT_EQ(m.List1.items[0], "開催場所");

  // Remove: to the end of List2, whose selection stays.
  m.List1.selected = 4;
  m.cmdDel_Click();
  EXPECT_THAT(m.List2.items, ElementsAre("コメント", "勝率"));
  EXPECT_EQ(m.List2.selected, 0);
  EXPECT_EQ(m.List1.selected, 3);

  // Empty the hidden list: no selection left, and adding does nothing.
  m.cmdAdd_Click();
  m.cmdAdd_Click();
  EXPECT_TRUE(m.List2.items.empty());
  EXPECT_EQ(m.List2.selected, -1);
  m.cmdAdd_Click();
  m.cmdAddIns_Click();
  EXPECT_EQ(m.List1.items.size(), 6u);
}

TEST_F(DisplaySettingsModelTest, SaveWritesTheOrderAndAnEmptyListHidesAll) {
  DisplaySettingsModel m(f.db());
  m.List2.selected = 2;  // 勝率
  m.cmdAdd_Click();
  m.List1.selected = 0;
  m.cmdDel_Click();
  m.save();
  EXPECT_THAT(stored(), ElementsAre("コメント:0", "作者名:0", "開催場所:0", "R:1", "馬名:2", "勝率:3"));

  DisplaySettingsModel empty(f.db());
  while (!empty.List1.items.empty()) empty.cmdDel_Click();
  empty.save();
  EXPECT_TRUE(readShownItems(f.db()).empty());
}

// A statement that fails half-way leaves the previous settings, not a
// half-hidden grid.
TEST_F(DisplaySettingsModelTest, AFailingSaveChangesNothing) {
  const auto before = stored();
  f.db().Execute(
      "CREATE TRIGGER refuse BEFORE UPDATE OF 表示順 ON 本日のお気に入り表示設定 WHEN NEW.項目名 = '馬名' AND NEW.表示順 > 0 "
      "BEGIN SELECT RAISE(ABORT, '馬名は変更できません'); END");
  DisplaySettingsModel m(f.db());
  m.List1.selected = 0;
  m.cmdDel_Click();
  EXPECT_ANY_THROW(m.save());
  EXPECT_EQ(stored(), before);
  EXPECT_FALSE(f.db().inTransaction());
}

}  // namespace
}  // namespace kv::favorites::test
