// The single-horse scan on hand-made races: every statistic of a result
// row, dead heats, skipped runs, missing odds, race counting, keys with
// merged rows and averaged groups, the history and the driver.

#include <gtest/gtest.h>

#include "analyzer/core/engine/analysis.h"
#include "analyzer/core/engine/lower_bound.h"
#include "analyzer/core/engine/result_columns.h"
#include "tests/analyzer/race_fixture.h"

namespace kv::analyzer::enginetest {
namespace {

// Small hand-made races are put into a fixture, a statement is run over them, and the grids of the
// analysis window are compared with figures that can be worked out by hand. Most tests call the
// scan directly: it fills the result grid vaSpread2 and the runner list vaSpread4, and an analysis
// without keys also adds a row to the history grids vaSpread5 and vaSpread6. Keys are set in
// txtKomoku and their ranges in txtRange before the scan, and the statement has to select and
// order the matching columns. The last tests go through subBunseki, which builds the statement
// itself and also handles the tabs, the list layout and the progress window.
constexpr const char* kNoData = "対象データは１件もありません、条件を変えて再度行って下さい";

// The fixture is rebuilt for each test, so races, window contents and recorded messages do not
// carry over. Within one test they do accumulate, which the history test relies on.
class EngineTest : public ::testing::Test {
 protected:
  RaceFixture f;

  // Two races: Tokyo 1600 m with a full field and Nakayama 2000 m with a
  // scratched runner.
  void addTwoRaces() {
    // A runner is given as number, name, finishing place and odds. The two payout lists after the
    // field are win and place, each by horse number.
    f.addRace("05240101", "20240101", 1600,
              {{"01", "アルファ", 1, 2.0}, {"02", "ベータ", 2, 4.0}, {"03", "ガンマ", 3, 8.0}, {"04", "デルタ", 4, 10.0}},
              {{{"01", 200}}, {{"01", 110}, {"02", 150}, {"03", 300}}});
    // The scratched runner has neither place nor odds, and its anomaly code makes the scan skip
    // it. The two races therefore give 4 + 3 = 7 counted runs.
    Runner scratched{"04", "イプシロン", std::nullopt, std::nullopt};
    scratched.anomaly = "1";
    f.addRace("06240102", "20240102", 2000,
              {{"01", "ゼータ", 2, 3.0}, {"02", "イータ", 1, 6.0}, {"03", "シータ", 5, 20.0}, scratched},
              {{{"02", 600}}, {{"02", 210}, {"01", 130}, {"09", 400}}});
  }

  // The return value is false when no row matches, when the statement fails and when the user
  // cancels. It stays true when rows were read but all of them were skipped.
  bool scan(const std::string& statement, bool silent = false) {
    return subKekkaHyouji(f.state, f.window, f.ui, statement, silent);
  }
  // Looks the column up by its title, so a test keeps working when keys shift the columns. An
  // unknown title yields a "<no column …>" text rather than an empty string.
  std::string result(const std::string& title, long row = 1) { return RaceFixture::cell(f.window.vaSpread2, title, row); }
};

TEST_F(EngineTest, WritesEveryStatisticOfARowWithoutKeys) {
  addTwoRaces();
  ASSERT_TRUE(scan(RaceFixture::statement()));
  const Grid& g = f.window.vaSpread2;
  ASSERT_EQ(g.rowCount(), 1);
  ASSERT_EQ(g.columnCount(), 29);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"総件数", "7"},          {"１着件数", "2"},          {"２着件数", "2"},
      {"３着件数", "1"},        {"着外件数", "2"},          {"勝率", "28.6"},
      {"連対率", "57.1"},       {"複勝率", "71.4"},         {"単回収率", "114.3"},
      {"複回収率", "128.6"},    {"単平均配当", "400.0"},    {"単最高配当", "600"},
      {"複平均配当", "180.0"},  {"複最高配当", "300"},      {"最高配当抜き単回収率", "28.6"},
      {"最高配当抜き複回収率", "85.7"}, {"レース件数", "2"}, {"レース勝率", "100.0"},
      {"レース連対率", "100.0"}, {"レース複勝率", "100.0"}, {"平均頭数", "3.5"},
      {"最低勝率", "5.8"},      {"最低連対率", "19.0"},     {"最低複勝率", "27.8"},
      {"戻り均等単回収率", "131.1"}, {"戻り均等最低単回収率", "26.6"}, {"単配当合計", "800"},
      {"複配当合計", "900"},    {"均等購入額", "1.525"}};
  for (std::size_t c = 0; c < expected.size(); ++c) {
    EXPECT_EQ(g.title(static_cast<long>(c) + 1), expected[c].first);
    EXPECT_EQ(g.text(static_cast<long>(c) + 1, 1), expected[c].second) << expected[c].first;
  }
  // The last three columns hold the two payout sums and the 均等購入額. They have width 0, so they are
  // hidden but can still be read.
  for (long c = 27; c <= 29; ++c) EXPECT_EQ(g.columnWidth(c), 0) << c;
  EXPECT_EQ(g.cellKind(1, 1), CellKind::Integer);
  EXPECT_EQ(g.cellKind(6, 1), CellKind::Decimal);
}

