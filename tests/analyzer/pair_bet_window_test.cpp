// The pair-bet window frmUmaren: subBunsekiUmaren with its own BOX rules
// (a race counts from its second runner, 馬単 hits only on a 1-2 finish),
// the flow from two favorites and the 11-column rows.

#include <gtest/gtest.h>

#include "analyzer/core/pairbet/pair_bet_analysis.h"
#include "analyzer/core/pairbet/pair_bet_table.h"
#include "tests/analyzer/pair_bet_fixture.h"

namespace kv::analyzer {
namespace {

using pairtest::cellOf;
using pairtest::PairBetFixture;

class PairBetWindowTest : public ::testing::Test {
 protected:
  PairBetWindowTest() {
    f.addRace("05240101", pairtest::fiveHorses(), pairtest::standardPayouts());
    // Only 01 of this race finished in the first three.
    f.addRace("05240105", {{"01", 1}, {"02", 4}, {"03", 5}}, pairtest::standardPayouts());
    f.addFavorite("上位", "テスト", "D成績データ.着順 <= 3");
    f.addFavorite("軸", "軸馬", "D競走馬データ.馬番 = ''01''");
  }
  const Grid& grid() const { return f.umarenWindow.vaSpread2; }
  std::string counts(long row) const {
    const auto at = [&](const char* title) { return cellOf(grid(), title, row); };
    return at("レース数") + "/" + at("レース的中件数") + "/" + at("購入点数") + "/" + at("的中件数") + "/" + at("最高配当");
  }
  std::vector<std::string> labels() const {
    std::vector<std::string> out;
    for (long r = 1; r <= grid().rowCount(); ++r) out.push_back(grid().text(1, r));
    return out;
  }

  PairBetFixture f;
};

TEST_F(PairBetWindowTest, BoxCountsRacesFromTheSecondRunner) {
  f.umarenWindow.setSyurui(1);
  EXPECT_EQ(f.umarenWindow.frmFavoCaption[0], "ＢＯＸ用お気に入り");
  EXPECT_FALSE(f.umarenWindow.frmFavo1Visible);
  f.umarenWindow.txtFavorite[0] = "上位";
  ASSERT_TRUE(subBunsekiUmaren(f.state, f.umarenWindow, f.ui));
  EXPECT_EQ(PairBetFixture::errors(), std::vector<std::string>{});
  EXPECT_EQ(f.ui.progressLabels, std::vector<std::string>{"分析中です"});
  EXPECT_FALSE(f.ui.progressVisible);

  ASSERT_EQ(grid().columnCount(), 11);
  EXPECT_EQ(grid().title(1), "");
  EXPECT_EQ(grid().title(2), "レース数");
  EXPECT_EQ(grid().title(11), "最高配当抜き回収率");
  EXPECT_EQ(labels(), (std::vector<std::string>{"馬連", "ワイド", "馬単", "３連複"}));
  EXPECT_EQ(grid().cellKind(1, 1), CellKind::StaticText);
  // Race 05240105 has a single runner of the favorite: not counted.
  EXPECT_EQ(counts(1), "1/1/3/1/1000");
  EXPECT_EQ(counts(2), "1/1/3/3/10000");
  EXPECT_EQ(counts(3), "1/1/6/1/1999");  // both orders in one counter
  EXPECT_EQ(counts(4), "1/1/1/1/5000");
  // 回収率 above 100 gets the fixed colour whatever the settings say.
  f.state.colors.回収率色 = 1;
  EXPECT_EQ(cellOf(grid(), "回収率", 1), "333.3");
  EXPECT_EQ(grid().backColor(8, 1), std::optional<std::int32_t>(8421631));
  EXPECT_EQ(cellOf(grid(), "回収率", 3), "333.2");
  EXPECT_EQ(grid().backColor(11, 1), std::nullopt);  // (1000 - 1000) / 3
}

TEST_F(PairBetWindowTest, BoxUmatanHitsOnlyOnAFirstSecondFinish) {
  // A dead heat for first: 01 and 02 both 1st.
  f.addRace("05240107", {{"01", 1}, {"02", 1}, {"03", 3}}, pairtest::PairPayoutRow{{}, {{"0102", 500}}, {}, {{"0102", 800}, {"0201", 900}}, {}});
  f.umarenWindow.setSyurui(1);
  f.umarenWindow.txtFavorite[0] = "上位";
  ASSERT_TRUE(subBunsekiUmaren(f.state, f.umarenWindow, f.ui));
  // Race 05240101 as above; race 05240107 adds six 馬単 tickets and no hit.
  EXPECT_EQ(counts(3), "2/1/12/1/1999");
}

TEST_F(PairBetWindowTest, FlowFromTwoFavoritesShowsBothDirections) {
  f.umarenWindow.setSyurui(0);
  f.umarenWindow.txtFavorite[0] = "軸馬";
  f.umarenWindow.chkFavoGroup[0] = true;
  f.umarenWindow.txtFavorite[1] = "上位";
  ASSERT_TRUE(subBunsekiUmaren(f.state, f.umarenWindow, f.ui));
  EXPECT_EQ(PairBetFixture::errors(), std::vector<std::string>{});
  EXPECT_EQ(labels(), (std::vector<std::string>{"馬連", "ワイド", "馬単１着流し", "馬単２着流し", "３連複"}));
  // Axis 01 of race 05240101 with partners 02 and 03; 05240105 has no partner.
  EXPECT_EQ(counts(1), "1/1/2/1/1000");
  EXPECT_EQ(counts(2), "1/1/2/2/999");
  EXPECT_EQ(counts(3), "1/1/2/1/1999");
  EXPECT_EQ(counts(4), "1/0/2/0/0");
  EXPECT_EQ(counts(5), "1/1/1/1/5000");

  const std::string table = pairBetTable(grid());
  EXPECT_EQ(table.substr(0, table.find('\n')).find("レース数"), 14u);  // 馬単１着流し is 12 bytes wide, then 2 blanks
  EXPECT_NE(table.find("馬単２着流し"), std::string::npos);
}

TEST_F(PairBetWindowTest, FavoriteSelectingNothingGivesTheNoDataMessage) {
  f.addFavorite("なし", "テスト", "D成績データ.着順 = 99");
  f.umarenWindow.txtFavorite[0] = "なし";
  f.umarenWindow.setSyurui(1);
  EXPECT_FALSE(subBunsekiUmaren(f.state, f.umarenWindow, f.ui));
  ASSERT_EQ(f.ui.messages.size(), 1u);
  EXPECT_EQ(f.ui.messages[0].text, "対象データは１件もありません、条件を変えて再度行って下さい");
}

}  // namespace
}  // namespace kv::analyzer
