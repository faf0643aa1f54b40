// subKekkaHyoujiUma2 through the analysis command subBunseki on hand-made
// races: BOX and both flows, with and without keys, the row sets, the
// limits and the result grid's layout.

#include <gtest/gtest.h>

#include "analyzer/core/engine/analysis.h"
#include "analyzer/core/export/csv_export.h"
#include "analyzer/core/pairbet/pair_bet_analysis.h"
#include "analyzer/core/pairbet/partner_statement.h"
#include "analyzer/core/query/query_builder.h"
#include "tests/analyzer/pair_bet_fixture.h"

namespace kv::analyzer {
namespace {

using pairtest::cellOf;
using pairtest::Horse;
using pairtest::PairBetFixture;
using pairtest::PairPayoutRow;

// Drives the pair-bet analysis end to end over small hand-made races and checks the figures it
// puts into the grids. A test first adds its races, then sets the condition and, for a flow, the
// favorite in txtJiku, and calls analyse last, because the scan reads all of these. Results come
// back through vaSpread2, read by column title and by row counted from 1, while vaSpread4 lists
// the runners taken into account. The closing test works one level lower and compares two ways of
// opening the partner query for the same axis.
class PairBetScanTest : public ::testing::Test {
 protected:
  PairBetScanTest() {
    // The backColor checks rely on this threshold of 100 and on colour 255.
    f.state.colors.回収率値 = 100;
    f.state.colors.回収率色 = 255;
  }

  // Kind 1 is BOX. In kind 2 the condition selects the partners and txtJiku the axis; in kind 3
  // the two change places. The result is false when no row was found or the run was cancelled.
  bool analyse(int kind) {
    f.window.setAnalysisKind(static_cast<AnalysisKind>(kind));
    return subBunseki(f.state, f.window, f.ui, false);
  }

  const Grid& grid() const { return f.window.vaSpread2; }
  std::string at(const std::string& title, long row) const { return cellOf(grid(), title, row); }
  std::vector<std::string> betLabels() const {
    std::vector<std::string> labels;
    for (long r = 1; r <= grid().rowCount(); ++r) labels.push_back(at("馬券種類", r));
    return labels;
  }
  // レース数, レース的中件数, 購入点数, 的中件数, 最高配当 of a row, joined by "/".
  std::string counts(long row) const {
    // "2/2/13/2/1000" reads as two races, both with a hit, 13 tickets, two winning tickets and a
    // highest payout of 1000. Without a hit the last part is 0.
    return at("レース数", row) + "/" + at("レース的中件数", row) + "/" + at("購入点数", row) + "/" + at("的中件数", row) +
           "/" + at("最高配当", row);
  }

