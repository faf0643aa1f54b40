// Aggregation range texts and the interval and bound labels.

#include <gtest/gtest.h>

#include "analyzer/core/conditions/range_text.h"
#include "common/errors.h"
#include "tests/analyzer/query_test_catalog.h"

namespace kv::analyzer {
namespace {

TEST(ParseRange, EveryKind) {
  EXPECT_EQ(parseRange("0").kind, "0");
  EXPECT_TRUE(parseRange("0").args.empty());
  EXPECT_EQ(parseRange("1").kind, "1");
  EXPECT_EQ(parseRange("2,200").number(), 200);
  // The argument keeps its fraction, so a step of 0.5 is as valid as one of 200.
  EXPECT_EQ(parseRange("2,0.5").number(), 0.5);
  EXPECT_EQ(parseRange("3,1000,1400,1800").bounds(), (std::vector<double>{1000, 1400, 1800}));
  EXPECT_EQ(parseRange("9,50").number(), 50);
  EXPECT_EQ(parseRange("9,50\r\n").args, std::vector<std::string>{"50"});
  // The SQL text has a comma of its own (名称,コード), so only the first two commas may separate;
  // splitting further would cut the statement short.
  const AggregationRange lookup = parseRange("4,2,SELECT 名称,コード FROM 場 WHERE コード='@DATA'");
  EXPECT_EQ(lookup.kind, "4");
  EXPECT_EQ(lookup.number(), 2);
  EXPECT_EQ(lookup.lookupStatement, "SELECT 名称,コード FROM 場 WHERE コード='@DATA'");
  EXPECT_EQ(parseRange("").kind, "");
}

TEST(ParseRange, NumbersThatAreNoNumbers) {
  EXPECT_THROW(parseRange("2").number(), KvError);
  EXPECT_THROW(parseRange("2,abc").number(), KvError);
  try {
    parseRange("3,1000,x").bounds();
    // A call that returned normally would never reach the catch block, and the test would pass
    // without checking the error.
    ADD_FAILURE();
  } catch (const KvError& e) {
    EXPECT_EQ(e.number(), 13);
    EXPECT_NE(std::string(e.what()).find("\"x\""), std::string::npos);
  }
}

TEST(EffectiveRangeText, SlotRangeElseCatalogDefault) {
  const Catalog catalog = test::queryTestCatalog();
  EXPECT_EQ(effectiveRangeText(catalog, "距離", "3,1000,2000"), "3,1000,2000");
  EXPECT_EQ(effectiveRangeText(catalog, "距離", ""), "2,200");
  // An empty slot range falls back to the default of its own item; an item the catalog does not
  // know gives an empty text, not an error.
  EXPECT_EQ(effectiveRangeText(catalog, "前走比較距離", ""), "2,200");
  EXPECT_EQ(effectiveRangeText(catalog, "開催場所", ""), "1");
  EXPECT_EQ(effectiveRangeText(catalog, "消えた項目", ""), "");
}

TEST(RangeLabels, Intervals) {
  // The lower end is the value divided by the step, rounded down, times the step: 1650 / 200 gives
  // 8, so 1600, and the upper end is one step more.
  EXPECT_EQ(intervalLabel(1650.0, 200), "1600～1800");
  EXPECT_EQ(intervalLabel(1600.0, 200), "1600～1800");
  // No value is labelled like 0, unlike boundsLabel, which gives an empty text.
  EXPECT_EQ(intervalLabel(std::nullopt, 200), "0～200");
  // Rounding goes towards minus infinity: -5 / 10 becomes -1, so -10. Cutting off the fraction
  // would give 0～10.
  EXPECT_EQ(intervalLabel(-5.0, 10), "-10～0");
  EXPECT_EQ(intervalLabel(0.25, 0.1f), "0.2～0.3");
  EXPECT_EQ(intervalLabel(3.7, 0.5f), "3.5～4");
  EXPECT_THROW(intervalLabel(1.0, 0), KvError);
}

TEST(RangeLabels, Bounds) {
  const std::vector<double> bounds = {1000, 1400, 1800};
  EXPECT_EQ(boundsLabel(900.0, bounds), "～1000");
  // A bound belongs to the interval it opens: 1000 is already in 1000～1400, and 1800 in the open
  // last one.
  EXPECT_EQ(boundsLabel(1000.0, bounds), "1000～1400");
  EXPECT_EQ(boundsLabel(1400.0, bounds), "1400～1800");
  EXPECT_EQ(boundsLabel(1799.9, bounds), "1400～1800");
  EXPECT_EQ(boundsLabel(1800.0, bounds), "1800～");
  EXPECT_EQ(boundsLabel(std::nullopt, bounds), "");
  // With a single bound, values on both sides of it share one label.
  EXPECT_EQ(boundsLabel(5.0, {10}), "10～");
  EXPECT_EQ(boundsLabel(50.0, {10}), "10～");
  EXPECT_EQ(boundsLabel(1.5, {0.5, 2.5}), "0.5～2.5");
}

TEST(RangeLabels, NumberText) {
  EXPECT_EQ(rangeNumberText(1400), "1400");
  // As a double, 0.2f is about 0.200000003; seven significant digits bring back 0.2 and cut a
  // third to 0.3333333.
  EXPECT_EQ(rangeNumberText(0.2f), "0.2");
  EXPECT_EQ(rangeNumberText(-0.0f), "0");
  EXPECT_EQ(rangeNumberText(1.0f / 3), "0.3333333");
}

}  // namespace
}  // namespace kv::analyzer
