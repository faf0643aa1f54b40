// The pieces of the pair-bet count: payout lookup per bet (with the 枠連
// fallback and the not-sold cases), hit recording with its payout bands,
// group records and their keyed collections.

#include <gtest/gtest.h>

#include "analyzer/core/pairbet/cls_umaren.h"
#include "analyzer/core/pairbet/pair_payouts.h"
#include "analyzer/core/pairbet/pair_result_row.h"
#include "analyzer/core/pairbet/umaren_collection.h"
#include "analyzer/core/query/query_builder.h"
#include "common/errors.h"
#include "tests/analyzer/pair_bet_fixture.h"

namespace kv::analyzer {
namespace {

using pairtest::Horse;
using pairtest::PairBetFixture;
using pairtest::PairPayoutRow;

// The payout row of one race, read through the pair-bet base statement.
class PayoutRowTest : public ::testing::Test {
 protected:
  // The race must have been added before this call. The condition narrows the statement to that
  // race, and the step puts it on the first runner's row, from which the payouts are then taken.
  void open(const std::string& raceKey) {
    f.setCondition("D番組データ.レースキー = '" + raceKey + "'");
    statement = f.db().prepare(funSqlCreateUma(f.state, f.window, 1));
    ASSERT_TRUE(statement.step());
    row.emplace(statement, RunnerColumns::PairBet);
    payouts.emplace(*row);
  }
  // Needs a successful open first, since it reads the payouts stored there. The third runner stays
  // empty for bets on two.
  std::int32_t pay(UmaBet bet, const char* a, const char* b, const char* c = "") {
    return funUmaHaitou(bet, a, b, c, *payouts);
  }

