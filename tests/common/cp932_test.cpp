/*
 * Pins down how text passes between UTF-8 and CP932: as strings, as byte widths and as line files.
 * Converting to bytes replaces a character that has no form, while converting from bytes refuses
 * what it cannot read. The file tests write real files in a temporary folder and read them back.
 */
#include "common/text/cp932.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/errors.h"
#include "temp_app_folder.h"

namespace kv {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(Cp932, WindowsBytesOfTheCharactersShiftJisGetsWrong) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"～", "\x81\x60"},        // full-width tilde, the Windows wave dash
      {"①", "\x87\x40"},        // NEC special characters
      {"㈱", "\x87\x8A"},
      {"髙", "\xFB\xFC"},        // IBM extension
      {"ｱ", "\xB1"},            // half-width katakana: one byte
      {"競馬", "\x8B\xA3\x94\x6E"},
  };
  for (const auto& [utf8, bytes] : cases) {
    EXPECT_EQ(utf8ToCp932(utf8), bytes) << utf8;
    EXPECT_EQ(cp932ToUtf8(bytes), utf8) << utf8;
  }
  EXPECT_EQ(utf8ToCp932("a😀b"), "a?b");  // no CP932 form
  // 0x81 opens a two-byte character, so alone it has no reading and gives no value.
  EXPECT_EQ(cp932ToUtf8("\x81"), std::nullopt);
}

TEST(Cp932, WidthAndCutCountBytesAndKeepCharactersWhole) {
  EXPECT_EQ(cp932Width("aｱ競馬"), 6u);
  EXPECT_EQ(cp932Truncate("a競馬", 4), "a競");
  // Two bytes would split 競, so the cut falls back to one.
  EXPECT_EQ(cp932Truncate("a競馬", 2), "a");
  EXPECT_EQ(cp932Truncate("a競馬", 0), "");
}

TEST(Cp932, LinesAreWrittenWithCrLfAndReadWithAnyEnd) {
  test::TempAppFolder app;
  const std::string path = app.file("lines.txt");
  writeCp932Lines(path, {"①～", "", "髙"});
  EXPECT_EQ(readFileBytes(path), "\x87\x40\x81\x60\r\n\r\n\xFB\xFC\r\n");
  EXPECT_THAT(readCp932Lines(path), ElementsAre("①～", "", "髙"));

  // CRLF ends one line, not two, and the last line needs no end.
  writeFileBytes(path, "a\nb\rc\r\n\r\nd");
  EXPECT_THAT(readCp932Lines(path), ElementsAre("a", "b", "c", "", "d"));
}

TEST(Cp932, UnreadableLineNamesFileAndLine) {
  test::TempAppFolder app;
  const std::string path = app.file("bad.txt");
  // The good first line shows that line numbers count from 1.
  writeFileBytes(path, "ok\r\n\x81\r\n");
  try {
    readCp932Lines(path);
    FAIL() << "read a line that is not CP932";
  } catch (const FileError& e) {
    EXPECT_EQ(e.line(), 2);
    EXPECT_THAT(e.what(), HasSubstr(path + " 行 2"));
  }
  EXPECT_THROW(readCp932Lines(app.file("missing.txt")), FileError);
}

}  // namespace
}  // namespace kv