// The thresholds are set just below the computed rates, so the colour must come from a strict
// comparison with the unrounded value. Columns 9, 10, 15 and 25 all use the return threshold of
// 114: 114.29, 128.57 and 131.1 pass it, 28.6 does not.
TEST_F(EngineTest, ColoursRatesStrictlyAboveTheirThresholds) {
  addTwoRaces();
  f.state.colors.連対率値 = 57;  // 57.1 is above 57 …
  f.state.colors.複勝率値 = 71;
  f.state.colors.回収率値 = 114;
  ASSERT_TRUE(scan(RaceFixture::statement()));
  const Grid& g = f.window.vaSpread2;
  const ColorSettings& c = f.state.colors;
  EXPECT_EQ(g.backColor(6, 1), c.勝率色);      // 28.6 > 20
  EXPECT_EQ(g.backColor(7, 1), c.連対率色);    // 57.1 > 57
  EXPECT_EQ(g.backColor(8, 1), c.複勝率色);    // 71.4 > 71
  EXPECT_EQ(g.backColor(9, 1), c.回収率色);    // 114.29 > 114
  EXPECT_EQ(g.backColor(10, 1), c.回収率色);
  EXPECT_EQ(g.backColor(15, 1), std::nullopt);  // 28.6
  EXPECT_EQ(g.backColor(22, 1), std::nullopt);  // 最低勝率 5.8
  EXPECT_EQ(g.backColor(25, 1), c.回収率色);    // 戻り均等単回収率 131.1
  EXPECT_EQ(g.backColor(1, 1), std::nullopt);   // counts are never coloured
}

// One winner among five runs gives exactly 20.0, and its payout of 500 on a stake of 500 gives
// exactly 100.0. A comparison with >= would colour both cells.
TEST_F(EngineTest, ThresholdEqualToTheRateLeavesTheGridColour) {
  f.addRace("05240101", "20240101", 1600, {{"01", "A", 1}, {"02", "B", 2}, {"03", "C", 4}, {"04", "D", 5}, {"05", "E", 6}},
            {{{"01", 500}}, {{"01", 200}, {"02", 300}}});
  ASSERT_TRUE(scan(RaceFixture::statement()));
  EXPECT_EQ(result("勝率"), "20.0");
  EXPECT_EQ(f.window.vaSpread2.backColor(6, 1), std::nullopt);  // 20 is not above 20
  EXPECT_EQ(result("単回収率"), "100.0");
  EXPECT_EQ(f.window.vaSpread2.backColor(9, 1), std::nullopt);
}

