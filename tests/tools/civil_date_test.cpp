/*
 * Checks the conversions between calendar dates, day numbers counted from 1 January 1970 and their
 * text forms, using fixed dates, a round trip and malformed keys.
 */
#include <gtest/gtest.h>

#include "tools/kvracegen/civil_date.h"

namespace kv::racegen {
namespace {

TEST(CivilDate, KnownDays) {
  EXPECT_EQ(dayNumber({1970, 1, 1}), 0);
  EXPECT_EQ(dateKey(dayNumber({2024, 2, 29})), "20240229");
  EXPECT_EQ(weekday(dayNumber({2024, 12, 22})), 0);  // a Sunday
  EXPECT_EQ(weekday(dayNumber({2024, 12, 21})), 6);
  // The second argument is minutes since midnight: 940 gives 15:40.
  EXPECT_EQ(dateTimeText(dayNumber({2005, 1, 8}), 15 * 60 + 40), "2005/01/08 15:40:00");
}

TEST(CivilDate, RoundTripsOverCenturies) {
  // Begins before 1970, so negative day numbers make the round trip too.
  for (int z = dayNumber({1899, 12, 30}); z < dayNumber({2100, 1, 1}); z += 17) {
    const CivilDate d = civilDate(z);
    EXPECT_EQ(dayNumber(d), z);
  }
}

TEST(CivilDate, ParsesOnlyRealDates) {
  int day = 0;
  EXPECT_TRUE(parseDateKey("20241222", day));
  EXPECT_EQ(day, dayNumber({2024, 12, 22}));
  EXPECT_FALSE(parseDateKey("20230229", day));
  EXPECT_FALSE(parseDateKey("2024122", day));
  EXPECT_FALSE(parseDateKey("2024-1-22", day));
  EXPECT_FALSE(parseDateKey("20241301", day));
}

}  // namespace
}  // namespace kv::racegen
