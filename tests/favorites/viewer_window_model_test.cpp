// The viewer's window as a model, without widgets: the boxes and options
// subOptSet fills, the grid subHyouji fills and colours, the header sort,
// the width memory, the KVView hand-off, the regeneration commands and the
// busy flag.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/text/private_profile.h"
#include "favorites/core/display_grid.h"
#include "favorites/core/viewer_generator.h"
#include "favorites/core/viewer_startup.h"
#include "favorites/core/viewer_window_model.h"
#include "tests/favorites/generator_fixture.h"

namespace kv::favorites::test {
namespace {

using ::testing::ElementsAre;

// Drives the model through the same handlers the widgets call and checks its public state. Each
// test stores races and favorites, generates with funFavoCreate, and then calls start() to fill
// the boxes and the grid.
class ViewerWindowModelTest : public ::testing::Test {
 protected:
  ViewerWindowModelTest() : window(f.viewer, f.ui) {
    // The fixture's table has no 色 column, which the colour tests set. The application path must
    // point to the temporary folder because KVView.ini is looked for there.
    f.db().Execute("ALTER TABLE お気に入り ADD COLUMN 色 LONG DEFAULT 0");
    f.viewer.catalog.strAppPath = f.dir.path();
    subDB_Init(f.db());
  }

  // Today's card: one race on each of four courses.
  void fourCourses() {
    for (const char* key : {"05244811", "06244811", "08244811", "09244811"})
      f.addRace("T", key, "20241222", {{"01", "アルファ"}, {"02", "ベータ", "2"}});
    // Each favorite picks one of the two runners, so the four races give eight rows, four for each
    // favorite.
    f.addFavorite("一番", "T競走馬データ.馬番 = '01'", "G1", "c", true, "作者A");
    f.addFavorite("二番", "T競走馬データ.馬番 = '02'", "G2", "c", true, "作者B");
  }

  // Reads one column from top to bottom in the order shown. Grid columns and rows count from 1.
  std::vector<std::string> column(const char* item) {
    std::vector<std::string> values;
    long col = 0;
    for (long c = 1; c <= window.vaSpread1.columnCount(); ++c)
      if (window.vaSpread1.title(c) == item) col = c;
    for (long row = 1; row <= window.vaSpread1.rowCount(); ++row) values.push_back(window.vaSpread1.text(col, row));
    return values;
  }

  // Returns 0 when no column has the title, which is never a valid column.
  long columnOf(const char* item) {
    for (long c = 1; c <= window.vaSpread1.columnCount(); ++c)
      if (window.vaSpread1.title(c) == item) return c;
    return 0;
  }

  // The options and boxes come first because the grid is filled according to what they have
  // selected.
  void start() {
    window.subOptSet();
    window.subHyouji();
  }