// Both winners' payouts are summed, 150 + 310 = 460, but the race is counted as won once;
// otherwise レース勝率 would exceed 100. Column 7 of the runner list shows each horse's own win payout.
TEST_F(EngineTest, DeadHeatWinnersEachGetTheirOwnPayoutAndTheRaceCountsOnce) {
  f.addRace("05240101", "20240101", 1600, {{"01", "A", 1}, {"02", "B", 1}, {"03", "C", 3}},
            {{{"01", 150}, {"02", 310}}, {{"01", 110}, {"02", 140}, {"03", 190}}});
  ASSERT_TRUE(scan(RaceFixture::statement()));
  EXPECT_EQ(result("１着件数"), "2");
  EXPECT_EQ(result("単配当合計"), "460");
  EXPECT_EQ(result("単最高配当"), "310");
  EXPECT_EQ(result("複配当合計"), "440");
  EXPECT_EQ(result("レース件数"), "1");
  EXPECT_EQ(result("レース勝率"), "100.0");
  EXPECT_EQ(f.window.vaSpread4.text(7, 1), "150");
  EXPECT_EQ(f.window.vaSpread4.text(7, 2), "310");
}

// The average divides by the number of placed horses, not by the number of payouts: 120 / 2 =
// 60.0.
TEST_F(EngineTest, SecondPlaceWithoutPlacePayoutCountsButAddsNothing) {
  f.addRace("05240101", "20240101", 1600, {{"01", "A", 1}, {"02", "B", 2}},
            {{{"01", 300}}, {{"01", 120}}});  // 複勝 sold for the winner only
  ASSERT_TRUE(scan(RaceFixture::statement()));
  EXPECT_EQ(result("連対率"), "100.0");
  EXPECT_EQ(result("複勝率"), "100.0");
  EXPECT_EQ(result("複配当合計"), "120");
  EXPECT_EQ(result("複平均配当"), "60.0");
}

TEST_F(EngineTest, SkippedRunsAreNeitherCountedNorListedNorRaces) {
  addTwoRaces();
  // The third race holds nobody but an excluded runner, so the race count would rise to 3 if races
  // were counted before skipped runs are dropped.
  Runner excluded{"01", "除外馬", std::nullopt};
  excluded.anomaly = "2";
  f.addRace("08240103", "20240103", 1200, {excluded}, {{{"05", 100}}, {}});
  ASSERT_TRUE(scan(RaceFixture::statement()));
  EXPECT_EQ(result("総件数"), "7");
  EXPECT_EQ(result("レース件数"), "2");
  EXPECT_EQ(f.window.vaSpread4.rowCount(), 7);
}

// The statement does return rows here, which is why the scan succeeds without the no-data message.
// The runner list still gets its ten columns.
TEST_F(EngineTest, AllRunsSkippedWritesNoRowAndStillSucceeds) {
  Runner scratched{"01", "A", std::nullopt};
  scratched.anomaly = "1";
  Runner excluded{"02", "B", std::nullopt};
  excluded.anomaly = "2";
  f.addRace("05240101", "20240101", 1600, {scratched, excluded}, {{{"03", 100}}, {}});
  ASSERT_TRUE(scan(RaceFixture::statement()));
  EXPECT_EQ(f.window.vaSpread2.rowCount(), 0);
  EXPECT_EQ(f.window.vaSpread4.rowCount(), 0);
  EXPECT_EQ(f.window.vaSpread4.columnCount(), 10);
  EXPECT_EQ(f.window.vaSpread5.rowCount(), 0);  // no statistics, no history row
  EXPECT_EQ(f.window.vaSpread6.rowCount(), 0);
}

