// The fixed-width fields of the viewer's text outputs: number formats, the
// horse-name field and byte-width cuts in code page 932.

#include <gtest/gtest.h>

#include "common/text/cp932.h"
#include "favorites/core/text_fields.h"

namespace kv::favorites {
namespace {

TEST(ViewerTextFields, NumberFormats) {
  struct Case {
    double value;
    std::size_t width;
    const char* format;
    const char* expected;
  };
  const Case cases[] = {
      {5.2, 5, "##0.0", "  5.2"},    // 基準オッズ in the full layout
      {5.2, 5, "000.0", "005.2"},    // and in the layout with comments
      {3, 2, "#0", " 3"},            // 基準人気順位
      {3, 2, "00", "03"},
      {12, 2, "#0", "12"},
      {0.04, 5, "#0.0", "  0.0"},
      {20.25, 5, "#0.0", " 20.3"},   // halves away from zero
      {1234.56, 5, "##0.0", "1234.6"},  // longer than the width: not cut
      {-5.2, 5, "000.0", "-005.2"},
      {100, 5, "##0.0", "100.0"},
      {5.19999980926514, 5, "##0.0", "  5.2"},  // a single-precision 5.2 read back
  };
  for (const Case& c : cases)
    EXPECT_EQ(numberField(c.value, c.width, c.format), c.expected) << c.value << " " << c.format;
}

TEST(ViewerTextFields, HorseNameFillsNineCharacters) {
  EXPECT_EQ(horseNameField("アルファ"), "アルファ\u3000\u3000\u3000\u3000\u3000");
  EXPECT_EQ(horseNameField("ABC"), "ABC\u3000\u3000\u3000\u3000\u3000\u3000");
  EXPECT_EQ(horseNameField("アイウエオカキクケ"), "アイウエオカキクケ");
  EXPECT_EQ(horseNameField("アイウエオカキクケコ"), "アイウエオカキクケコ");  // longer: whole
  std::string nineBlanks;
  for (int i = 0; i < 9; ++i) nineBlanks += "\u3000";
  EXPECT_EQ(horseNameField(""), nineBlanks);
}

TEST(ViewerTextFields, BytesFieldCutsAndPadsInCodePage932Bytes) {
  struct Case {
    const char* text;
    std::size_t bytes;
    const char* expected;
  };
  const Case cases[] = {
      {"東京芝マイル上位人気の馬", 24, "東京芝マイル上位人気の馬"},        // 12 full-width: exactly 24
      {"中山ダート短距離の先行馬達", 24, "中山ダート短距離の先行馬"},      // 13: cut to 12, no blank
      {"東京芝マイル上位人気のA", 24, "東京芝マイル上位人気のA "},         // 23 bytes: one blank
      {"AB", 5, "AB   "},
      {"", 3, "   "},
      {"あいうえおかきくけこさしすせそ", 30, "あいうえおかきくけこさしすせそ"},  // 30: unchanged
      {"あいうえおかきくけこさしすせA", 30, "あいうえおかきくけこさしすせA "},  // 29: one blank
      {"あいうえおかきくけこさしすせそた", 30, "あいうえおかきくけこさしすせそ"},  // 32: first 30
      {"Aあいうえおかきくけこさしすせそ", 30, "Aあいうえおかきくけこさしすせ "},  // 31: a split character becomes a blank
  };
  for (const Case& c : cases) {
    const std::string field = bytesField(c.text, c.bytes);
    EXPECT_EQ(field, c.expected) << c.text;
    EXPECT_EQ(cp932Width(field), c.bytes) << c.text;
  }
  // The favorite's heading of the by-favorite copy: 26 bytes and 18 blanks.
  EXPECT_EQ(bytesField("[東京芝マイル上位人気の馬]", 44), "[東京芝マイル上位人気の馬]" + std::string(18, ' '));
}

}  // namespace
}  // namespace kv::favorites
