/*
 * Settles hand-made races and compares the odds, the paid combinations and the yen amounts. The
 * helper race() turns win shares and finishing places into a SimulatedRace; a test may then mark
 * pools as unsold or runners as scratched. settle() works on that race in place, so such changes
 * have to come before the call. Most tests use one field of eight and vary only the places, which
 * keeps the expected numbers easy to work out by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "tools/kvracegen/payout_calculator.h"
#include "tools/kvracegen/rng.h"

namespace kv::racegen {
namespace {

using ::testing::ElementsAre;

// A race of starters numbered 01… with the given win-pool shares and places
// (0 = no place), brackets one per runner unless given.
SimulatedRace race(const std::vector<double>& shares, const std::vector<int>& places,
                   const std::string& brackets = "") {
  SimulatedRace r;
  for (std::size_t i = 0; i < shares.size(); ++i) {
    Runner runner;
    // Pads to two digits: index 8 gives 09 and index 9 gives 10.
    runner.number = (i < 9 ? "0" : "") + std::to_string(i + 1);
    runner.bracket = brackets.empty() ? static_cast<char>('1' + i) : brackets[i];
    runner.marketShare = shares[i];
    // A place of 0 leaves finish at its initial value, as for a runner that did not start.
    if (places[i] > 0) runner.finish = places[i];
    r.runners.push_back(runner);
  }
  return r;
}

// Keeps the order in which settle() stored the entries, so the ElementsAre checks test the order
// as well as the content.
std::vector<std::string> combinations(const std::vector<Paid>& paid) {
  std::vector<std::string> out;
  for (const auto& p : paid) out.push_back(p.combination);
  return out;
}

// Adds up to 1. The last two shares are equal on purpose: they test how popularity breaks a tie.
const std::vector<double> kEight = {0.25, 0.2, 0.15, 0.125, 0.1, 0.075, 0.05, 0.05};

TEST(PayoutCalculator, SoleWinnerIsPaidItsOddsTimesHundred) {
  SimulatedRace r = race(kEight, {1, 2, 3, 4, 5, 6, 7, 8});
  PayoutCalculator().settle(r);
  ASSERT_EQ(r.payouts.win.size(), 1u);
  EXPECT_EQ(r.payouts.win[0].combination, "01");
  EXPECT_EQ(r.payouts.win[0].yen, 320);  // 100 x 0.8 / 0.25
  EXPECT_DOUBLE_EQ(r.runners[0].winOdds, 3.2);
  EXPECT_DOUBLE_EQ(r.runners[6].winOdds, 16.0);
  EXPECT_EQ(r.runners[0].popularity, 1);
  EXPECT_EQ(r.runners[7].popularity, 8);  // equal shares: the lower number first
  EXPECT_EQ(r.runners[6].popularity, 7);
}

TEST(PayoutCalculator, WinPayoutEqualsOddsForAnySoleWinner) {
  // The fixed seed makes all 200 random fields repeatable.
  Rng rng(5);
  for (int trial = 0; trial < 200; ++trial) {
    std::vector<double> shares(12);
    double sum = 0.0;
    // The exponential keeps every share positive and spreads favourites and outsiders widely; each
    // value is assigned first and then added to the sum, by which the next loop divides.
    for (double& s : shares) sum += s = std::exp(2.0 * rng.normal());
    for (double& s : shares) s /= sum;
    std::vector<int> places(12);
    // Rotates the finishing order by one runner per trial, so every runner gets to win.
    for (int i = 0; i < 12; ++i) places[i] = (i + trial) % 12 + 1;
    SimulatedRace r = race(shares, places);
    PayoutCalculator().settle(r);
    // The index whose place came out as 1: in trial 5 it is 7, since (7 + 5) % 12 is 0. The outer
    // remainder turns 12 into 0 when trial is a multiple of 12.
    const int winner = (12 - trial % 12) % 12;
    ASSERT_EQ(r.payouts.win.size(), 1u);
    EXPECT_EQ(r.payouts.win[0].yen, static_cast<int>(std::lround(r.runners[winner].winOdds * 100)));
    for (const Paid& p : r.payouts.place) {
      const Runner& placed = r.runners[std::stoi(p.combination) - 1];
      EXPECT_GE(p.yen, std::lround(placed.placeOdds * 100)) << "place odds are the lower end of the payout";
    }
  }
}

TEST(PayoutCalculator, FieldsOfSevenPayTwoPlaces) {
  SimulatedRace seven = race({0.3, 0.2, 0.15, 0.15, 0.1, 0.05, 0.05}, {1, 2, 3, 4, 5, 6, 7});
  PayoutCalculator().settle(seven);
  EXPECT_THAT(combinations(seven.payouts.place), ElementsAre("01", "02"));
  SimulatedRace eight = race(kEight, {3, 1, 2, 4, 5, 6, 7, 8});
  PayoutCalculator().settle(eight);
  EXPECT_THAT(combinations(eight.payouts.place), ElementsAre("02", "03", "01"));  // in finishing order
}

TEST(PayoutCalculator, CombinationTextsAsStored) {
  // Runner 07 wins from 08 and 01. Numbers within quinella, trio and wide are sorted, so 01 stands
  // first although it came third.
  SimulatedRace r = race(kEight, {3, 5, 6, 7, 8, 4, 1, 2}, "11223344");
  PayoutCalculator().settle(r);
  EXPECT_THAT(combinations(r.payouts.quinella), ElementsAre("0708"));
  EXPECT_THAT(combinations(r.payouts.exacta), ElementsAre("0708"));
  EXPECT_THAT(combinations(r.payouts.trio), ElementsAre("010708"));
  EXPECT_THAT(combinations(r.payouts.wide), ElementsAre("0107", "0108", "0708"));
  EXPECT_THAT(combinations(r.payouts.bracket), ElementsAre("44"));  // 07 and 08 share bracket 4

  // Swapping the first two changes the exacta but not the quinella.
  SimulatedRace reversed = race(kEight, {3, 5, 6, 7, 8, 4, 2, 1});
  PayoutCalculator().settle(reversed);
  EXPECT_THAT(combinations(reversed.payouts.exacta), ElementsAre("0807"));  // first then second
  EXPECT_THAT(combinations(reversed.payouts.quinella), ElementsAre("0708"));
}

TEST(PayoutCalculator, DeadHeatForFirstSplitsThePools) {
  SimulatedRace r = race(kEight, {1, 1, 3, 4, 5, 6, 7, 8});
  PayoutCalculator().settle(r);
  ASSERT_EQ(r.payouts.win.size(), 2u);
  // Profit 0.8 - 0.45 split in two: 100 + 100 x 0.35 / (2 x share).
  EXPECT_EQ(r.payouts.win[0].yen, 170);
  // The formula gives 187.5, which is cut to a multiple of ten.
  EXPECT_EQ(r.payouts.win[1].yen, 180);
  EXPECT_THAT(combinations(r.payouts.quinella), ElementsAre("0102"));
  // Either winner can be read as first, so both orders are paid.
  EXPECT_THAT(combinations(r.payouts.exacta), ElementsAre("0102", "0201"));
  EXPECT_THAT(combinations(r.payouts.wide), ElementsAre("0102", "0103", "0203"));
  EXPECT_THAT(combinations(r.payouts.place), ElementsAre("01", "02", "03"));
}

TEST(PayoutCalculator, DeadHeatForThirdPaysFourPlacesAndTwoTrios) {
  SimulatedRace r = race(kEight, {1, 2, 3, 3, 5, 6, 7, 8});
  PayoutCalculator().settle(r);
  EXPECT_THAT(combinations(r.payouts.place), ElementsAre("01", "02", "03", "04"));
  EXPECT_THAT(combinations(r.payouts.trio), ElementsAre("010203", "010204"));
  // Both thirds cannot be in the first three together.
  EXPECT_THAT(combinations(r.payouts.wide), ElementsAre("0102", "0103", "0104", "0203", "0204"));
}

TEST(PayoutCalculator, UnsoldPoolsPayNothing) {
  SimulatedRace r = race(kEight, {1, 2, 3, 4, 5, 6, 7, 8});
  // The flags are part of the payouts that settle() fills, and it reads them first. The bracket
  // pool is left as sold and still pays.
  r.payouts.wideSold = r.payouts.exactaSold = r.payouts.trioSold = r.payouts.quinellaSold = false;
  PayoutCalculator().settle(r);
  EXPECT_TRUE(r.payouts.wide.empty());
  EXPECT_TRUE(r.payouts.exacta.empty());
  EXPECT_TRUE(r.payouts.trio.empty());
  EXPECT_TRUE(r.payouts.quinella.empty());
  EXPECT_THAT(combinations(r.payouts.bracket), ElementsAre("12"));
}

TEST(PayoutCalculator, ScratchedRunnersAreOutOfThePools) {
  // Nine are entered but the last two have no share and no place, which leaves seven starters.
  SimulatedRace r = race({0.3, 0.2, 0.2, 0.1, 0.1, 0.05, 0.05, 0.0, 0.0}, {2, 1, 3, 4, 5, 6, 7, 0, 0});
  r.runners[7].abnormal = kScratched;
  r.runners[8].abnormal = kExcluded;
  PayoutCalculator().settle(r);
  EXPECT_EQ(r.runners[7].popularity, 0);
  EXPECT_DOUBLE_EQ(r.runners[7].winOdds, 0.0);
  EXPECT_THAT(combinations(r.payouts.place), ElementsAre("02", "01"));  // seven starters: two places
}

TEST(PayoutCalculator, RankOutsidersFinishingTogetherPayWithinReason) {
  // Eighteen runners, the two least backed (0.2 % each) first and second,
  // the next least backed third.
  std::vector<double> shares(18, 0.0);
  std::vector<int> places(18, 0);
  shares[16] = shares[17] = 0.002;
  shares[15] = 0.004;
  // The three outsiders hold 0.008 together, so the other fifteen get about 0.066 each and finish
  // fourth to eighteenth.
  const double rest = (1.0 - 0.008) / 15.0;
  for (int i = 0; i < 15; ++i) shares[i] = rest, places[i] = i + 4;
  places[16] = 1, places[17] = 2, places[15] = 3;
  SimulatedRace r = race(shares, places);
  PayoutCalculator().settle(r);
  ASSERT_EQ(r.payouts.wide.size(), 3u);
  // From the shares alone the exacta has a chance of 0.002 x 0.002 / 0.998, about one in 250,000,
  // and would pay far more than the upper limit below.
  for (const auto* pool : {&r.payouts.quinella, &r.payouts.wide, &r.payouts.exacta, &r.payouts.trio}) {
    ASSERT_FALSE(pool->empty());
    for (const Paid& p : *pool) {
      EXPECT_GE(p.yen, 10000) << p.combination;      // still a long shot
      EXPECT_LE(p.yen, 5000000) << p.combination;    // bounded by what the public spreads on every ticket
    }
  }
}

TEST(PayoutCalculator, PayoutsNeverFallBelowHundredYen) {
  EXPECT_EQ(PayoutCalculator::pariMutuel(0.2, 0.95, 3, 0.6), 100);
  // With 0.9 of the pool on the winner, 100 x 0.8 / 0.9 is about 89, so the floor of 100 applies.
  EXPECT_EQ(PayoutCalculator::winPayout(0.2, 0.9), 100);
  // The other end: a tiny share stops at odds of 999.9.
  EXPECT_EQ(PayoutCalculator::winPayout(0.2, 1e-9), 99990);
}

}  // namespace
}  // namespace kv::racegen