// Odds of 0.0 and absent odds both count as missing. The first date has two such runners but gives
// one message, and the second date gives its own. Only the odds of 4.0 enter the 均等購入額, as 1 / 4 =
// 0.25.
TEST_F(EngineTest, MissingOddsMessageOncePerDate) {
  f.addRace("05240101", "20240101", 1600, {{"01", "A", 1, 0.0}, {"02", "B", 2, std::nullopt}, {"03", "C", 3, 4.0}},
            {{{"01", 200}}, {}});
  f.addRace("05240201", "20240201", 1600, {{"01", "D", 1, std::nullopt}}, {{{"01", 200}}, {}});
  ASSERT_TRUE(scan(RaceFixture::statement()));
  const std::vector<std::string> expected = {
      "2024/01/01のデータが不完全（又は成績速報版）のため正しく分析が行えません",
      "2024/02/01のデータが不完全（又は成績速報版）のため正しく分析が行えません"};
  EXPECT_EQ(f.ui.messageTexts(), expected);
  EXPECT_EQ(result("総件数"), "4");  // the runs still count
  EXPECT_EQ(result("均等購入額"), "0.25");
}

// With no usable odds the 均等購入額 is 0, and the rates that divide by it must come out as 0.0 instead
// of infinity or NaN.
TEST_F(EngineTest, EveryOddsMissingGivesZeroEqualReturnRates) {
  f.addRace("05240101", "20240101", 1600, {{"01", "A", 1, std::nullopt}, {"02", "B", 2, 0.0}}, {{{"01", 500}}, {}});
  ASSERT_TRUE(scan(RaceFixture::statement()));
  EXPECT_EQ(f.ui.messages.size(), 1u);
  EXPECT_EQ(result("均等購入額"), "0");
  EXPECT_EQ(result("戻り均等単回収率"), "0.0");
  EXPECT_EQ(result("戻り均等最低単回収率"), "0.0");
}

// A race is counted whenever the race key differs from that of the row before. Ordering by horse
// number alternates the two races, so 7 runs make 7 races of 1 runner each. A statement must keep
// a race's rows together for the race figures to be right.
TEST_F(EngineTest, ARaceMetInTwoStretchesCountsAsTwoRaces) {
  addTwoRaces();
  ASSERT_TRUE(scan(RaceFixture::statement("", "", " ORDER BY D競走馬データ.馬番, D番組データ.レースキー")));
  // Rows: A01 B01 A02 B02 A03 B03 A04 — every row starts a new stretch.
  EXPECT_EQ(result("レース件数"), "7");
  EXPECT_EQ(result("平均頭数"), "1.0");
}

TEST_F(EngineTest, NoRowShowsTheSystemModalMessageUnlessSilent) {
  addTwoRaces();
  EXPECT_FALSE(scan(RaceFixture::statement("D番組データ.距離 > 5000")));
  ASSERT_EQ(f.ui.messages.size(), 1u);
  EXPECT_EQ(f.ui.messages[0].text, kNoData);
  EXPECT_TRUE(f.ui.messages[0].systemModal);
  // The message count stays at 1 because the silent scan adds none, though it still returns false.
  EXPECT_FALSE(scan(RaceFixture::statement("D番組データ.距離 > 5000"), true));
  EXPECT_EQ(f.ui.messages.size(), 1u);
}

// A database error goes to the error log under the scan's own name and shows no message box,
// unlike a query without rows.
TEST_F(EngineTest, AFailingStatementIsReportedUnderTheScan) {
  addTwoRaces();
  EXPECT_FALSE(scan("SELECT nothing FROM nowhere"));
  EXPECT_TRUE(f.ui.messages.empty());
  ASSERT_FALSE(errorLogger().entries().empty());
  EXPECT_EQ(errorLogger().entries().back().procedure, "subKekkaHyouji");
}

