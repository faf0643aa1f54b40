/*
 * Tests finish probabilities derived from win shares by their sums: ordered pairs, sets of three
 * and top-place chances must add up to fixed totals. One field of seven runners serves every test.
 */
#include <gtest/gtest.h>

#include <numeric>

#include "tools/kvracegen/harville.h"

namespace kv::racegen {
namespace {

// Must add up to 1 and fall strictly, since the top-place test expects each runner to beat the
// next.
const std::vector<double> kShares = {0.35, 0.2, 0.15, 0.1, 0.08, 0.07, 0.05};

TEST(Harville, OrderedPairsOfTheFirstTwoAddUpToOne) {
  const Harville h(kShares);
  double sum = 0.0;
  for (int a = 0; a < 7; ++a)
    for (int b = 0; b < 7; ++b)
      if (a != b) sum += h.ordered2(a, b);
  EXPECT_NEAR(sum, 1.0, 1e-12);
  // With runner 0 first, runner 1 holds 0.2 of the remaining 0.65: about 0.108 in all.
  EXPECT_NEAR(h.ordered2(0, 1), 0.35 * 0.2 / 0.65, 1e-15);
}

TEST(Harville, TopProbabilitiesAddUpToThePlaces) {
  const Harville h(kShares);
  for (int places = 1; places <= 3; ++places) {
    const auto top = h.topProbabilities(places);
    EXPECT_NEAR(std::accumulate(top.begin(), top.end(), 0.0), places, 1e-12);
    for (std::size_t i = 1; i < top.size(); ++i) EXPECT_GT(top[i - 1], top[i]);  // more likely winners place more
  }
}

TEST(Harville, SetsOfThreeAndPairsWithinThemAgree) {
  const Harville h(kShares);
  double triples = 0.0, pairs = 0.0;
  for (int a = 0; a < 7; ++a)
    for (int b = a + 1; b < 7; ++b) {
      pairs += h.pairInTop3(a, b);
      for (int c = b + 1; c < 7; ++c) triples += h.set3(a, b, c);
    }
  EXPECT_NEAR(triples, 1.0, 1e-12);
  EXPECT_NEAR(pairs, 3.0, 1e-12);  // every finish has three placed pairs
  const auto top3 = h.topProbabilities(3);
  double runner0 = 0.0;
  for (int b = 1; b < 7; ++b) runner0 += h.pairInTop3(0, b);
  EXPECT_NEAR(runner0, 2.0 * top3[0], 1e-12);  // a placed runner has two placed partners
}

}  // namespace
}  // namespace kv::racegen