  GeneratorFixture f;
  ViewerWindowModel window;
};

TEST_F(ViewerWindowModelTest, OnlyTheFirstThreeCoursesGetOptions) {
  fourCourses();
  ASSERT_TRUE(funFavoCreate(f.viewer, f.ui));
  start();
  EXPECT_THAT(window.cboYmd.items, ElementsAre("2024/12/22"));
  EXPECT_EQ(window.cboYmd.text, "2024/12/22");
  // The captions follow the order of the course names, not of the codes: 06, 08, then 05.
  EXPECT_EQ(window.optBa[1].caption, "中山");
  EXPECT_EQ(window.optBa[2].caption, "京都");
  EXPECT_EQ(window.optBa[3].caption, "東京");
  EXPECT_EQ(window.optBa[3].tag, "05");
  EXPECT_THAT(window.cboGroup.items, ElementsAre("全て", "G1", "G2"));
  EXPECT_THAT(window.cboUser.items, ElementsAre("全て", "作者A", "作者B"));
  EXPECT_THAT(window.cboName.items, ElementsAre("全て"));
  EXPECT_EQ(window.vaSpread1.rowCount(), 8);

  // The fourth course can only be seen with 全て.
  window.optBa_Click(3);
  EXPECT_THAT(column("開催場所"), ElementsAre("東京", "東京"));
  // Every race key here ends in 11, so this click keeps the rows and the next ones narrow them
  // further.
  window.optRace_Click(11);
  window.cboGroup_Click("G2");
  // Choosing a group also refills the name box with that group's favorites.
  EXPECT_THAT(window.cboName.items, ElementsAre("全て", "二番"));
  EXPECT_THAT(column("名称"), ElementsAre("二番"));
  window.cboUser_Click("作者A");
  // The filters apply together: group G2 has only the favorite of 作者B, so asking for 作者A leaves
  // nothing.
  EXPECT_EQ(window.vaSpread1.rowCount(), 0);
}

TEST_F(ViewerWindowModelTest, ARaceKeyPresetsAndLocksCourseAndRace) {
  fourCourses();
  ASSERT_TRUE(funFavoCreate(f.viewer, f.ui));
  // The key 05244811 splits into course 05, which is 東京 and option 3, and race 11 from its last
  // two digits.
  applyCommandLine(f.viewer.settings, parseViewerCommandLine("/RKEY=05244811"));
  ASSERT_TRUE(funFavoCreate(f.viewer, f.ui));
  start();
  EXPECT_EQ(window.optBaIndex, 3);
  EXPECT_FALSE(window.fraBaEnabled);
  EXPECT_EQ(window.optRaceIndex, 11);
  EXPECT_FALSE(window.fraRaceEnabled);
  EXPECT_THAT(column("開催場所"), ElementsAre("東京", "東京"));
  window.optBa_Click(1);  // a locked frame takes no click
  EXPECT_EQ(window.optBaIndex, 3);
}

// A rate is painted only when it is above its threshold, not when it equals it. 同値 sits exactly on
// 20, 50, 80 and 100, 超過 lies just above each, and 色付 has a colour of its own.
TEST_F(ViewerWindowModelTest, ColoursByThresholdAndFavoriteColour) {
  f.addRace("T", "05244811", "20241222", {{"01", "アルファ"}});
  f.addFavorite("同値", "T競走馬データ.馬番 = '01'");
  f.addFavorite("超過", "T競走馬データ.馬番 = '01'");
  f.addFavorite("色付", "T競走馬データ.馬番 = '01'");
  f.db().Execute("UPDATE お気に入り SET 勝率 = 20, 連対率 = 50, 複勝率 = 80, 単回収率 = 100, 色 = 0 WHERE 名称 = '同値'");
  f.db().Execute("UPDATE お気に入り SET 勝率 = 20.1, 連対率 = 50.5, 複勝率 = 80.4, 単回収率 = 100.1 WHERE 名称 = '超過'");
  f.db().Execute("UPDATE お気に入り SET 勝率 = 1, 色 = 255 WHERE 名称 = '色付'");
  ASSERT_TRUE(funFavoCreate(f.viewer, f.ui));
  start();
  const Grid& g = window.vaSpread1;
  // Fixes which row is which for the checks below: 1 is 同値, 2 is 色付 and 3 is 超過.
  ASSERT_THAT(column("名称"), ElementsAre("同値", "色付", "超過"));
  const long win = columnOf("勝率"), place = columnOf("複勝率"), quinella = columnOf("連対率"), ret = columnOf("単回収率");
  const long name = columnOf("名称");
  const store::ColorSettings c;
  for (const long col : {win, place, quinella, ret}) EXPECT_EQ(g.backColor(col, 1), std::nullopt) << g.title(col);
  EXPECT_EQ(g.backColor(win, 3), c.勝率色);
  EXPECT_EQ(g.backColor(place, 3), c.複勝率色);
  EXPECT_EQ(g.backColor(quinella, 3), c.連対率色);
  EXPECT_EQ(g.backColor(ret, 3), c.回収率色);
  EXPECT_EQ(g.backColor(name, 2), 255);
  // A stored colour of 0 means no colour, so the name cell stays unpainted and is not made black.
  EXPECT_EQ(g.backColor(name, 1), std::nullopt);
  EXPECT_EQ(g.backColor(name, 3), std::nullopt);
  EXPECT_EQ(g.text(win, 3), "20.1");  // floating columns show one decimal place
  EXPECT_EQ(g.text(win, 1), "20.0");
  EXPECT_EQ(g.columnWidth(1), 0);  // レースキー and 色 are hidden
  EXPECT_EQ(g.columnWidth(2), 0);
  EXPECT_EQ(g.columnWidth(columnOf("馬名")), 13);
}

TEST(ViewerColumnColors, ByItemName) {
  const store::ColorSettings c;
  struct Case {
    const char* item;
    std::int32_t color;
  };
  // The rate is recognised inside longer item names. 最低複勝率 also contains 勝率, so the longer 複勝率 has
  // to win. An item that is no rate gets 0.
  const Case cases[] = {{"最低複勝率", c.複勝率色}, {"レース勝率", c.勝率色},   {"単回収率", c.回収率色},
                        {"レース連対率", c.連対率色}, {"最高配当抜き複回収率", c.回収率色}, {"馬名", 0}};
  for (const Case& k : cases) EXPECT_EQ(columnColorFor(k.item, c).color, k.color) << k.item;
  EXPECT_TRUE(isNameItem("名称"));
  EXPECT_FALSE(isNameItem("グループ名"));
}

TEST_F(ViewerWindowModelTest, HeaderClicksSortAscendingThenDescending) {
  f.addRace("T", "05244811", "20241222", {{"01", "ウ"}, {"02", "ア"}, {"03", "イ"}});
  f.addFavorite("A", "T競走馬データ.馬番 <> ''");
  ASSERT_TRUE(funFavoCreate(f.viewer, f.ui));
  start();
  const long horse = columnOf("馬名");
  window.vaSpread1_HeaderClick(horse);
  EXPECT_THAT(column("馬名"), ElementsAre("ア", "イ", "ウ"));
  // A second click on the same column turns the order round.
  window.vaSpread1_HeaderClick(horse);
  EXPECT_THAT(column("馬名"), ElementsAre("ウ", "イ", "ア"));
  // Another column starts ascending again, although the last sort was descending.
  window.vaSpread1_HeaderClick(columnOf("馬番"));
  EXPECT_THAT(column("馬番"), ElementsAre("01", "02", "03"));
}

TEST_F(ViewerWindowModelTest, WidthsAreStoredAndDoubleClickHandsTheRaceToKVView) {
  f.addRace("T", "05244811", "20241222", {{"01", "アルファ"}});
  f.addFavorite("A", "T競走馬データ.馬番 = '01'");
  ASSERT_TRUE(funFavoCreate(f.viewer, f.ui));
  start();
  const long horse = columnOf("馬名");
  window.vaSpread1.setColumnWidth(horse, 20.5);
  // The handler stores the width the grid has at that moment, so the new width must be set before
  // the call.
  window.vaSpread1_ColWidthChange(horse);
  EXPECT_THAT(f.rows("SELECT サイズ FROM 本日のお気に入り表示設定 WHERE 項目名 = '馬名'"), ElementsAre("20.5"));

  window.vaSpread1_DblClick(1);
  // The race key is taken from the clicked row, although its column is hidden.
  EXPECT_EQ(getPrivateProfileString("KVView", "RACE_KEY", "", f.dir.file("KVView.ini")), "05244811");
}

TEST_F(ViewerWindowModelTest, UpdateAllKeepsTheFiltersShown) {
  fourCourses();
  ASSERT_TRUE(funFavoCreate(f.viewer, f.ui));
  start();
  window.optBa_Click(2);
  window.optRace_Click(11);
  window.cboGroup_Click("G1");
  window.cboName_Click("一番");
  // Regeneration copies the group from the favorite, so afterwards no row of today belongs to G1.
  f.db().Execute("UPDATE お気に入り SET グループ名 = 'G9' WHERE 名称 = '一番'");  // the group goes away
  window.mnuUpdateAll_Click();
  EXPECT_EQ(window.optBaIndex, 2);
  EXPECT_EQ(window.optRaceIndex, 11);
  EXPECT_EQ(window.cboGroup.text, "G1");  // kept in the box although no longer listed
  EXPECT_THAT(window.cboGroup.items, ElementsAre("全て", "G2", "G9"));
  EXPECT_EQ(window.cboName.text, "一番");
  // The kept filter still applies: 一番 is there again, but under G9, so G1 together with 一番 matches
  // no row.
  EXPECT_EQ(window.vaSpread1.rowCount(), 0);
  EXPECT_FALSE(window.isBusy());
  EXPECT_THAT(f.ui.progressLabels, ::testing::Contains("本日のお気に入り一覧作成中です"));
}

TEST_F(ViewerWindowModelTest, ClicksChangeNothingWhileBusy) {
  fourCourses();
  ASSERT_TRUE(funFavoCreate(f.viewer, f.ui));
  start();
  // Sets the flag by hand, in place of a running regeneration, so that each handler can be tried
  // in turn.
  window.setBusy(true);
  window.optBa_Click(1);
  window.optRace_Click(3);
  window.cboGroup_Click("G1");
  window.cboYmd_Click("2024/12/21");
  EXPECT_EQ(window.optBaIndex, 0);
  EXPECT_EQ(window.optRaceIndex, 0);
  EXPECT_EQ(window.cboGroup.text, "全て");
  EXPECT_EQ(window.cboYmd.text, "2024/12/22");
  // All eight rows remain, so none of the four clicks refilled the grid.
  EXPECT_EQ(window.vaSpread1.rowCount(), 8);
}

// A calendar click evaluates that past day; a day with two courses hides the
// third option, a later day with three shows it again.
TEST_F(ViewerWindowModelTest, CalendarClickRegeneratesForThatDay) {
  fourCourses();
  // These past cards have only runner 01, so just the favorite 一番 matches, and each course adds
  // one row: two on the first day and three on the second. The conditions name today's tables but
  // are applied to the past day's data.
  for (const char* key : {"05231111", "06231111"}) f.addRace("D", key, "20231118", {{"01", "過去一"}});
  for (const char* key : {"05231211", "06231211", "08231211"}) f.addRace("D", key, "20231125", {{"01", "過去二"}});
  ASSERT_TRUE(funFavoCreate(f.viewer, f.ui));
  start();
  window.Command2_Click();
  EXPECT_TRUE(window.MonthView1Visible);
  window.MonthView1_DateClick("2023/11/18");
  EXPECT_FALSE(window.MonthView1Visible);
  EXPECT_THAT(window.cboYmd.items, ElementsAre("2023/11/18"));
  EXPECT_THAT(column("馬名"), ElementsAre("過去一", "過去一"));
  EXPECT_FALSE(window.optBa[3].visible);
  EXPECT_THAT(f.ui.progressLabels, ::testing::Contains("2023/11/18分のお気に入り一覧作成中です"));

  window.MonthView1_DateClick("2023/11/25");
  EXPECT_TRUE(window.optBa[3].visible);
  EXPECT_EQ(window.vaSpread1.rowCount(), 3);

  // No race is stored for this day. The list of messages holds this one alone, so the two earlier
  // days were generated without any message.
  window.MonthView1_DateClick("2023/01/01");
  EXPECT_THAT(f.ui.messageTexts(), ElementsAre("2023/01/01の本日のお気に入りは１件もありません"));
  EXPECT_EQ(f.ui.messages.back().caption, "本日のお気に入り");
}

}  // namespace
}  // namespace kv::favorites::test
