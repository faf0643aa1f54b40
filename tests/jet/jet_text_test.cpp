// The mirroring program's decoding of stored text, numbers and dates: cases
// the fixtures do not hold (characters outside the basic plane, damaged
// bytes, dates far from today).

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tools/kvmdbmirror/jet_text.h"
#include "tools/kvmdbmirror/jet_values.h"

namespace kv::mdbmirror {
namespace {

std::string jet4(std::string_view stored) {
  std::string out;
  appendJet4Text(stored, out);
  return out;
}

std::string jet3(std::string_view stored) {
  std::string out;
  appendJet3Text(stored, out);
  return out;
}

// stored is a std::string because the cases hold zero bytes: the s suffix keeps all four bytes of
// "A\0B\0", which a plain pointer would end after A. name becomes the test's suffix, so it must be
// unique in its suite.
struct TextCase {
  const char* name;
  std::string stored;
  std::string utf8;
};

using namespace std::string_literals;

class Jet4Text : public ::testing::TestWithParam<TextCase> {};

TEST_P(Jet4Text, Decodes) { EXPECT_EQ(jet4(GetParam().stored), GetParam().utf8); }

// Units are two bytes, low byte first: 42 D8 B7 DF reads as D842 DFB7, and 0x10000 + (0x42 << 10)
// + 0x3B7 = 0x20BB7. FF FE in front marks text of one byte per character. A surrogate without its
// partner becomes U+FFFD (EF BF BD), while an odd last byte is dropped. Literals such as "\xFE"
// "0524" are split because the hex escape would otherwise take in the digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, Jet4Text,
    ::testing::Values(
        TextCase{"Plain", "A\0B\0"s, "AB"}, TextCase{"Empty", ""s, ""},
        TextCase{"CompressedAscii", "\xFF\xFE" "0524"s, "0524"},
        TextCase{"CompressedHeaderOnly", "\xFF\xFE"s, ""},
        // 00 switches to two-byte units (あ = U+3042) and back.
        TextCase{"CompressedMixed", "\xFF\xFE" "A\0\x42\x30\0B"s, "A\xE3\x81\x82" "B"},
        // 𠮷 (U+20BB7) is the surrogate pair D842 DFB7.
        TextCase{"OutsideTheBasicPlane", "\x42\xD8\xB7\xDF" "A\0"s, "\xF0\xA0\xAE\xB7" "A"},
        TextCase{"OutsideTheBasicPlaneInCompressedText", "\xFF\xFE" "x\0\x42\xD8\xB7\xDF"s, "x\xF0\xA0\xAE\xB7"},
        TextCase{"LoneHighSurrogate", "\x42\xD8" "A\0"s, "\xEF\xBF\xBD" "A"},
        TextCase{"LoneLowSurrogate", "\xB7\xDF"s, "\xEF\xBF\xBD"},
        TextCase{"HighSurrogateAtTheEnd", "A\0\x42\xD8"s, "A\xEF\xBF\xBD"},
        TextCase{"OddByteAtTheEnd", "A\0B"s, "A"}),
    [](const auto& info) { return std::string(info.param.name); });

class Jet3Text : public ::testing::TestWithParam<TextCase> {};

TEST_P(Jet3Text, DecodesCodePage932) { EXPECT_EQ(jet3(GetParam().stored), GetParam().utf8); }

// A lead byte takes the next byte with it: in 94 5C 95 5C both second bytes equal the ASCII
// backslash and must not be read alone. 81 60 has to give U+FF5E, not U+301C. A stray 80 costs one
// U+FFFD and leaves the B after it intact.
INSTANTIATE_TEST_SUITE_P(
    Cases, Jet3Text,
    ::testing::Values(TextCase{"Ascii", "01101"s, "01101"}, TextCase{"Hiragana", "\x82\xA0"s, "あ"},
                      TextCase{"IbmExtensionTaka", "\xFB\xFC"s, "髙"}, TextCase{"IbmExtensionSaki", "\xFA\xB1"s, "﨑"},
                      TextCase{"CircledOne", "\x87\x40"s, "①"}, TextCase{"Kabushiki", "\x87\x8A"s, "㈱"},
                      TextCase{"WaveDashIsFullWidthTilde", "\x81\x60"s, "\xEF\xBD\x9E"},
                      TextCase{"HalfWidthKatakana", "\xBF\xB3\xCF\xC0\xDB\xB3"s, "ｿｳﾏﾀﾛｳ"},
                      TextCase{"SecondByteIsBackslash", "\x94\x5C\x95\x5C"s, "能表"},
                      TextCase{"InvalidByteIsReplaced", "A\x80" "B"s, "A\xEF\xBF\xBD" "B"},
                      TextCase{"CutInTheMiddleOfACharacter", "A\x82"s, "A\xEF\xBF\xBD"}),
    [](const auto& info) { return std::string(info.param.name); });

struct DateCase {
  const char* name;
  double stored;
  const char* text;  // nullptr: no date
};

class JetDate : public ::testing::TestWithParam<DateCase> {};

// A missing date shows as "(none)" in the failure message instead of being dereferenced.
TEST_P(JetDate, ReadsAsSortableText) {
  auto text = jetDateText(GetParam().stored);
  if (GetParam().text)
    EXPECT_EQ(text.value_or("(none)"), GetParam().text);
  else
    EXPECT_FALSE(text.has_value()) << *text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JetDate,
    ::testing::Values(DateCase{"DayZero", 0.0, "1899/12/30 00:00:00"},
                      DateCase{"TimeOnly", 15.0 / 24 + 40.0 / 1440, "1899/12/30 15:40:00"},
                      DateCase{"RaceStart", 45606 + 10.0 / 24 + 5.0 / 1440, "2024/11/10 10:05:00"},
                      DateCase{"LeapDay", 45351, "2024/02/29 00:00:00"},
                      DateCase{"BeforeDayZeroTimeRunsForward", -1.25, "1899/12/29 06:00:00"},
                      DateCase{"NegativeFractionOnly", -0.5, "1899/12/30 12:00:00"},
                      DateCase{"RoundsToTheNextDay", 0.9999999, "1899/12/31 00:00:00"},
                      DateCase{"LastDay", 2958465 + 86399.0 / 86400, "9999/12/31 23:59:59"},
                      DateCase{"FirstDay", -657434, "0100/01/01 00:00:00"},
                      DateCase{"PastTheLastYear", 2958466.5, nullptr},
                      DateCase{"NotANumber", std::numeric_limits<double>::quiet_NaN(), nullptr},
                      DateCase{"Infinite", std::numeric_limits<double>::infinity(), nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// The comparisons are exact on purpose: 3.4f merely widened is 3.4000000953..., which is not the
// double 3.4. NaN equals nothing, itself included, hence isnan.
TEST(JetNumbers, SingleKeepsTheFloatsOwnDecimals) {
  EXPECT_EQ(singleAsDouble(3.4f), 3.4);
  EXPECT_EQ(singleAsDouble(12.4f), 12.4);
  EXPECT_EQ(singleAsDouble(33.3f), 33.3);
  EXPECT_EQ(singleAsDouble(25.0f), 25.0);
  EXPECT_EQ(singleAsDouble(-0.1f), -0.1);
  EXPECT_EQ(singleAsDouble(1e-40f), 1e-40);  // a subnormal float
  EXPECT_TRUE(std::isnan(singleAsDouble(std::numeric_limits<float>::quiet_NaN())));
}

TEST(JetNumbers, CurrencyIsTenThousandths) {
  EXPECT_EQ(currencyAsDouble(12345678), 1234.5678);
  EXPECT_EQ(currencyAsDouble(-10000), -1.0);
  EXPECT_EQ(currencyAsDouble(0), 0.0);
}

}  // namespace
}  // namespace kv::mdbmirror