TEST_F(EngineTest, CancelStopsTheScanAndKeepsWhatWasWritten) {
  addTwoRaces();
  f.ui.cancelAfterChecks = 3;  // the fourth row's check cancels
  EXPECT_FALSE(scan(RaceFixture::statement()));
  // Runner list rows are written as each run is read, while a statistics row is written only when
  // its group closes. Cancelling therefore leaves three listed runs and no result.
  EXPECT_EQ(f.window.vaSpread2.rowCount(), 0);  // the group was still open
  EXPECT_EQ(f.window.vaSpread4.rowCount(), 3);
}

TEST_F(EngineTest, OneKeyOfCodeListKindGroupsByName) {
  addTwoRaces();
  f.window.txtKomoku[0] = "開催場所";
  ASSERT_TRUE(scan(RaceFixture::statement("", ",D番組データ.場コード AS 開催場所", " ORDER BY D番組データ.場コード")));
  const Grid& g = f.window.vaSpread2;
  ASSERT_EQ(g.rowCount(), 2);
  // One key column, 16 general columns and 8 further ones. The five race columns that an analysis
  // without keys has are left out, so 最低勝率 moves up to column 18.
  ASSERT_EQ(g.columnCount(), 1 + 16 + 8);
  EXPECT_EQ(g.title(1), "開催場所");
  EXPECT_EQ(g.title(2), "総件数");
  EXPECT_EQ(g.title(18), "最低勝率");
  EXPECT_EQ(g.text(1, 1), "東京");
  EXPECT_EQ(g.text(2, 1), "4");
  EXPECT_EQ(g.text(1, 2), "中山");
  EXPECT_EQ(g.text(2, 2), "3");
  EXPECT_EQ(RaceFixture::cell(g, "レース件数", 1), "<no column レース件数>");
  EXPECT_EQ(f.window.vaSpread5.rowCount(), 0);  // analyses with keys leave no history
}

// With two keys the statistics start at column 3, so 勝率 is column 8 and 単最高配当 column 14. The win
// payouts of the merged row are 200 + 900 = 1100, and the place payouts 110 + 250 = 360. B and D
// have no place payout and add nothing.
TEST_F(EngineTest, TwoKeysMergeACombinationMetAgainIntoItsFirstRow) {
  // Distances 1000 and 1800 fall into 〜1200 and 1600〜2000; the first key is
  // the distance, so Tokyo/〜1200 comes back after Tokyo/1600〜2000.
  f.addRace("05240101", "20240101", 1000, {{"01", "A", 1}, {"02", "B", 2}}, {{{"01", 200}}, {{"01", 110}}});
  f.addRace("05240102", "20240101", 1800, {{"01", "C", 1}}, {{{"01", 300}}, {{"01", 120}}});
  f.addRace("05240103", "20240101", 1100, {{"01", "D", 3}, {"02", "E", 1}}, {{{"02", 900}}, {{"02", 250}}});
  f.window.txtKomoku[0] = "距離";
  f.window.txtKomoku[1] = "開催場所";
  ASSERT_TRUE(scan(RaceFixture::statement("", ",D番組データ.距離 AS 距離,D番組データ.場コード AS 開催場所",
                                          " ORDER BY D番組データ.レースキー")));
  const Grid& g = f.window.vaSpread2;
  ASSERT_EQ(g.rowCount(), 2);
  EXPECT_EQ(g.text(1, 1), "～1200");
  EXPECT_EQ(g.text(2, 1), "東京");
  EXPECT_EQ(g.text(3, 1), "4");     // 2 + 2 runs
  EXPECT_EQ(g.text(4, 1), "2");     // two winners
  EXPECT_EQ(g.text(8, 1), "50.0");  // 勝率 recomputed over the merged runs
  EXPECT_EQ(g.text(14, 1), "900");  // 単最高配当 the maximum of both parts
  EXPECT_EQ(RaceFixture::cell(g, "単配当合計", 1), "1100");
  EXPECT_EQ(RaceFixture::cell(g, "複配当合計", 1), "360");
  EXPECT_EQ(g.text(1, 2), "1600～2000");
  EXPECT_EQ(g.text(3, 2), "1");
}

