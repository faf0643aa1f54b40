// Lenient numbers of condition-text fields and the leading-blank form.

#include <gtest/gtest.h>

#include "analyzer/core/files/numeric_value.h"

namespace kv::analyzer {
namespace {

// Blanks are skipped even between digits, so " 1 2" gives 12, while a second point or a comma ends
// the number. An exponent without digits is dropped, and &H1F is 16 + 15 = 31.
TEST(NumericValue, ReadsAsFarAsANumberGoes) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},       {" 2", 2},     {"012", 12},  {"12abc", 12}, {"abc", 0},    {" 1 2", 12},   {"-3", -3},
      {"+4.5", 4.5}, {"1.5.6", 1.5}, {"1E3", 1000}, {"2e-1", 0.2}, {"1E", 1},    {"&H1F", 31},   {"&O17", 15},
      {".5", 0.5},   {"-", 0},      {"１２", 0},  {"3,4", 3},
  };
  for (const auto& c : cases) EXPECT_EQ(numericValue(c.text), c.value) << "「" << c.text << "」";
}

// The blank stands where a minus sign would, and zero counts as non-negative.
TEST(NumericValue, LeadingBlankForNonNegativeNumbers) {
  EXPECT_EQ(leadingBlankNumber(0), " 0");
  EXPECT_EQ(leadingBlankNumber(12), " 12");
  EXPECT_EQ(leadingBlankNumber(-3), "-3");
}

}  // namespace
}  // namespace kv::analyzer
