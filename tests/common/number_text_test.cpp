/*
 * Checks that toInt16 and toInt32 turn decimal text into integers and throw KvError otherwise,
 * with one error number for text that is not a number and another for a value out of range.
 */
#include "common/text/number_text.h"

#include <gtest/gtest.h>

#include "common/errors.h"

namespace kv {
namespace {

TEST(ToInt16, NumbersAsTheSettingsFilesWriteThem) {
  // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and .5 gives 0.
  const std::vector<std::pair<std::string, int>> cases = {
      {"12", 12}, {" 12 ", 12}, {"\t-3", -3}, {"+7", 7}, {"005", 5}, {"2.5", 2}, {"3.5", 4},
      {"-2.5", -2}, {"1.6", 2}, {"32767", 32767}, {"-32768", -32768}, {".5", 0},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(toInt16(text), value) << text;
}

TEST(ToInt16, NotANumberOrTooBig) {
  // Full-width digits and exponents are refused as well.
  for (std::string text : {"", " ", "abc", "1]", "1=D", "１２", "1 2", "-", "1.2.3", "1e3"}) {
    try {
      toInt16(text);
      ADD_FAILURE() << "accepted " << text;
    } catch (const KvError& e) {
      EXPECT_EQ(e.number(), err::kTypeMismatch) << text;
      EXPECT_STREQ(e.what(), "型が一致しません。");
    }
  }
  for (std::string text : {"32768", "-32769", "99999999999999999999"}) {
    try {
      toInt16(text);
      ADD_FAILURE() << "accepted " << text;
    } catch (const KvError& e) {
      EXPECT_EQ(e.number(), err::kOverflow) << text;
      EXPECT_STREQ(e.what(), "オーバーフローしました。");
    }
  }
}

TEST(ToInt32, FullRange) {
  EXPECT_EQ(toInt32("2147483647"), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int.
  EXPECT_EQ(toInt32("-2147483648"), -2147483647 - 1);
  EXPECT_THROW(toInt32("2147483648"), KvError);
}

}  // namespace
}  // namespace kv