  PairBetFixture f;
};

// Race 1: 01 … 05 finishing in order, everything sold. Race 2: 馬連 not
// sold (枠連 instead), ワイド "0000", 馬単 and ３連複 Null.
void addTwoRaces(PairBetFixture& f) {
  // Race 1 alone sells ワイド, 馬単 and ３連複, so their race counts must stay at 1 while 馬連 reaches 2: a
  // bet that a race did not sell adds neither a race nor tickets.
  f.addRace("05240101", pairtest::fiveHorses(), pairtest::standardPayouts());
  PairPayoutRow p;
  p.wakuren = {{"35", 720}};
  p.umaren = {{"0000", 0}};
  p.wide = {{"0000", 0}};
  f.addRace("05240102", {{"05", 1}, {"03", 2}, {"07", 3}}, p);
}

TEST_F(PairBetScanTest, BoxWithoutKeysShowsFourRowsAndCountsEveryBet) {
  addTwoRaces(f);
  f.setCondition("D番組データ.レースキー <> ''");
  ASSERT_TRUE(analyse(1));
  EXPECT_EQ(PairBetFixture::errors(), std::vector<std::string>{});
  EXPECT_EQ(betLabels(), (std::vector<std::string>{"馬連", "ワイド", "馬単", "３連複"}));
  // Two columns belong to the bet, its name and a hidden order number, and sixteen follow for the
  // figures. A key adds two more on the left, and the tag holds the number of keys as text.
  EXPECT_EQ(grid().columnCount(), 18);
  EXPECT_EQ(grid().tag(), "0");
  EXPECT_EQ(f.window.keyColumnCount, 0);

  // 馬連: ten pairs in race 1 (0102 hits 1000), three in race 2 (03-05 hits as 枠連 "35" 720).
  EXPECT_EQ(counts(1), "2/2/13/2/1000");
  EXPECT_EQ(at("レース的中率", 1), "100.0");
  EXPECT_EQ(at("的中率", 1), "15.4");
  // The sum of the payouts divided by the tickets is the percentage: (1000 + 720) / 13 = 132.3.
  // Without the highest payout it is 720 / 13 = 55.4.
  EXPECT_EQ(at("回収率", 1), "132.3");
  EXPECT_EQ(at("平均配当", 1), "860.0");
  EXPECT_EQ(at("最高配当抜き回収率", 1), "55.4");
  EXPECT_EQ(at("～990", 1), "1");
  EXPECT_EQ(at("～1990", 1), "1");
  // ワイド: only race 1 sold it; three hits 400, 999, 10000.
  EXPECT_EQ(counts(2), "1/1/10/3/10000");
  // 400 and 999 both count here, so this band reaches up to 999 in spite of its title; the 1000 of
  // 馬連 went into the next one.
  EXPECT_EQ(at("～990", 2), "2");
  // The lower bound of the open band is inclusive, as the payout is exactly 10000.
  EXPECT_EQ(at("10000～", 2), "1");
  EXPECT_EQ(at("回収率", 2), "1139.9");
  // 馬単: both orders of each pair in one record; 01 then 02 hits.
  EXPECT_EQ(counts(3), "1/1/20/1/1999");
  EXPECT_EQ(at("回収率", 3), "100.0");  // 99.95: shown rounded, not above 100
  // ３連複: ten triples, 010203 hits.
  EXPECT_EQ(counts(4), "1/1/10/1/5000");
  EXPECT_EQ(at("～9990", 4), "1");

  // 回収率 and 最高配当抜き回収率 coloured only when strictly above 回収率値.
  const long returnRate = 2 * 0 + 9, withoutTop = 2 * 0 + 12;
  // 132.3 is above the threshold of 100. The column number is twice the number of keys plus a
  // fixed place, since the key columns come first.
  EXPECT_EQ(grid().backColor(returnRate, 1), std::optional<std::int32_t>(255));
  EXPECT_EQ(grid().backColor(withoutTop, 1), std::nullopt);
  EXPECT_EQ(grid().backColor(returnRate, 3), std::nullopt);
  EXPECT_EQ(grid().backColor(withoutTop, 2), std::optional<std::int32_t>(255));  // 1399 / 10

  // The runner list holds every counted runner; the result tab is shown.
  EXPECT_EQ(f.window.vaSpread4.rowCount(), 8);
  EXPECT_TRUE(f.window.vaSpread4.isVisible());
  EXPECT_EQ(f.window.SSTab1, 1);
}

// 01 and 02 dead-heat for first, 03 third: 馬連 and both 馬単 orders hit.
TEST_F(PairBetScanTest, DeadHeatForFirstHitsBothUmatanOrders) {
  PairPayoutRow p = pairtest::standardPayouts();
  p.umatan = {{"0102", 800}, {"0201", 900}};
  f.addRace("05240101", {{"01", 1}, {"02", 1}, {"03", 3}, {"04", 4}}, p);
  f.setCondition("D番組データ.レースキー <> ''");
  ASSERT_TRUE(analyse(1));
  EXPECT_EQ(counts(1), "1/1/6/1/1000");
  // Four runners give 4 * 3 = 12 ordered tickets. Both 0102 and 0201 pay, 800 and 900, which makes
  // two hits averaging 850 but still one race with a hit.
  EXPECT_EQ(counts(3), "1/1/12/2/900");
  EXPECT_EQ(at("平均配当", 3), "850.0");
  EXPECT_EQ(at("レース的中件数", 3), "1");
}

TEST_F(PairBetScanTest, ScratchedRunnersBuyNothingAndAreNotListed) {
  std::vector<Horse> horses = pairtest::fiveHorses();
  // The finishing positions 4 and 5 stay in place, so the anomaly code by itself must remove these
  // two. Three runners are left, which gives three pairs and one triple.
  horses[3].anomaly = "1";
  horses[4].anomaly = "2";
  f.addRace("05240101", horses, pairtest::standardPayouts());
  f.setCondition("D番組データ.レースキー <> ''");
  ASSERT_TRUE(analyse(1));
  EXPECT_EQ(counts(1), "1/1/3/1/1000");
  EXPECT_EQ(counts(4), "1/1/1/1/5000");
  EXPECT_EQ(f.window.vaSpread4.rowCount(), 3);
}

// In this scan a race counts for the two-horse bets from its first qualifying runner, even though
// one runner makes no pair. The pair-bet window has a different rule and counts from the second.
TEST_F(PairBetScanTest, BoxWithOneQualifyingRunnerCountsTheRaceWithoutTickets) {
  f.addRace("05240101", pairtest::fiveHorses(), pairtest::standardPayouts());
  f.setCondition("D競走馬データ.馬番 = '01'");
  ASSERT_TRUE(analyse(1));
  EXPECT_EQ(betLabels(), (std::vector<std::string>{"馬連", "ワイド", "馬単", "３連複"}));
  EXPECT_EQ(counts(1), "1/0/0/0/0");
  EXPECT_EQ(counts(2), "1/0/0/0/0");
  EXPECT_EQ(counts(3), "1/0/0/0/0");
  EXPECT_EQ(counts(4), "0/0/0/0/0");  // ３連複 needs three runners
  // With no tickets, and in row 4 no races either, the rates must come out as 0.0 instead of a
  // division by zero.
  EXPECT_EQ(at("的中率", 1), "0.0");
  EXPECT_EQ(at("レース的中率", 4), "0.0");
}

// Runner 01 (斤量 57) wins, 02 and 03 (55) are second and third: two
// groups, the first to appear sorting last.
TEST_F(PairBetScanTest, BoxWithTwoKeysCountsEachPairInBothGroups) {
  // A pair across the groups is entered in both, so the 馬連 rows add up to 3 + 2 = 5 tickets
  // although the race has three pairs.
  f.addRace("05240101", {{"01", 1, 57}, {"02", 2, 55}, {"03", 3, 55}}, pairtest::standardPayouts());
  f.setCondition("D番組データ.レースキー <> ''");
  f.window.txtKomoku[0] = "開催場所";
  f.window.txtKomoku[1] = "斤量";
  f.window.txtRange[1] = "0";
  ASSERT_TRUE(analyse(1));
  EXPECT_EQ(PairBetFixture::errors(), std::vector<std::string>{});
  // Each key takes a label column and, right after it, a column for the raw value that width 0
  // hides.
  ASSERT_EQ(grid().columnCount(), 2 * 2 + 18);
  EXPECT_EQ(grid().title(1), "開催場所");
  EXPECT_EQ(grid().title(3), "斤量");
  EXPECT_EQ(grid().title(5), "馬券種類");
  EXPECT_EQ(grid().columnWidth(2), 0);
  EXPECT_EQ(grid().columnWidth(4), 0);
  EXPECT_EQ(grid().columnWidth(6), 0);
  EXPECT_EQ(grid().tag(), "2");

  // With keys the one 馬単 row of BOX becomes two, because it now matters whether the group's runner
  // is first or second.
  const std::vector<std::string> group = {"馬連", "ワイド", "馬単１着流し", "馬単２着流し", "３連複"};
  std::vector<std::string> both = group;
  both.insert(both.end(), group.begin(), group.end());
  ASSERT_EQ(betLabels(), both);
  for (long r = 1; r <= 5; ++r) {
    EXPECT_EQ(grid().text(1, r), "東京");
    EXPECT_EQ(grid().text(3, r), "55") << r;
    EXPECT_EQ(grid().text(3, r + 5), "57") << r;
    EXPECT_EQ(grid().number(6, r), r - 1);  // bet order
  }
  // 斤量 55 (02, 03): 02-01 and 03-01 with group 57, 03-02 alone.
  EXPECT_EQ(counts(1), "1/1/3/1/1000");
  EXPECT_EQ(counts(2), "1/1/3/3/10000");
  EXPECT_EQ(counts(3), "1/0/4/0/0");     // its own runner first: 02-01, 03-01, 03-02 and 02-03
  // The pair 02-03 lies inside the group and both its orders went into the row above. That leaves
  // 01-02 and 01-03 here.
  EXPECT_EQ(counts(4), "1/1/2/1/1999");  // 01 first: 01-02 hits
  // Two runners of the triple share this group, yet it is entered once and not once per runner.
  EXPECT_EQ(counts(5), "1/1/1/1/5000");
  // 斤量 57 (01).
  EXPECT_EQ(counts(6), "1/1/2/1/1000");
  // The hits are 01-02 with 400 and 01-03 with 999. The 10000 of 02-03 has no runner in this
  // group.
  EXPECT_EQ(counts(7), "1/1/2/2/999");
  EXPECT_EQ(counts(8), "1/1/2/1/1999");
  EXPECT_EQ(counts(9), "1/0/2/0/0");
  // The triple 01-02-03 once in each group among its runners'.
  EXPECT_EQ(counts(10), "1/1/1/1/5000");
}

TEST_F(PairBetScanTest, HiddenKeyValuesAreNumericCellsTheCsvWritesUnquoted) {
  f.addRace("05240101", {{"01", 1, 57}, {"02", 2, 55.5}, {"03", 3, 55.5}}, pairtest::standardPayouts());
  f.setCondition("D番組データ.レースキー <> ''");
  f.window.txtKomoku[0] = "斤量";
  f.window.txtRange[0] = "0";
  ASSERT_TRUE(analyse(1));
  ASSERT_EQ(grid().text(1, 1), "55.5");
  EXPECT_EQ(grid().cellKind(2, 1), CellKind::Decimal);
  EXPECT_EQ(grid().text(2, 1), "55.5");
  // Row 6 opens the second group, after the five bets of the first. The cell kind follows the
  // value and not the column: 57 is an Integer below a Decimal 55.5.
  EXPECT_EQ(grid().cellKind(2, 6), CellKind::Integer);
  EXPECT_EQ(grid().text(2, 6), "57");
  // The label is text, the raw value beside it a number, as in single-horse results.
  EXPECT_EQ(csvLine(grid(), 1).rfind("\"55.5\",55.5,\"馬連\",0,", 0), 0u) << csvLine(grid(), 1);
  // A search by rfind from position 0 can match at the start alone, so 0 means that the line
  // begins with this text. The figures after it are left open.
  EXPECT_EQ(csvLine(grid(), 6).rfind("\"57\",57,\"馬連\",0,", 0), 0u) << csvLine(grid(), 6);
}

TEST_F(PairBetScanTest, AxisFlowWithOnePartnerHasNoSanrenpuku) {
  f.addRace("05240101", pairtest::fiveHorses(), pairtest::standardPayouts());
  f.addFavorite("相手", "テスト", "D競走馬データ.馬番 = ''02''");
  // The condition gives the axis 01 and the favorite gives its one partner 02, so a two-horse bet
  // has a single ticket.
  f.setCondition("D競走馬データ.馬番 = '01'");
  f.window.txtJiku = "相手";
  ASSERT_TRUE(analyse(3));
  EXPECT_EQ(PairBetFixture::errors(), std::vector<std::string>{});
  EXPECT_EQ(betLabels(), (std::vector<std::string>{"馬連", "ワイド", "馬単１着流し", "馬単２着流し", "３連複"}));
  EXPECT_EQ(counts(1), "1/1/1/1/1000");
  EXPECT_EQ(counts(2), "1/1/1/1/400");
  EXPECT_EQ(counts(3), "1/1/1/1/1999");  // 01 then 02
  EXPECT_EQ(counts(4), "1/0/1/0/0");     // 02 then 01
  // A triple needs the axis and two partners. The row is still shown, with the race left out of
  // its count.
  EXPECT_EQ(counts(5), "0/0/0/0/0");
  EXPECT_EQ(f.window.vaSpread4.rowCount(), 1);  // the axis runner
}

TEST_F(PairBetScanTest, PartnerFlowWithoutKeysShowsFiveRowsAndListsThePartners) {
  addTwoRaces(f);
  f.addFavorite("軸", "テスト", "D競走馬データ.馬番 = ''01''");
  // The axis 01 also meets this condition but is never its own partner, which is why two tickets
  // are expected and not three.
  f.setCondition("D成績データ.着順 <= 3");
  f.window.txtJiku = "軸";
  ASSERT_TRUE(analyse(2));
  EXPECT_EQ(PairBetFixture::errors(), std::vector<std::string>{});
  EXPECT_EQ(betLabels(), (std::vector<std::string>{"馬連", "ワイド", "馬単１着流し", "馬単２着流し", "３連複"}));
  // Axis 01 of race 1 with partners 02 and 03 (race 2 has no 01).
  EXPECT_EQ(counts(1), "1/1/2/1/1000");
  // 01-02 pays 400 and 01-03 pays 999. The 10000 of 02-03 stays out because neither runner is the
  // axis.
  EXPECT_EQ(counts(2), "1/1/2/2/999");
  EXPECT_EQ(counts(3), "1/1/2/1/1999");
  EXPECT_EQ(counts(4), "1/0/2/0/0");
  EXPECT_EQ(counts(5), "1/1/1/1/5000");
  ASSERT_EQ(f.window.vaSpread4.rowCount(), 2);
  EXPECT_EQ(f.window.vaSpread4.text(4, 1), "02");
  EXPECT_EQ(f.window.vaSpread4.text(4, 2), "03");
}

TEST_F(PairBetScanTest, PartnerFlowGroupsByThePartnersKeys) {
  // The axis has no weight of its own here and opens no group: the groups come from the partners'
  // 57 and 55.
  f.addRace("05240101", {{"01", 1}, {"02", 2, 57}, {"03", 3, 55}}, pairtest::standardPayouts());
  f.addFavorite("軸", "テスト", "D競走馬データ.馬番 = ''01''");
  f.setCondition("D番組データ.レースキー <> ''");
  f.window.txtJiku = "軸";
  f.window.txtKomoku[0] = "斤量";
  f.window.txtRange[0] = "0";
  ASSERT_TRUE(analyse(2));
  // Two groups of five bets, sorted by weight, so 55 takes rows 1 to 5 and 57 takes rows 6 to 10.
  ASSERT_EQ(grid().rowCount(), 10);
  EXPECT_EQ(grid().text(1, 1), "55");
  EXPECT_EQ(counts(1), "1/0/1/0/0");       // 01-03
  EXPECT_EQ(counts(2), "1/1/1/1/999");
  EXPECT_EQ(counts(5), "1/1/1/1/5000");    // 01-03-02 in 03's group as well
  EXPECT_EQ(grid().text(1, 6), "57");
  EXPECT_EQ(counts(6), "1/1/1/1/1000");    // 01-02
  EXPECT_EQ(counts(8), "1/1/1/1/1999");
  EXPECT_EQ(counts(10), "1/1/1/1/5000");
}

TEST_F(PairBetScanTest, NineteenthRunnerOfARaceFailsAndTheScanGoesOn) {
  std::vector<Horse> horses;
  // The runner numbers are padded to two digits, from "01" to "19".
  for (int n = 1; n <= 19; ++n) horses.push_back({(n < 10 ? "0" : "") + std::to_string(n), n});
  f.addRace("05240101", horses, pairtest::standardPayouts());
  f.addRace("05240102", pairtest::fiveHorses(), pairtest::standardPayouts());
  f.setCondition("D番組データ.レースキー <> ''");
  ASSERT_TRUE(analyse(1));
  EXPECT_EQ(PairBetFixture::errors(), std::vector<std::string>{"subKekkaHyoujiUma2 9"});
  EXPECT_EQ(errorLogger().entries().back().error.description, "インデックスが有効範囲にありません。");
  // The first eighteen runners still give 18 * 17 / 2 = 153 pairs and the second race adds 10, so
  // 163 tickets show that one runner was dropped and nothing else.
  EXPECT_EQ(at("購入点数", 1), std::to_string(18 * 17 / 2 + 10));
  EXPECT_EQ(at("レース数", 1), "2");
}

TEST_F(PairBetScanTest, SevenKeysAreReportedAndTheFirstSixUsed) {
  f.addRace("05240101", pairtest::fiveHorses(), pairtest::standardPayouts());
  f.setCondition("D番組データ.レースキー <> ''");
  const char* items[] = {"開催場所", "Ｒ", "距離", "馬番", "斤量", "ローテーション", "着順"};
  for (int i = 0; i < 7; ++i) f.window.txtKomoku[static_cast<std::size_t>(i)] = items[i];
  ASSERT_TRUE(analyse(1));
  // This must stop the test on an empty list, because front() below would then be undefined.
  ASSERT_FALSE(PairBetFixture::errors().empty());
  EXPECT_EQ(PairBetFixture::errors().front(), "subKekkaHyoujiUma2 9");
  EXPECT_EQ(grid().columnCount(), 2 * 6 + 18);
  EXPECT_EQ(grid().tag(), "6");
  // The label of key n stands in column 2n - 1, so 11 belongs to the sixth key and 着順 has no
  // column.
  EXPECT_EQ(grid().title(11), "ローテーション");
}

TEST_F(PairBetScanTest, WidthsComeFromTheDisplaySettings) {
  f.addRace("05240101", pairtest::fiveHorses(), pairtest::standardPayouts());
  // The last value is the width: 12 for 購入点数 and 14 for 馬券種類. The rows must be in the table before
  // the analysis runs.
  f.db().Execute("INSERT INTO 分析結果表示設定 VALUES ('購入点数', 1, 12)");
  f.db().Execute("INSERT INTO 分析結果表示設定 VALUES ('馬券種類', 2, 14)");
  f.setCondition("D番組データ.レースキー <> ''");
  ASSERT_TRUE(analyse(1));
  EXPECT_EQ(grid().columnWidth(1), 14);
  // The hidden order column keeps width 0 although the bet name beside it has a setting.
  EXPECT_EQ(grid().columnWidth(2), 0);
  EXPECT_EQ(grid().columnWidth(6), 12);
}

TEST_F(PairBetScanTest, NoRowsShowsTheMessageAndCancelStops) {
  f.addRace("05240101", pairtest::fiveHorses(), pairtest::standardPayouts());
  f.setCondition("D番組データ.レースキー = 'x'");
  EXPECT_FALSE(analyse(1));
  ASSERT_EQ(f.ui.messages.size(), 1u);
  EXPECT_EQ(f.ui.messages[0].text, "対象データは１件もありません、条件を変えて再度行って下さい");
  EXPECT_TRUE(f.ui.messages[0].systemModal);

  // The condition finds rows again, so the false result below comes from the cancel and not from
  // missing data.
  f.setCondition("D番組データ.レースキー <> ''");
  f.ui.cancelAfterChecks = 0;
  EXPECT_FALSE(analyse(1));
  // A cancelled run must take its progress display down as well.
  EXPECT_FALSE(f.ui.progressVisible);
}

// The partner statement prepared once gives the rows the statement built
// for each axis gives.
TEST(PartnerStatement, ReboundStatementMatchesTheBuiltOne) {
  PairBetFixture f;
  f.addRace("05240101", pairtest::fiveHorses(), pairtest::standardPayouts());
  f.addRace("05240102", {{"01", 2}, {"02", 1}, {"03", 3}}, pairtest::standardPayouts());
  // Leaves out runner 05, who finished fifth in the first race.
  f.setCondition("D成績データ.着順 <> 5");
  const auto build = [&](std::string_view race, std::string_view horse) {
    return funSqlCreateUmaRace(f.state, f.window, race, horse, 2);
  };
  PartnerStatement reused(f.db(), build);
  ASSERT_TRUE(reused.reused());
  // The first builder yields a statement whose race and horse can be bound anew. This one adds the
  // race unquoted whenever it contains the \x1e mark, which rules that out and forces a statement
  // per axis. Real keys lack the mark, so the rows asked for stay the same.
  PartnerStatement perAxis(f.db(), [&](std::string_view race, std::string_view horse) {
    std::string sql = build(race, horse);
    // A race key without its quotes cannot become a parameter.
    return race.find('\x1e') != std::string_view::npos ? sql + " AND " + std::string(race) + " = 1" : sql;
  });
  ASSERT_FALSE(perAxis.reused());
  // The last key has no race: both ways must then return nothing, also after an earlier race gave
  // rows.
  for (const char* race : {"05240101", "05240102", "05249999"}) {
    for (const char* horse : {"01", "03"}) {
      std::vector<std::string> a, b;
      // Columns count from 0, so 3 is 馬番 and 7 is 着順 in the partner select list.
      for (db::Statement& s = reused.open(race, horse); s.step();) a.push_back(s.columnText(3) + s.columnText(7));
      for (db::Statement& s = perAxis.open(race, horse); s.step();) b.push_back(s.columnText(3) + s.columnText(7));
      EXPECT_EQ(a, b) << race << " " << horse;
    }
  }
  // The comparison above would also pass if both lists were empty, so one result is pinned: 01 is
  // missing as the axis and 05 through the condition.
  std::vector<std::string> rows;
  for (db::Statement& s = reused.open("05240101", "01"); s.step();) rows.push_back(s.columnText(3));
  EXPECT_EQ(rows, (std::vector<std::string>{"02", "03", "04"}));
}

}  // namespace
}  // namespace kv::analyzer