// Each race has horses 1 and 2, so four groups collapse into two rows. Row 1 joins A, first, and
// C, fifth: one win in two runs is 50.0. Colours have to be worked out again after a merge, since
// a rate can fall below its threshold.
TEST_F(EngineTest, MergingComparesNumericLabelsAsTheCellsShowThem) {
  // 馬番 labels "01", "02" show as 1 and 2; the second race's 01/東京 is the
  // first row's combination.
  f.addRace("05240101", "20240101", 1000, {{"01", "A", 1}, {"02", "B", 2}}, {{{"01", 200}}, {}});
  f.addRace("05240102", "20240101", 1000, {{"01", "C", 5}, {"02", "D", 6}}, {{{"03", 200}}, {}});
  f.window.txtKomoku[0] = "馬番";
  f.window.txtKomoku[1] = "開催場所";
  ASSERT_TRUE(scan(RaceFixture::statement("", ",D番組データ.場コード AS 開催場所")));
  const Grid& g = f.window.vaSpread2;
  ASSERT_EQ(g.rowCount(), 2);
  EXPECT_EQ(g.text(1, 1), "1");
  EXPECT_EQ(g.text(3, 1), "2");
  EXPECT_EQ(g.text(8, 1), "50.0");
  // 勝率 was 100 (coloured) for the first part; 50 is above 20 still, and
  // 複勝率 fell from 100 to 50, below 80: its colour goes.
  EXPECT_EQ(g.backColor(8, 1), f.state.colors.勝率色);
  EXPECT_EQ(g.backColor(10, 1), std::nullopt);
}

// Distances 1000 and 1100 share the label ～1200 but are separated by 1800, so that label appears
// in rows 1 and 3. With a single key, the statement's order decides whether equal labels end up in
// one row.
TEST_F(EngineTest, OneKeyNeverMerges) {
  f.addRace("05240101", "20240101", 1000, {{"01", "A", 1}}, {{{"01", 200}}, {}});
  f.addRace("05240102", "20240101", 1800, {{"01", "C", 1}}, {{{"01", 300}}, {}});
  f.addRace("05240103", "20240101", 1100, {{"01", "D", 1}}, {{{"01", 900}}, {}});
  f.window.txtKomoku[0] = "距離";
  ASSERT_TRUE(scan(RaceFixture::statement("", ",D番組データ.距離 AS 距離")));
  EXPECT_EQ(f.window.vaSpread2.rowCount(), 3);
  EXPECT_EQ(f.window.vaSpread2.text(1, 3), "～1200");
}

TEST_F(EngineTest, NumericLabelsAreNumberCells) {
  f.addRace("05240101", "20240101", 1000, {{"01", "A", 1}, {"02", "B", 2}}, {{{"01", 200}}, {}});
  f.window.txtKomoku[0] = "馬番";
  f.window.txtKomoku[1] = "斤量";
  // With this range the weight label is the plain value, not a band, so it can be stored as an
  // integer cell like the horse number. The 55 is not set here; it comes from the fixture.
  f.window.txtRange[1] = "0";
  ASSERT_TRUE(scan(RaceFixture::statement("", ",D競走馬データ.斤量 AS 斤量", " ORDER BY D競走馬データ.馬番")));
  const Grid& g = f.window.vaSpread2;
  EXPECT_EQ(g.cellKind(1, 1), CellKind::Integer);
  EXPECT_EQ(g.text(1, 1), "1");
  EXPECT_EQ(g.cellKind(2, 1), CellKind::Integer);
  EXPECT_EQ(g.text(2, 1), "55");
}