  // The members below depend on the ones above them. They are destroyed in reverse order, so the
  // statement goes before the fixture and its connection.
  PairBetFixture f;
  db::Statement statement;
  std::optional<RunnerRow> row;
  std::optional<PairPayouts> payouts;
};

// 馬連, ワイド and ３連複 sort the runner numbers before the lookup, while 馬単 keeps them as passed. That
// is why 馬単 01-02 and 02-01 have different payouts here and 馬連 02-01 is found as 0102.
TEST_F(PayoutRowTest, EachBetLooksUpItsCombinationInItsOwnOrder) {
  PairPayoutRow p = pairtest::standardPayouts();
  p.umaren = {{"0105", 3000}, {"0102", 1000}, {"0205", 2000}};  // dead heat: three winning pairs
  p.umatan = {{"0201", 2500}, {"0102", 1999}};
  f.addRace("05240101", pairtest::fiveHorses(), p);
  open("05240101");
  struct Case {
    UmaBet bet;
    const char *a, *b, *c;
    std::int32_t expected;
  };
  const Case cases[] = {
      {UmaBet::Umaren, "02", "01", "", 1000},   // smaller number first, found in slot 2
      {UmaBet::Umaren, "01", "05", "", 3000},   // slot 1
      {UmaBet::Umaren, "05", "02", "", 2000},   // slot 3
      {UmaBet::Umaren, "01", "03", "", 0},      // not a winning pair
      {UmaBet::Wide, "03", "02", "", 10000},    // slot 3 of seven
      {UmaBet::Wide, "01", "03", "", 999},
      {UmaBet::Wide, "04", "05", "", 0},
      {UmaBet::Umatan, "01", "02", "", 1999},   // first then second, as passed
      {UmaBet::Umatan, "02", "01", "", 2500},
      {UmaBet::Umatan, "01", "03", "", 0},
      {UmaBet::Sanrenpuku, "03", "01", "02", 5000},  // ascending whatever the order
      {UmaBet::Sanrenpuku, "02", "03", "01", 5000},
      {UmaBet::Sanrenpuku, "01", "02", "04", 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(pay(c.bet, c.a, c.b, c.c), c.expected) << static_cast<int>(c.bet) << " " << c.a << c.b << c.c;
  // The first combination of each of these bets is a real one, so they count as sold and 馬連 needs
  // no fallback.
  EXPECT_FALSE(payouts->umarenAsWakuren());
  EXPECT_TRUE(payouts->wideSold());
  EXPECT_TRUE(payouts->umatanSold());
  EXPECT_TRUE(payouts->sanrenpukuSold());
}

// A first 馬連 combination of 0000 switches the lookup to 枠連. The last digits of the two numbers are
// then put in ascending order, so runners 05 and 03 become 35 and pay 720, and 05 with 07 becomes
// 57, which has no payout.
TEST_F(PayoutRowTest, UmarenNotSoldIsLookedUpAsWakurenByTheLastDigit) {
  PairPayoutRow p;
  p.wakuren = {{"13", 640}, {"35", 720}};
  p.umaren = {{"0000", 0}};
  p.wide = {{"0000", 0}};
  f.addRace("05240102", {{"05", 1}, {"03", 2}, {"07", 3}}, p);
  open("05240102");
  EXPECT_TRUE(payouts->umarenAsWakuren());
  EXPECT_EQ(pay(UmaBet::Umaren, "05", "03"), 720);  // brackets 5 and 3: "35"
  EXPECT_EQ(pay(UmaBet::Umaren, "03", "01"), 640);
  EXPECT_EQ(pay(UmaBet::Umaren, "05", "07"), 0);
  // ワイド "0000", 馬単 and ３連複 Null: not sold.
  EXPECT_FALSE(payouts->wideSold());
  EXPECT_FALSE(payouts->umatanSold());
  EXPECT_FALSE(payouts->sanrenpukuSold());
  // A bet that was not sold gives 0, the same as a losing ticket; only the sold flags tell the two
  // apart.
  EXPECT_EQ(pay(UmaBet::Umatan, "05", "03"), 0);
  EXPECT_EQ(pay(UmaBet::Sanrenpuku, "03", "05", "07"), 0);
}

// The second list of the initializer is 馬連, so only that bet has a payout and the ワイド slots are
// Null. Null therefore has the same effect as the 0000 of the previous test.
TEST_F(PayoutRowTest, WideWithNullFirstCombinationIsNotSold) {
  f.addRace("05240103", pairtest::fiveHorses(), PairPayoutRow{{}, {{"0102", 1000}}, {}, {}, {}});
  open("05240103");
  EXPECT_FALSE(payouts->wideSold());
  EXPECT_EQ(pay(UmaBet::Wide, "01", "02"), 0);
}

// The statement itself is valid and is never stepped. The error comes from constructing the row,
// which looks up its columns by name and reports the one it cannot find.
TEST(PayoutColumns, MissingColumnIsNamed) {
  PairBetFixture f;
  db::Statement statement = f.db().prepare("SELECT D番組データ.レースキー AS レースキー FROM D番組データ");
  try {
    const RunnerRow row(statement, RunnerColumns::PairBet);
    FAIL() << "no error";
  } catch (const SqlError& e) {
    EXPECT_EQ(e.number(), 3265);
    EXPECT_STREQ(e.what(), "このコレクションには項目がありません。(開催日)");
  }
}

// The cases take both ends of the bands, such as 1000 and 1999, to catch a limit that is off by
// one.
TEST(SubTekiSet, PayoutBandsAndRaceHits) {
  struct Case {
    std::int32_t payout;
    // A pointer to member lets each case name the counter it expects to rise.
    std::int32_t clsUmaren::*band;
  };
  const Case cases[] = {{1, &clsUmaren::Hai990},       {999, &clsUmaren::Hai990},    {1000, &clsUmaren::Hai1990},
                        {1999, &clsUmaren::Hai1990},   {2000, &clsUmaren::Hai2990},  {2999, &clsUmaren::Hai2990},
                        {3000, &clsUmaren::Hai4990},   {4999, &clsUmaren::Hai4990},  {5000, &clsUmaren::Hai9990},
                        {9999, &clsUmaren::Hai9990},   {10000, &clsUmaren::Hai10000}, {250000, &clsUmaren::Hai10000}};
  for (const Case& c : cases) {
    clsUmaren record;
    subTekiSet(record, c.payout);
    EXPECT_EQ(record.*c.band, 1) << c.payout;
    // The sum of the six counters shows that no second band was raised as well.
    EXPECT_EQ(record.Hai990 + record.Hai1990 + record.Hai2990 + record.Hai4990 + record.Hai9990 + record.Hai10000, 1)
        << c.payout;
    EXPECT_EQ(record.Hai, c.payout);
  }

  clsUmaren record;
  subTekiSet(record, 0);  // no payout found: nothing recorded
  EXPECT_EQ(record.Teki, 0);
  EXPECT_FALSE(record.TekiFg);
  // Both hits fall in one race: Teki rises twice, but TekiFg, set by the first, holds RTeki at 1.
  // The payouts add up to 1500 + 700 = 2200, and the smaller second one leaves Max alone.
  subTekiSet(record, 1500);
  subTekiSet(record, 700);
  EXPECT_EQ(record.Teki, 2);
  EXPECT_EQ(record.RTeki, 1);  // two hits in one race
  EXPECT_EQ(record.Max, 1500);
  EXPECT_EQ(record.Hai, 2200);
  // subTekiSet never clears this flag itself, so the caller must do it between races. Without
  // that, the hit of 300 would not raise RTeki to 2.
  record.TekiFg = false;  // the next race
  subTekiSet(record, 300);
  EXPECT_EQ(record.RTeki, 2);
}

// The mix of integer, text, Null and fraction shows that values come back with their kind
// unchanged. Six keys fill a record; a seventh raises error 9.
TEST(ClsUmaren, KeyValuesRoundTripUpToSix) {
  clsUmaren record;
  const db::Value values[] = {std::int64_t{5}, std::string("東京"), db::Null{}, 55.5, std::string("a"), std::int64_t{6}};
  const std::string labels[] = {"5", "東京", "", "55.5", "a", "6"};
  record.UmaDataSet(6, values, labels);
  db::Value outValues[6];
  std::string outLabels[6];
  record.UmaDataGet(6, outValues, outLabels);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(outValues[i], values[i]) << i;
    EXPECT_EQ(outLabels[i], labels[i]) << i;
  }
  const db::Value seven[7];
  const std::string sevenLabels[7];
  try {
    record.UmaDataSet(7, seven, sevenLabels);
    FAIL() << "seven keys accepted";
  } catch (const KvError& e) {
    EXPECT_EQ(e.number(), 9);
    EXPECT_STREQ(e.what(), "インデックスが有効範囲にありません。");
  }
}

// An existing key returns the stored record and ignores the values passed with it, so 東京 keeps 05
// although the last call brings 06.
TEST(FunUmarenGet, CreatesOnceWithKeysAndKeepsOrder) {
  UmarenCollection collection;
  const db::Value v1[] = {std::string("05")};
  const std::string l1[] = {"東京"};
  clsUmaren& first = funUmarenGet("東京", collection, 1, v1, l1);
  EXPECT_EQ(first.KeyData, "東京");
  first.Tensu = 3;
  const db::Value v2[] = {std::string("06")};
  const std::string l2[] = {"中山"};
  funUmarenGet("中山", collection, 1, v2, l2);
  clsUmaren& again = funUmarenGet("東京", collection, 1, v2, l2);
  // The same address after 中山 was added shows that a reference to a record survives the growth of
  // the collection.
  EXPECT_EQ(&again, &first);
  EXPECT_EQ(again.Tensu, 3);
  db::Value out[1];
  std::string outLabel[1];
  again.UmaDataGet(1, out, outLabel);
  EXPECT_EQ(out[0], db::Value(std::string("05")));  // the creating runner's values stay
  ASSERT_EQ(collection.size(), 2u);
  EXPECT_EQ(collection.records()[0]->KeyData, "東京");
  EXPECT_EQ(collection.records()[1]->KeyData, "中山");
  try {
    // Calling add directly with a known key raises error 457, so a caller that may meet a key
    // again goes through funUmarenGet.
    collection.add("東京");
    FAIL() << "duplicate accepted";
  } catch (const KvError& e) {
    EXPECT_EQ(e.number(), 457);
  }
}

}  // namespace
}  // namespace kv::analyzer

namespace kv::analyzer {
namespace {

// Seven keys are one more than a record holds. The error does not reach the caller: it is logged
// under the function's own name with number 9, and the grid gets no row.
TEST(SubSyukeiHyoujiUma2, MoreKeysThanARecordHoldsFailUnderItsOwnName) {
  // No fixture is created here, so the test empties the shared log itself, before and after.
  // errors is static and can be called all the same.
  errorLogger().reset();
  AnalyzerState state;
  Grid grid;
  const std::vector<std::string> names(7, "開催場所");
  subSyukeiHyoujiUma2(state, grid, "馬連", clsUmaren{}, 7, names, 0);
  EXPECT_EQ(PairBetFixture::errors(), std::vector<std::string>{"subSyukeiHyoujiUma2 9"});
  EXPECT_EQ(grid.rowCount(), 0);
  errorLogger().reset();
}

}  // namespace
}  // namespace kv::analyzer
