/*
 * Checks GetIniFile, which reads VELK.INI from the Windows folder. The database folder goes into
 * the settings together with four paths built from it, while the log file name and size limit go
 * straight into the shared error logger. A missing file is no failure and gives the defaults; a
 * limit that is not a number is logged and gives false.
 */
#include "common/settings/velk_settings.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/text/cp932.h"
#include "temp_app_folder.h"

namespace kv {
namespace {

using ::testing::HasSubstr;
using ::testing::SizeIs;

class VelkSettingsTest : public ::testing::Test {
 protected:
  void writeVelkIni(const std::vector<std::string>& lines) { app_.writeCp932("VELK.INI", lines); }

  test::TempAppFolder app_;
  VelkSettings settings_;
};

TEST_F(VelkSettingsTest, DbDirWithOrWithoutTrailingSeparatorGivesTheSamePaths) {
  for (std::string dbDir : {"/srv/velk/DB", "/srv/velk/DB/"}) {
    writeVelkIni({"[main]", "DBDir=" + dbDir});
    // Cleared so that the second round cannot pass on the paths of the first.
    settings_ = {};
    EXPECT_TRUE(GetIniFile(settings_));
    EXPECT_EQ(settings_.strDBDir, "/srv/velk/DB/");
    EXPECT_EQ(settings_.strThisMdb, "/srv/velk/DB/velk_this.mdb");
    EXPECT_EQ(settings_.strDataMdb, "/srv/velk/DB/velk_data.mdb");
    EXPECT_EQ(settings_.strCodeMdb, "/srv/velk/DB/velk_code.mdb");
    EXPECT_EQ(settings_.strKetoMdb, "/srv/velk/DB/velk_keto.mdb");
  }
}

TEST_F(VelkSettingsTest, MissingFileGivesTheDefaults) {
  // Both values differ from the defaults, so the checks below show that the call really sets them.
  errorLogger().LogFileName = "other.log";
  errorLogger().LogMax = 5;
  EXPECT_TRUE(GetIniFile(settings_));
  EXPECT_EQ(settings_.strDBDir, "");
  // Without a database folder the path stays empty; it does not become a bare file name.
  EXPECT_EQ(settings_.strThisMdb, "");
  EXPECT_EQ(settings_.strKetoMdb, "");
  EXPECT_EQ(errorLogger().LogFileName, "KV.log");
  EXPECT_EQ(errorLogger().LogMax, 1000);
  EXPECT_THAT(test::loggedErrors(), SizeIs(0));
}

TEST_F(VelkSettingsTest, ReadsTheLogSettingsWithProfileRules) {
  // Section and key names match in any case, and blanks around keys and values are dropped.
  writeVelkIni({"[Main]", "dbdir = /data/競馬 ", "", "[filename]", "LogDat = VELK\\KV2.log", "LOGMAX= 250 "});
  EXPECT_TRUE(GetIniFile(settings_));
  EXPECT_EQ(settings_.strDBDir, "/data/競馬/");
  EXPECT_EQ(errorLogger().LogFileName, "VELK\\KV2.log");
  EXPECT_EQ(errorLogger().LogMax, 250);
}

TEST_F(VelkSettingsTest, LogMaxNotANumberIsLoggedAndGivesFalse) {
  writeVelkIni({"[main]", "DBDir=/d", "[FILENAME]", "LOGDAT=velk.log", "LOGMAX=千"});
  // 77 is not the default of 1000, so finding it again shows that a bad limit leaves the old one
  // in place.
  errorLogger().LogMax = 77;
  EXPECT_FALSE(GetIniFile(settings_));

  EXPECT_EQ(errorLogger().LogMax, 77);
  EXPECT_EQ(errorLogger().LogFileName, "velk.log");  // read before LOGMAX
  EXPECT_EQ(settings_.strDBDir, "/d/");
  const auto errors = test::loggedErrors();
  ASSERT_THAT(errors, SizeIs(1));
  EXPECT_EQ(errors[0].procedure, "GetIniFile");
  EXPECT_EQ(errors[0].error.number, err::kTypeMismatch);
  EXPECT_THAT(errors[0].error.description, HasSubstr("LOGMAX=千"));
  EXPECT_THAT(errors[0].error.description, HasSubstr(app_.file("VELK.INI")));
}

TEST_F(VelkSettingsTest, ValuesAreCutTo127BytesWithoutSplittingACharacter) {
  std::string kanji;
  // 80 kanji take 160 bytes in CP932, well over the limit. In these UTF-8 strings each takes 3
  // bytes, hence the factor 3 below.
  for (int i = 0; i < 80; ++i) kanji += "漢";
  writeVelkIni({"[FILENAME]", "LOGDAT=ab" + kanji, "[main]", "DBDir=/" + kanji});
  EXPECT_TRUE(GetIniFile(settings_));

  // "ab" + 62 kanji = 126 bytes: a 63rd would need bytes 127 and 128.
  EXPECT_EQ(errorLogger().LogFileName, "ab" + kanji.substr(0, 62 * 3));
  // "/" + 63 kanji = 127 bytes, then the separator is added.
  EXPECT_EQ(settings_.strDBDir, "/" + kanji.substr(0, 63 * 3) + "/");
  EXPECT_EQ(cp932Width(errorLogger().LogFileName), 126u);
}

}  // namespace
}  // namespace kv
