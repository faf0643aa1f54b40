// The mark statistics tables built from hand-made runners: one runner's 50
// values against a hand computation, the table's columns, the NULL paths, the
// jockey rule, runners left out whole, the standings, and the registry.

#include <gtest/gtest.h>

#include <cmath>

#include "analyzer/core/marks/mark_columns.h"
#include "analyzer/core/marks/mark_statistics.h"
#include "tests/analyzer/mark_store_fixture.h"

namespace kv::analyzer::marktest {
namespace {

using marks::markRateColumns;
using marks::markStandingColumns;

// Adds short ways to run both analyses and to read single cells of the past table to the store
// fixture. The flag passed on selects today's runners instead of past ones.
class MarkStatisticsTest : public ::testing::Test, public MarkStoreFixture {
 protected:
  marks::MarkRunResult runPast() { return marks::subMarkBunseki(state, ui, false); }
  marks::MarkRunResult runToday() { return marks::subMarkBunseki(state, ui, true); }

  // A NULL cell comes back as an empty optional, which lets tests tell a missing rate from a rate
  // of 0.
  std::optional<double> rate(const std::string& table, const std::string& resultKey, const std::string& column) {
    return db::toNumber(value("SELECT " + column + " FROM " + table + " WHERE 競走成績キー = '" + resultKey + "'"));
  }
  // Reads the standing stored for one runner; despite the helper it calls, nothing is counted.
  long standing(const std::string& raceKey, const std::string& number, const std::string& column) {
    return count("SELECT " + column + " FROM 過去の印別成績 WHERE レースキー = '" + raceKey + "' AND 馬番 = '" + number +
                 "'");
  }
};

// 基準オッズ 5 (m = 73.8 / 4.9), ＱＰＴ最大差 4.5 (at most 6), 情報印 1, ゴール差 2
// (at most 3), パドック印 2, オッズ印 5 (another mark), jockey 10 / 25 / 40: the
// 50 values worked out by hand from the coefficient table.
TEST_F(MarkStatisticsTest, OneRunnersFiftyValuesMatchTheHandComputation) {
  addRace(false, "05240101", 1600, {MarkRunner{}});
  // The order is that of markRateColumns. A full group holds the win rate, top-two rate, top-three
  // rate, the two steps between them, and the win rate less the base win rate: for ＱＰＴ 14.2757 -
  // 14.4019 = -0.1262. The jockey group has only the steps 25 - 10 and 40 - 25 and the difference
  // 10 - 14.4019. 総合 adds the differences of ＱＰＴ, 情報, 展開 and 騎手 to the base, giving 11.1172; 直前総合
  // also adds パドック and オッズ, giving 8.8238.
  const double expected[marks::kRateColumnCount] = {
      14.4019, 29.9074, 43.7761, 15.5054, 13.8687,                      // 基準
      14.2757, 29.9109, 43.3384, 15.6352, 13.4275, -0.1262,            // ＱＰＴ
      15.0671, 31.6560, 42.3109, 16.5889, 10.6549, 0.6652,             // 情報
      14.9801, 31.3998, 44.6144, 16.4197, 13.2146, 0.5782,             // 展開
      14.6422, 30.6476, 44.4553, 16.0054, 13.8077, 0.2403,             // パドック
      11.8683, 27.3252, 40.5765, 15.4569, 13.2513, -2.5336,            // オッズ
      15.0000, 15.0000, -4.4019,                                       // 騎手
      11.1172, 28.2447, 38.9355, 17.1275, 10.6908, -3.2848,            // 総合
      8.8238, 26.4027, 36.4151, 17.5789, 10.0124, -5.5781};            // 直前総合
  ASSERT_TRUE(runPast().ok);
  const std::string key = "0524010101000000";  // the fixture's result key of horse 01
  for (int c = 0; c < marks::kRateColumnCount; ++c) {
    const std::string& column = markRateColumns()[static_cast<std::size_t>(c)];
    const auto v = rate("過去の印別成績", key, column);
    // Stops at a NULL, since the next check reads the value.
    ASSERT_TRUE(v) << column;
    // The tolerance covers hand results rounded to four decimals.
    EXPECT_NEAR(*v, expected[c], 6e-4) << column;
  }
  // Kept as the single-precision value's 7-digit decimal text reads.
  EXPECT_EQ(db::toText(value("SELECT 騎手２着率 FROM 過去の印別成績")), "15");
}

TEST_F(MarkStatisticsTest, TableHasTheRunnerRateAndStandingColumnsInOrder) {
  addRace(false, "05240101", 1600, {MarkRunner{}});
  ASSERT_TRUE(runPast().ok);
  std::vector<std::string> expected = {"レースキー", "馬番", "競走成績キー", "馬名"};
  for (const auto& c : markRateColumns()) expected.push_back(c);
  for (const auto& s : markStandingColumns()) expected.push_back(s.name);
  EXPECT_EQ(db().columnNames("過去の印別成績"), expected);
  // Four runner columns and fifty rates come before the standings, so the first standing is at
  // index 54; ten standings end at 63.
  EXPECT_EQ(expected[54], "総合勝率順位");
  EXPECT_EQ(expected[63], "直前総合勝率差順位");
  EXPECT_EQ(expected[4], "基準勝率");
  // The jockey group starts after 4 runner columns, 5 base columns and five groups of 6, at index
  // 39. Its difference is the third column there.
  EXPECT_EQ(expected[41], "騎手勝率差");
  const auto type = [&](const std::string& column) {
    return db::toText(value("SELECT type FROM pragma_table_info('過去の印別成績') WHERE name = '" + column + "'"));
  };
  EXPECT_EQ(type("レースキー"), "CHAR(8)");
  EXPECT_EQ(type("馬名"), "CHAR(18)");
  EXPECT_EQ(type("直前総合勝率差"), "SINGLE");
  EXPECT_EQ(type("ＱＰＴ勝率差順位"), "INTEGER");
  // The primary key refuses a second row of the same race and horse number.
  EXPECT_THROW(db().Execute("INSERT INTO 過去の印別成績 (レースキー, 馬番) VALUES ('05240101','01')"), SqlError);
}

TEST_F(MarkStatisticsTest, WithoutJustBeforeRaceDataTheLateColumnsAreNull) {
  MarkRunner runner;
  // This runner has no just-before-race data at all, while the second has it but lacks the paddock
  // index. Both must give the same NULL columns.
  runner.lateInfo = false;
  MarkRunner paddockIndexNull;
  paddockIndexNull.number = "02";
  paddockIndexNull.paddockIndex = std::nullopt;
  addRace(false, "05240101", 1600, {runner, paddockIndexNull});
  ASSERT_TRUE(runPast().ok);
  for (const std::string key : {"0524010101000000", "0524010102000000"}) {
    int nulls = 0;
    for (const auto& column : markRateColumns()) {
      const bool late = column.starts_with("パドック") || column.starts_with("オッズ") || column.starts_with("直前総合");
      const bool isNull = !rate("過去の印別成績", key, column);
      // Checks both directions: late columns are NULL, and no other column is.
      EXPECT_EQ(isNull, late) << key << " " << column;
      nulls += isNull;
    }
    // Six columns each for パドック, オッズ and 直前総合.
    EXPECT_EQ(nulls, 18);
    // 総合 uses no late input, so it equals the value of the complete runner.
    EXPECT_NEAR(*rate("過去の印別成績", key, "総合勝率"), 11.1172, 6e-4);
  }
}

TEST_F(MarkStatisticsTest, AJockeyWithoutExpectedRatesTakesTheBaseRates) {
  MarkRunner runner;
  // All three rates must be missing for the base to step in. A jockey with only some of them
  // leaves the runner out instead.
  runner.jockeyWin = runner.jockeyTop2 = runner.jockeyTop3 = std::nullopt;
  addRace(false, "05240101", 1600, {runner});
  ASSERT_TRUE(runPast().ok);
  const std::string key = "0524010101000000";
  EXPECT_EQ(rate("過去の印別成績", key, "騎手２着率"), rate("過去の印別成績", key, "基準２着率"));
  EXPECT_EQ(rate("過去の印別成績", key, "騎手３着率"), rate("過去の印別成績", key, "基準３着率"));
  // With the base rates in place the jockey neither raises nor lowers 総合.
  EXPECT_EQ(rate("過去の印別成績", key, "騎手勝率差"), 0.0);
  // 総合 then counts the jockey as the base: D = ＱＰＴ + 情報 + 展開 − 3 × base.
  EXPECT_NEAR(*rate("過去の印別成績", key, "総合勝率差"), 14.2757 + 15.0671 + 14.9801 - 3 * 14.4019, 6e-4);
}

TEST_F(MarkStatisticsTest, RunnersWithoutUsableInputsAreLeftOutWholeAndLogged) {
  MarkRunner noOdds, oddsPointOne, incompleteJockey, good;
  // Missing odds and odds of 0.1 are counted together, as neither gives a base figure.
  noOdds.number = "01", noOdds.odds = std::nullopt;
  oddsPointOne.number = "02", oddsPointOne.odds = 0.1;
  incompleteJockey.number = "03", incompleteJockey.jockeyTop3 = std::nullopt;
  // The apostrophe checks that the name reaches the table unchanged.
  good.number = "04", good.name = "O'Brien";
  addRace(false, "05240101", 1600, {noOdds, oddsPointOne, incompleteJockey, good});
  const marks::MarkRunResult r = runPast();
  // Runners left out do not make the run fail.
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.written, 1);
  EXPECT_EQ(r.skippedNoBaseOdds, 2);
  EXPECT_EQ(r.skippedIncompleteJockey, 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM 過去の印別成績"), 1);
  // Standings count only the runners written, so the one that remains is first.
  EXPECT_EQ(standing("05240101", "04", "総合勝率順位"), 1);
  EXPECT_EQ(db::toText(value("SELECT 馬名 FROM 過去の印別成績")), "O'Brien");
  const auto& entries = errorLogger().entries();
  ASSERT_FALSE(entries.empty());
  // The summary is logged as a notice, not as an error.
  EXPECT_TRUE(entries.back().notice);
  EXPECT_EQ(entries.back().procedure, "subMarkBunseki");
  EXPECT_EQ(entries.back().error.description,
            "過去の印別成績を作成しました（1頭）。作成しなかった馬 3頭（基準オッズが無いか0.1: 2頭、"
            "騎手期待連対率・3着内率が無い: 1頭）競走成績キー: 0524010101000000,0524010102000000,0524010103000000");
}

// Standings run 1 … n per race, highest first, NULL values last; the next
// race starts at 1 again. The runners differ only in their jockey's expected
// win rate, which raises 総合勝率 and 直前総合勝率 one for one.
TEST_F(MarkStatisticsTest, StandingsRestartPerRaceWithNullsLast) {
  std::vector<MarkRunner> first;
  for (const auto& [number, jockeyWin] : std::vector<std::pair<std::string, double>>{{"01", 12}, {"02", 30}, {"03", 5}, {"04", 20}}) {
    MarkRunner r;
    r.number = number;
    r.jockeyWin = jockeyWin;
    first.push_back(r);
  }
  first[1].lateInfo = false;  // the best 総合, but no 直前総合
  std::vector<MarkRunner> second(2);
  second[0].number = "01", second[0].jockeyWin = 5;
  second[1].number = "02", second[1].jockeyWin = 20;
  addRace(false, "05240101", 1600, first);
  addRace(false, "05240102", 1600, second);
  ASSERT_TRUE(runPast().ok);
  const auto ranks = [&](const std::string& race, const std::string& column, const std::vector<std::string>& numbers) {
    std::vector<long> out;
    for (const auto& n : numbers) out.push_back(standing(race, n, column));
    return out;
  };
  // Win rates of 12, 30, 5 and 20 rank as 3, 1, 4 and 2.
  EXPECT_EQ(ranks("05240101", "総合勝率順位", {"01", "02", "03", "04"}), (std::vector<long>{3, 1, 4, 2}));
  // Horse 02 has no 直前総合 and drops from first to last, and the other three move up.
  EXPECT_EQ(ranks("05240101", "直前総合勝率順位", {"01", "02", "03", "04"}), (std::vector<long>{2, 4, 3, 1}));
  // The base rate is the same for all four, so the jockey differences rank like the rates
  // themselves.
  EXPECT_EQ(ranks("05240101", "騎手勝率差順位", {"01", "02", "03", "04"}), (std::vector<long>{3, 1, 4, 2}));
  EXPECT_EQ(ranks("05240102", "総合勝率順位", {"01", "02"}), (std::vector<long>{2, 1}));
  EXPECT_EQ(ranks("05240102", "直前総合勝率差順位", {"01", "02"}), (std::vector<long>{2, 1}));
}

TEST_F(MarkStatisticsTest, EqualValuesTakeConsecutiveStandings) {
  std::vector<MarkRunner> race(3);
  race[0].number = "01", race[1].number = "02", race[2].number = "03";
  race[2].jockeyWin = 20;  // above the two equal ones
  addRace(false, "05240101", 1600, race);
  ASSERT_TRUE(runPast().ok);
  EXPECT_EQ(standing("05240101", "03", "総合勝率順位"), 1);
  // Which of the equal runners comes first is left open, so only the sum is checked: 2 + 3. A
  // shared standing would give 4 or 6.
  EXPECT_EQ(standing("05240101", "01", "総合勝率順位") + standing("05240101", "02", "総合勝率順位"), 5);
}

TEST_F(MarkStatisticsTest, ThePastTableIsNeverRegisteredTodaysIsRegisteredWithFiftyRows) {
  // A leftover row for today's table. The past run must leave it alone and today's run must
  // replace it.
  db().Execute("INSERT INTO Sアドイン項目管理 VALUES ('KVAnalyze','B','old','本日の印別成績','古い行',' ')");
  addRace(false, "05240101", 1600, {MarkRunner{}});
  addRace(true, "05241201", 1600, {MarkRunner{}});
  ASSERT_TRUE(runPast().ok);
  EXPECT_EQ(count("SELECT COUNT(*) FROM Sアドイン項目管理"), 1);
  EXPECT_EQ(db::toText(value("SELECT 項目名 FROM Sアドイン項目管理")), "古い行");

  ASSERT_TRUE(runToday().ok);
  EXPECT_EQ(count("SELECT COUNT(*) FROM 本日の印別成績"), 1);
  EXPECT_EQ(db::toText(value("SELECT レースキー FROM 本日の印別成績")), "05241201");
  // One row per rate column: the old row is gone, and the standings are not registered.
  EXPECT_EQ(count("SELECT COUNT(*) FROM Sアドイン項目管理"), 50);
  // Sorting by rowid gives the order of insertion, which has to follow the rate columns.
  db::Statement rows = db().prepare("SELECT ソフトID, 区分, MDB名, テーブル名, 項目名, 説明 FROM Sアドイン項目管理 ORDER BY rowid");
  for (const std::string& column : markRateColumns()) {
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.columnText(0), "KVAnalyze");
    EXPECT_EQ(rows.columnText(1), "B");
    // The registry has to name the catalog's database, where the table is found.
    EXPECT_EQ(rows.columnText(2), state.catalog.strDBName);
    EXPECT_EQ(rows.columnText(3), "本日の印別成績");
    EXPECT_EQ(rows.columnText(4), column);
    EXPECT_EQ(rows.columnText(5), " ");
  }
  // The past table is still the past runners'.
  EXPECT_EQ(db::toText(value("SELECT レースキー FROM 過去の印別成績")), "05240101");
}

TEST_F(MarkStatisticsTest, RunningAgainReplacesTheTable) {
  addRace(false, "05240101", 1600, {MarkRunner{}});
  ASSERT_TRUE(runPast().ok);
  MarkRunner second;
  second.number = "02";
  addRace(false, "05240102", 1600, {MarkRunner{}, second});
  ASSERT_TRUE(runPast().ok);
  // One runner of the first race and two of the second. Keeping the earlier rows as well would
  // give four, or violate the primary key.
  EXPECT_EQ(count("SELECT COUNT(*) FROM 過去の印別成績"), 3);
  // The two runners take 1 and 2 in either order.
  EXPECT_EQ(standing("05240102", "02", "総合勝率順位") + standing("05240102", "01", "総合勝率順位"), 3);
  // The table is built under a working name, which must not remain after a successful run.
  EXPECT_FALSE(db().tableExists("過去の印別成績_作成中"));
  EXPECT_EQ(db().columnNames("過去の印別成績").size(), 64u);
}

TEST_F(MarkStatisticsTest, AFailedRunLeavesTheEarlierTableInPlace) {
  addRace(false, "05240101", 1600, {MarkRunner{}});
  ASSERT_TRUE(runPast().ok);
  // The run looks its inputs up in the catalog by item name, so removing one makes it fail.
  state.catalog.colName.erase("ゴール差");
  const marks::MarkRunResult r = runPast();
  EXPECT_FALSE(r.ok);
  // The earlier result is still readable, since a failed run does not touch the finished table.
  EXPECT_EQ(count("SELECT COUNT(*) FROM 過去の印別成績"), 1);
  ASSERT_FALSE(errorLogger().entries().empty());
  EXPECT_EQ(errorLogger().entries().back().procedure, "subMarkBunseki");
  EXPECT_EQ(errorLogger().entries().back().error.description, "印別成績の入力項目「ゴール差」が項目ファイルにありません");
  // The progress display is closed on the failure path too.
  EXPECT_FALSE(ui.progressVisible);
}

TEST_F(MarkStatisticsTest, ThePastCommandAsksFirst) {
  addRace(false, "05240101", 1600, {MarkRunner{}});
  // With No as the answer the command returns false before any table is created.
  ui.msgAnswers = {MsgAnswer::No};
  EXPECT_FALSE(marks::mnuMarkSeisekiOld(state, ui));
  EXPECT_FALSE(db().tableExists("過去の印別成績"));
  ASSERT_EQ(ui.messageTexts(), std::vector<std::string>{"過去の印別成績を全作成します。よろしいですか？"});
  EXPECT_EQ(ui.messages[0].buttons, MsgButtons::YesNo);
  ui.msgAnswers = {MsgAnswer::Yes};
  ASSERT_TRUE(marks::mnuMarkSeisekiOld(state, ui));
  EXPECT_EQ(count("SELECT COUNT(*) FROM 過去の印別成績"), 1);
  EXPECT_EQ(ui.progressLabels.front(), "過去の印別成績作成中です");
  // The last label names the first standing column, so the later standings report no label of
  // their own.
  EXPECT_EQ(ui.progressLabels.back(), "「総合勝率順位」作成中です");
}

}  // namespace
}  // namespace kv::analyzer::marktest