// The range "9,2" closes a group after two runs. Distances 1100 to 1500 then give (1100 + 1200) /
// 2 = 1150.00, (1300 + 1400) / 2 = 1350.00, and 1500.00 for the run left over. The runs must be
// ordered by distance, because groups are filled in reading order.
TEST_F(EngineTest, KindNineGroupsRunsByCountLabelledByTheirAverage) {
  for (int r = 1; r <= 5; ++r) {
    const std::string key = "0524010" + std::to_string(r);
    f.addRace(key, "20240101", 1000 + 100 * r, {{"01", "A", r == 1 ? 1 : 4}}, {{{"01", 200}}, {}});
  }
  f.window.txtKomoku[0] = "距離";
  f.window.txtRange[0] = "9,2";
  ASSERT_TRUE(scan(RaceFixture::statement("", ",D番組データ.距離 AS 距離", " ORDER BY D番組データ.距離")));
  const Grid& g = f.window.vaSpread2;
  ASSERT_EQ(g.rowCount(), 3);
  EXPECT_EQ(g.text(1, 1), "1150.00");
  EXPECT_EQ(g.text(2, 1), "2");
  EXPECT_EQ(g.text(1, 2), "1350.00");
  EXPECT_EQ(g.text(1, 3), "1500.00");  // the last group is smaller
  EXPECT_EQ(g.text(2, 3), "1");
}

// Fifty runs are never reached, so the first group ends because the course changes. Its average
// would be 1000 as well, and only the missing decimals show that the first row's value was kept.
// The second group ends with the data and gets the averaged form, 1200.00.
TEST_F(EngineTest, KindNineKeyClosedByAnotherKeyKeepsItsFirstRowLabel) {
  f.addRace("05240101", "20240101", 1000, {{"01", "A", 1}, {"02", "B", 2}}, {{{"01", 200}}, {}});
  f.addRace("06240102", "20240101", 1200, {{"01", "C", 1}}, {{{"01", 200}}, {}});
  f.window.txtKomoku[0] = "開催場所";
  f.window.txtKomoku[1] = "距離";
  f.window.txtRange[1] = "9,50";
  ASSERT_TRUE(scan(RaceFixture::statement("", ",D番組データ.場コード AS 開催場所,D番組データ.距離 AS 距離")));
  const Grid& g = f.window.vaSpread2;
  ASSERT_EQ(g.rowCount(), 2);
  EXPECT_EQ(g.text(2, 1), "1000");  // closed by the course: the first row's value
  EXPECT_EQ(g.text(2, 2), "1200.00");  // the last group: its average
}

// The arguments are the number of runs, then the number of hits. The pair (7, 2) is the case
// behind the 5.8 of the two-race test. No hit at all gives a bound of 0, compared with a tolerance
// because it is a floating-point result.
TEST_F(EngineTest, LowerBoundOfOneInOneIsAboutThirteen) {
  EXPECT_NEAR(funSaiteiRitu(1, 1), 13.0977, 1e-4);
  EXPECT_NEAR(funSaiteiRitu(7, 2), 5.8052, 1e-4);
  EXPECT_NEAR(funSaiteiRitu(1, 0), 0.0, 1e-6);
  f.addRace("05240101", "20240101", 1000, {{"01", "A", 1}}, {{{"01", 250}}, {}});
  ASSERT_TRUE(scan(RaceFixture::statement()));
  EXPECT_EQ(result("最低勝率"), "13.1");
}

// The win payout belongs to horse 03, which is not in the field, so there are no wins to divide by
// and the average must be 0.0. A finished second, which is enough for レース連対率 to be 100.0.
TEST_F(EngineTest, NoWinnerGivesZeroAverageAndLowerBound) {
  f.addRace("05240101", "20240101", 1000, {{"01", "A", 2}, {"02", "B", 5}}, {{{"03", 250}}, {{"01", 150}}});
  ASSERT_TRUE(scan(RaceFixture::statement()));
  EXPECT_EQ(result("単平均配当"), "0.0");
  EXPECT_EQ(result("最低勝率"), "0.0");
  EXPECT_EQ(result("レース勝率"), "0.0");
  EXPECT_EQ(result("レース連対率"), "100.0");
}

