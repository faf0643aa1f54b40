// The viewer's display query: its text from the filters and the shown items,
// the half-width item names R and QPT印 of the default rows standing for the
// full-width columns Ｒ and ＱＰＴ印, and values quoted as data.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "favorites/core/display_query.h"
#include "favorites/core/display_settings.h"
#include "favorites/core/item_names.h"
#include "favorites/core/viewer_startup.h"
#include "tests/favorites/generator_fixture.h"

namespace kv::favorites::test {
namespace {

using ::testing::ElementsAre;

const DisplayColumns kColumns({"年月日", "開催場所", "Ｒ", "馬番", "馬名", "ＱＰＴ印", "グループ名", "名称"},
                              {"名称", "作者名", "色"});

TEST(ViewerDisplayQuery, TextFromFiltersAndShownItems) {
  const std::vector<DisplayItem> shown = {{"開催場所", 1, 3, "T本日のお気に入り"},
                                          {"R", 2, 2, "T本日のお気に入り"},
                                          {"QPT印", 3, 2, "T本日のお気に入り"},
                                          {"作者名", 4, 5, "お気に入り"}};
  DisplayFilters filters;
  filters.date = "2024/12/22";
  EXPECT_EQ(buildDisplayQuery(filters, shown, kColumns).text(),
            "SELECT レースキー,色,T本日のお気に入り.開催場所 AS 開催場所,T本日のお気に入り.Ｒ AS R,"
            "T本日のお気に入り.ＱＰＴ印 AS QPT印,お気に入り.作者名 AS 作者名 FROM T本日のお気に入り INNER JOIN お気に入り "
            "ON T本日のお気に入り.名称 = お気に入り.名称 where T本日のお気に入り.年月日 = '20241222' order by "
            "T本日のお気に入り.開催場所,T本日のお気に入り.Ｒ,T本日のお気に入り.馬番,T本日のお気に入り.グループ名,"
            "T本日のお気に入り.名称");

  filters = {"2024/12/22", "東京", "11", "G's", "order by 名称", "作者"};
  const DisplayQuery query = buildDisplayQuery(filters, {}, kColumns);
  EXPECT_EQ(query.selectFromWhere,
            "SELECT レースキー,色 FROM T本日のお気に入り INNER JOIN お気に入り ON T本日のお気に入り.名称 = お気に入り.名称 "
            "where T本日のお気に入り.年月日 = '20241222' AND T本日のお気に入り.開催場所='東京' AND "
            "T本日のお気に入り.Ｒ='11' AND T本日のお気に入り.グループ名 ='G''s' AND "
            "T本日のお気に入り.名称 ='order by 名称' AND お気に入り.作者名 ='作者'");
  // The by-favorite order replaces the display order, whatever a value holds.
  EXPECT_EQ(query.byFavoriteText(),
            query.selectFromWhere +
                " order by T本日のお気に入り.グループ名,T本日のお気に入り.名称,T本日のお気に入り.開催場所,"
                "T本日のお気に入り.Ｒ,T本日のお気に入り.馬番");
}

TEST(ViewerDisplayQuery, ItemNamesMatchColumnsOfEitherWidth) {
  EXPECT_EQ(kColumns.columnFor("T本日のお気に入り", "R"), "Ｒ");
  EXPECT_EQ(kColumns.columnFor("T本日のお気に入り", "ＱＰＴ印"), "ＱＰＴ印");
  EXPECT_EQ(kColumns.columnFor("お気に入り", "作者名"), "作者名");
  EXPECT_EQ(kColumns.columnFor("T本日のお気に入り", "無い項目"), "無い項目");
  EXPECT_EQ(narrowWidth("ＡＢ１　印"), "AB1 印");
  EXPECT_TRUE(sameItemName("QPT印", "ＱＰＴ印"));
  EXPECT_FALSE(sameItemName("R", "Ｒ印"));
  EXPECT_EQ(findItemName({"Ｒ", "R"}, "R"), 1);  // the exact name first
}

// On a store: the default rows R and QPT印 show the columns Ｒ and ＱＰＴ印,
// and a store whose rows were renamed to the full-width names keeps working.
TEST(ViewerDisplayQuery, DefaultRowsShowTheFullWidthColumns) {
  GeneratorFixture f;
  f.addRace("T", "05244811", "20241222", {{"03", "アルファ", "2"}});
  f.addFavorite("A", "T競走馬データ.馬番 = '03'");
  f.db().Execute("ALTER TABLE お気に入り ADD COLUMN 色 LONG");
  ASSERT_TRUE(generateAtStartup(f.viewer, f.ui, false));
  subDB_Init(f.db());
  DisplayFilters filters;
  filters.date = "2024/12/22";
  auto shownRow = [&] {
    const DisplayQuery query = buildDisplayQuery(filters, readShownItems(f.db()), DisplayColumns::read(f.db()));
    return f.rows(query.text());
  };
  const auto rows = shownRow();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_THAT(rows[0], ::testing::StartsWith("05244811||東京|11|03|アルファ|○|○|○|○|"));

  f.db().Execute("UPDATE 本日のお気に入り表示設定 SET 項目名='Ｒ' WHERE 項目名='R'");
  EXPECT_EQ(shownRow(), rows);
}

TEST(ViewerDisplaySettings, ShownAndHiddenItemsTrimmed) {
  GeneratorFixture f;
  subDB_Init(f.db());
  f.db().Execute("UPDATE 本日のお気に入り表示設定 SET 項目名=' 馬名 ' WHERE 項目名='馬名'");
  const auto shown = readShownItems(f.db());
  ASSERT_EQ(shown.size(), 25u);
  EXPECT_EQ(shown[3].item, "馬名");
  EXPECT_EQ(shown[3].size, 13);
  EXPECT_EQ(shown[3].table, "T本日のお気に入り");
  EXPECT_EQ(readShownItemNames(f.db())[1], "R");
  EXPECT_EQ(readHiddenItemNames(f.db()).size(), 23u);
}

}  // namespace
}  // namespace kv::favorites::test
