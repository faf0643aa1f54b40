/*
 * Checks the reading and writing of INI settings. getPrivateProfileString returns the value of a
 * key or the caller's default, and writePrivateProfileString changes a single key and reports
 * success as a bool. Both get the file path on each call, so a test can write with one and inspect
 * the result with the other or as raw bytes.
 */
#include "common/text/private_profile.h"

#include <gtest/gtest.h>

#include "common/text/cp932.h"
#include "temp_app_folder.h"

namespace kv {
namespace {

class PrivateProfileTest : public ::testing::Test {
 protected:
  test::TempAppFolder app_;
  // Must be declared after app_, because members are initialised in that order. This sets only the
  // path; no file is created.
  std::string ini_ = app_.file("KVView.ini");
};

TEST_F(PrivateProfileTest, LooksUpLikeTheWindowsProfileFunctions) {
  writeCp932Lines(ini_, {"; 設定", "[KVView]", "  Race_Key  =  05230101  ", "名前=本命", "quoted=\"  a b \"",
                         "single='x'", "half=\"x", "empty=", "novalue", "[Other]", "RACE_KEY=other",
                         "[kvview]", "later=ignored"});
  struct Case {
    std::string section, key, expected;
  };
  const std::vector<Case> cases = {
      {"KVView", "RACE_KEY", "05230101"},  // names ignore case, blanks are trimmed
      {"KVVIEW", "race_key", "05230101"},
      {"kvview", "名前", "本命"},
      {"KVView", "quoted", "  a b "},  // one pair of quotes goes, what they hold stays
      {"KVView", "single", "x"},
      {"KVView", "half", "\"x"},
      {"KVView", "empty", ""},            // present but empty: no default
      {"KVView", "novalue", "(既定)"},    // a line without "=" is no key
      {"KVView", "later", "(既定)"},      // only the first section of a name is searched
      {"Other", "Race_Key", "other"},
      {"None", "RACE_KEY", "(既定)"},
      {"KVView", "; 設定", "(既定)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(getPrivateProfileString(c.section, c.key, "(既定)", ini_), c.expected) << c.section << "/" << c.key;
  EXPECT_EQ(getPrivateProfileString("KVView", "RACE_KEY", "none", app_.file("missing.ini")), "none");
}

TEST_F(PrivateProfileTest, ReplacingAKeyKeepsEveryOtherLineByteForByte) {
  // A line the program cannot decode must survive a rewrite untouched.
  writeFileBytes(ini_, "[KVView]\r\nRACE_KEY=old\r\n\xFF\xFE raw\nOTHER = 1\r\n[Next]\r\nx=y");
  ASSERT_TRUE(writePrivateProfileString("KVView", "race_key", "05230101", ini_));
  // The key takes the caller's spelling. Line ends are the one thing made uniform: the lone \n and
  // the missing end of the last line both become CR LF.
  EXPECT_EQ(readFileBytes(ini_), "[KVView]\r\nrace_key=05230101\r\n\xFF\xFE raw\r\nOTHER = 1\r\n[Next]\r\nx=y\r\n");
}

TEST_F(PrivateProfileTest, AddsAMissingKeyAtTheEndOfItsSection) {
  writeCp932Lines(ini_, {"[KVView]", "A=1", "", "[Next]", "B=2"});
  ASSERT_TRUE(writePrivateProfileString("kvview", "RACE_KEY", "漢字", ini_));
  // The new line goes before the blank line that closes the section, and its value is written in
  // code page 932.
  EXPECT_EQ(readFileBytes(ini_), "[KVView]\r\nA=1\r\nRACE_KEY=\x8A\xBF\x8E\x9A\r\n\r\n[Next]\r\nB=2\r\n");
  EXPECT_EQ(getPrivateProfileString("KVView", "RACE_KEY", "", ini_), "漢字");
}

TEST_F(PrivateProfileTest, AddsAMissingSectionOrFile) {
  ASSERT_TRUE(writePrivateProfileString("KVView", "RACE_KEY", "1", ini_));
  EXPECT_EQ(readFileBytes(ini_), "[KVView]\r\nRACE_KEY=1\r\n");
  ASSERT_TRUE(writePrivateProfileString("Other", "K", "2", ini_));
  EXPECT_EQ(readFileBytes(ini_), "[KVView]\r\nRACE_KEY=1\r\n[Other]\r\nK=2\r\n");
}

TEST_F(PrivateProfileTest, UnwritableFileGivesFalse) {
  // The file may be created, but a missing folder is not.
  EXPECT_FALSE(writePrivateProfileString("KVView", "RACE_KEY", "1", app_.file("no/such/KVView.ini")));
}

}  // namespace
}  // namespace kv