// Analyses without keys add one row to vaSpread5 and one to vaSpread6, and the same row number in
// both belongs to the same analysis. The 101st pushes out the oldest, so row 1 holds run2 and row
// 100 holds run101.
TEST_F(EngineTest, HistoryKeepsTheLastHundredAnalysesWithTheirConditions) {
  f.addRace("05240101", "20240101", 1000, {{"01", "A", 1}}, {{{"01", 250}}, {}});
  for (int n = 1; n <= 101; ++n) {
    f.window.txtComment = "run" + std::to_string(n);
    ASSERT_TRUE(scan(RaceFixture::statement()));
  }
  const Grid& history = f.window.vaSpread5;
  const Grid& texts = f.window.vaSpread6;
  ASSERT_EQ(history.rowCount(), 100);
  ASSERT_EQ(texts.rowCount(), 100);
  EXPECT_EQ(history.title(1), "総件数");
  EXPECT_EQ(history.text(1, 1), "1");
  // The line end is part of the search text, so run2 cannot match run20 to run29.
  EXPECT_NE(texts.text(1, 1).find("K005,run2\r\n"), std::string::npos);    // the first analysis went
  EXPECT_NE(texts.text(1, 100).find("K005,run101\r\n"), std::string::npos);
  // rfind with position 0 tests whether the text starts with this prefix.
  EXPECT_EQ(texts.text(1, 1).rfind("MODE, 0,", 0), 0u);
  EXPECT_EQ(texts.cellKind(1, 100), CellKind::StaticText);
}

TEST_F(EngineTest, BunsekiRefusesAnEmptyWindow) {
  EXPECT_FALSE(subBunseki(f.state, f.window, f.ui));
  EXPECT_EQ(f.ui.messageTexts(), std::vector<std::string>{"条件を指定してから分析実行を行って下さい"});
}

TEST_F(EngineTest, BunsekiRunsTheBuiltStatementAndShowsTheResultTab) {
  addTwoRaces();
  f.window.txtKomoku[0] = "開催場所";
  // The window is given a filled list and a custom layout name first, so the checks below prove
  // that a new analysis clears both and goes back to showing vaSpread4.
  f.window.vaSpread1.setRowCount(5);
  f.window.lblIchiran = "私の一覧";
  ASSERT_TRUE(subBunseki(f.state, f.window, f.ui));
  EXPECT_EQ(f.window.vaSpread2.rowCount(), 2);
  EXPECT_EQ(f.window.vaSpread2.text(1, 1), "東京");
  EXPECT_EQ(f.window.vaSpread1.rowCount(), 0);
  EXPECT_EQ(f.window.lblIchiran, "配当のみ（デフォルト）");
  EXPECT_EQ(f.window.SSTab1, 1);
  EXPECT_FALSE(f.ui.progressVisible);
  EXPECT_EQ(f.ui.progressLabels.front(), "分析中です");
  EXPECT_TRUE(f.window.vaSpread4.isVisible());
  EXPECT_FALSE(f.window.vaSpread1.isVisible());
}

// No race is added, so the built statement finds nothing. The progress window has to be closed on
// this early exit too.
TEST_F(EngineTest, BunsekiWithoutDataReturnsFalseAndClosesTheProgress) {
  f.window.txtKomoku[0] = "開催場所";
  EXPECT_FALSE(subBunseki(f.state, f.window, f.ui));
  EXPECT_EQ(f.ui.messageTexts(), std::vector<std::string>{kNoData});
  EXPECT_FALSE(f.ui.progressVisible);
  // Emptying the recorded messages makes the last check cover the silent run alone.
  f.ui.messages.clear();
  EXPECT_FALSE(subBunseki(f.state, f.window, f.ui, true));
  EXPECT_TRUE(f.ui.messages.empty());
}

}  // namespace
}  // namespace kv::analyzer::enginetest
