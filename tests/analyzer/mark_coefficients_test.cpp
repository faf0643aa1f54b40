// The categories of each mark source at their boundaries, m, and the decimal
// form single-precision values are kept in.

#include "analyzer/core/marks/mark_coefficients.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "analyzer/core/marks/race_standings.h"
#include "analyzer/core/marks/single_decimal.h"

namespace kv::analyzer::marks {
namespace {

// Makes a mark that is present. Even a single blank counts as present, unlike kNull.
MarkText mark(const char* text) { return {false, text}; }
const MarkText kNull{};

// One row of the boundary table: the inputs to set, and the index of the category they must fall
// into.
struct CategoryCase {
  // Printed when the case fails, as the setter itself says nothing readable.
  const char* what;
  MarkSource source;
  std::function<void(MarkInputs&)> set;
  int category;
};

class MarkCategoryTest : public ::testing::TestWithParam<CategoryCase> {};

// Categories are tried in order and the first match wins, so a strong mark outranks a poor gap:
// QPT印 1 with a gap of 20 is category 0, not 5.
TEST_P(MarkCategoryTest, PicksTheFirstRowThatHolds) {
  // A fresh object per case means that an input the setter leaves alone is tested as missing.
  MarkInputs runner;  // every input missing
  GetParam().set(runner);
  EXPECT_EQ(markCategory(GetParam().source, runner), GetParam().category) << GetParam().what;
}

// Upper bounds are inclusive: a QPT最大差 of 3 is category 1, 3.5 and 6 are 2, 10 is 3, 15 is 4, and
// 15.5 or a missing gap is the last category, 5. For the information source, mark and index work
// together: mark 2 needs an index of at least 1 for category 1, and with 0.5 it drops to 3, the
// category of any small positive index. An index of 0 is 4 and a missing one 5. A blank paddock or
// odds mark falls into the last category like a missing one.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, MarkCategoryTest,
    ::testing::Values(
        CategoryCase{"QPT印 1 beats a wide gap", MarkSource::Qpt,
                     [](MarkInputs& r) { r.QPT印 = mark("1"), r.QPT最大差 = 20; }, 0},
        CategoryCase{"QPT最大差 exactly 3", MarkSource::Qpt,
                     [](MarkInputs& r) { r.QPT印 = mark("2"), r.QPT最大差 = 3; }, 1},
        CategoryCase{"QPT最大差 3.5", MarkSource::Qpt, [](MarkInputs& r) { r.QPT最大差 = 3.5f; }, 2},
        CategoryCase{"QPT最大差 exactly 6", MarkSource::Qpt, [](MarkInputs& r) { r.QPT最大差 = 6; }, 2},
        CategoryCase{"QPT最大差 exactly 10", MarkSource::Qpt, [](MarkInputs& r) { r.QPT最大差 = 10; }, 3},
        CategoryCase{"QPT最大差 exactly 15", MarkSource::Qpt, [](MarkInputs& r) { r.QPT最大差 = 15; }, 4},
        CategoryCase{"QPT最大差 15.5", MarkSource::Qpt, [](MarkInputs& r) { r.QPT最大差 = 15.5f; }, 5},
        CategoryCase{"QPT最大差 missing", MarkSource::Qpt, [](MarkInputs& r) { r.QPT印 = mark("2"); }, 5},
        CategoryCase{"情報印 1", MarkSource::Info, [](MarkInputs& r) { r.情報印 = mark("1"); }, 0},
        CategoryCase{"情報印 2, 指数 1", MarkSource::Info, [](MarkInputs& r) { r.情報印 = mark("2"), r.情報指数 = 1; },
                     1},
        CategoryCase{"情報印 2, 指数 0.5", MarkSource::Info,
                     [](MarkInputs& r) { r.情報印 = mark("2"), r.情報指数 = 0.5f; }, 3},
        CategoryCase{"情報印 3, 指数 1", MarkSource::Info, [](MarkInputs& r) { r.情報印 = mark("3"), r.情報指数 = 1; },
                     2},
        CategoryCase{"情報指数 0.01", MarkSource::Info, [](MarkInputs& r) { r.情報指数 = 0.01f; }, 3},
        CategoryCase{"情報指数 0", MarkSource::Info, [](MarkInputs& r) { r.情報指数 = 0; }, 4},
        CategoryCase{"情報印 2, 指数 missing", MarkSource::Info, [](MarkInputs& r) { r.情報印 = mark("2"); }, 5},
        CategoryCase{"ゴール順位 1", MarkSource::Tenkai,
                     [](MarkInputs& r) { r.ゴール順位 = mark("1"), r.ゴール差 = 12; }, 0},
        CategoryCase{"ゴール差 exactly 3", MarkSource::Tenkai,
                     [](MarkInputs& r) { r.ゴール順位 = mark("2"), r.ゴール差 = 3; }, 1},
        CategoryCase{"ゴール差 exactly 6", MarkSource::Tenkai, [](MarkInputs& r) { r.ゴール差 = 6; }, 2},
        CategoryCase{"ゴール差 exactly 10", MarkSource::Tenkai, [](MarkInputs& r) { r.ゴール差 = 10; }, 3},
        CategoryCase{"ゴール差 10.5", MarkSource::Tenkai, [](MarkInputs& r) { r.ゴール差 = 10.5f; }, 4},
        CategoryCase{"ゴール差 missing", MarkSource::Tenkai, [](MarkInputs&) {}, 4},
        CategoryCase{"パドック印 1", MarkSource::Paddock, [](MarkInputs& r) { r.直前パドック印 = mark("1"); }, 0},
        CategoryCase{"パドック印 4", MarkSource::Paddock, [](MarkInputs& r) { r.直前パドック印 = mark("4"); }, 3},
        CategoryCase{"パドック印 5", MarkSource::Paddock, [](MarkInputs& r) { r.直前パドック印 = mark("5"); }, 4},
        CategoryCase{"パドック印 one blank", MarkSource::Paddock, [](MarkInputs& r) { r.直前パドック印 = mark(" "); },
                     5},
        CategoryCase{"パドック印 missing", MarkSource::Paddock, [](MarkInputs& r) { r.直前パドック印 = kNull; }, 5},
        CategoryCase{"オッズ印 2", MarkSource::Odds, [](MarkInputs& r) { r.直前オッズ印 = mark("2"); }, 1},
        CategoryCase{"オッズ印 3", MarkSource::Odds, [](MarkInputs& r) { r.直前オッズ印 = mark("3"); }, 2},
        CategoryCase{"オッズ印 5", MarkSource::Odds, [](MarkInputs& r) { r.直前オッズ印 = mark("5"); }, 4},
        CategoryCase{"オッズ印 one blank", MarkSource::Odds, [](MarkInputs& r) { r.直前オッズ印 = mark(" "); }, 5}));

TEST(MarkCoefficientsTest, RowsHoldThePublishedCoefficients) {
  // Category 3 is the row for a gap of at most 10, the same index that the boundary cases expect.
  const RateCoefficients& qptAtMost10 = markCoefficients(MarkSource::Qpt, 3);
  EXPECT_FLOAT_EQ(qptAtMost10.win.a1, 0.7276f);
  EXPECT_FLOAT_EQ(qptAtMost10.top3.a0, 5.8289f);
  const RateCoefficients& oddsOther = markCoefficients(MarkSource::Odds, 5);
  EXPECT_FLOAT_EQ(oddsOther.top3.a2, -0.1316f);
  EXPECT_FLOAT_EQ(markCoefficients(MarkSource::Info, 4).top3.a0, 4.0f);
  // The count is one more than the highest category: 0 to 5 for Qpt, 0 to 4 for Tenkai, which has
  // no separate row for a missing gap.
  EXPECT_EQ(markCategoryCount(MarkSource::Qpt), 6);
  EXPECT_EQ(markCategoryCount(MarkSource::Tenkai), 5);
  // 勝率 of the base source at m = 10: 0.87 + 8.184 + 0.1023.
  EXPECT_NEAR(markCoefficients(MarkSource::Base, 0).win.at(10), 9.1563, 1e-5);
}

TEST(MarkCoefficientsTest, BaseOddsFigure) {
  // The figure is 73.8 divided by the odds less 0.1: odds of 5 give 73.8 / 4.9, about 15.06.
  EXPECT_FLOAT_EQ(*baseOddsFigure(5.0f), static_cast<float>(73.8 / 4.9));
  EXPECT_FALSE(baseOddsFigure(std::nullopt));
  // Odds of 0.1 would make the divisor zero, so there is no figure, just as with missing odds.
  EXPECT_FALSE(baseOddsFigure(0.1f));
  EXPECT_TRUE(baseOddsFigure(1.0f));
}

TEST(SingleDecimalTest, KeepsSevenSignificantDigits) {
  // The comparisons are exact on doubles. The result has to be the double nearest to the rounded
  // decimal, not the widened float: 0.1f widened would read 0.10000000149.
  EXPECT_EQ(singleDecimal(12.345678f), 12.34568);
  EXPECT_EQ(singleDecimal(0.1f), 0.1);
  EXPECT_EQ(singleDecimal(-2.5336f), -2.5336);
  EXPECT_EQ(singleDecimal(15.0f), 15.0);
  EXPECT_EQ(singleDecimal(0.0f), 0.0);
  EXPECT_EQ(singleDecimal(1234567.0f), 1234567.0);
  // Leading zeros are not significant digits, so seven digits are still kept after them.
  EXPECT_EQ(singleDecimal(0.000123456789f), 0.0001234568);
  // The same as formatting to 7 significant digits and reading back.
  std::srand(7);
  // Mismatches are counted, so a defect gives one failure instead of thousands.
  int differ = 0;
  for (int i = 0; i < 20000; ++i) {
    // Spreads the values over -100 to 100, so both signs and different digit counts occur.
    const float v = static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX) * 200.0f - 100.0f;
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(v));
    // The comparison yields 0 or 1, which is added to the count.
    differ += singleDecimal(v) != std::strtod(text, nullptr);
  }
  EXPECT_EQ(differ, 0);
}

TEST(RaceStandingsTest, HighestFirstTiesInOrderNullsLast) {
  MarkValues a, b, c, d;
  // An index into the values is the start of a group plus the position of the rate within it.
  const int total = rate::kTotal + rate::kWin;
  // A value counts as missing through its flag, not through its number.
  a.value[total] = 10, b.value[total] = 30, c.value[total] = 10, d.isNull[total] = true;
  // The missing value comes first in the input, so it must move to the end by rule and not by
  // position. Standings come back in this input order, not in ranked order.
  const MarkValues* runners[] = {&d, &a, &b, &c};
  Standings standings[4];
  RaceStandings ranker;
  ranker.rank(runners, standings);
  EXPECT_EQ(standings[0][0], 4);  // NULL
  // The 30 of b ranks first, a and c share 10 and take 2 and 3, and d comes last.
  EXPECT_EQ(standings[1][0], 2);
  EXPECT_EQ(standings[2][0], 1);
  EXPECT_EQ(standings[3][0], 3);  // equal to a, after it
}

}  // namespace
}  // namespace kv::analyzer::marks
