/*
 * Checks how a user's own program folder is set up from an installed suite. Each test builds a
 * small installation in a temporary folder, runs prepareUserAppFolder on it and looks at what
 * arrived: copied data files, help pages placed at the top, and links to the programs. Running it
 * again stands for a later start, where the user's files must survive and the help pages are
 * replaced. A folder that cannot be made gives false and an error text with its path.
 */
#include "common/settings/user_app_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/text/cp932.h"
#include "tests/support/temp_dir.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

// An installed suite in miniature: share/kv with the shipped files, bin/ with
// two of the programs.
class UserAppFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(shipped_ + "/help/images");
    fs::create_directories(shipped_ + "/demo");
    fs::create_directories(programs_);
    writeFileBytes(shipped_ + "/KVAnalyze.ini", "[DB]\r\nDbName=KVAnalyze.mdb\r\n");
    writeFileBytes(shipped_ + "/KVAnalyze_init.mdb", "store");
    writeFileBytes(shipped_ + "/help/KVAHELP.html", "<html>new</html>");
    writeFileBytes(shipped_ + "/help/images/main.png", "png");
    writeFileBytes(shipped_ + "/demo/tokyo_turf.kvb", "MODE");
    // Only these two programs exist in bin/, so a link for KVView must not appear later.
    for (const char* program : {"KVFavorites", "KVGraph"}) writeFileBytes(programs_ + "/" + program, "#!");
    // Installed files are read-only.
    fs::permissions(shipped_ + "/KVAnalyze.ini", fs::perms::owner_read, fs::perm_options::replace);
  }

  bool prepare() { return prepareUserAppFolder(shipped_, programs_, app_, error_); }

  test::TempDir dir_;
  // These paths are built from dir_, so they have to be declared after it. The user folder is
  // three levels below a "home" that does not exist yet, so the parents must be made too.
  std::string shipped_ = dir_.file("share/kv"), programs_ = dir_.file("bin"), app_ = dir_.file("home/.local/share/kv");
  std::string error_;
};

TEST_F(UserAppFolderTest, FirstStartCopiesTheShippedFilesAndLinksThePrograms) {
  ASSERT_TRUE(prepare()) << error_;
  EXPECT_EQ(readFileBytes(app_ + "/KVAnalyze.ini"), "[DB]\r\nDbName=KVAnalyze.mdb\r\n");
  EXPECT_EQ(readFileBytes(app_ + "/KVAnalyze_init.mdb"), "store");
  // The help pages sit where the analyzer opens KVAHELP.html, with their folders.
  EXPECT_EQ(readFileBytes(app_ + "/KVAHELP.html"), "<html>new</html>");
  EXPECT_EQ(readFileBytes(app_ + "/images/main.png"), "png");
  EXPECT_EQ(readFileBytes(app_ + "/demo/tokyo_turf.kvb"), "MODE");
  // read_symlink fails on an ordinary file, so this also proves that the program was linked and
  // not copied.
  EXPECT_EQ(fs::read_symlink(app_ + "/KVFavorites"), fs::path(programs_ + "/KVFavorites"));
  EXPECT_EQ(fs::read_symlink(app_ + "/KVGraph"), fs::path(programs_ + "/KVGraph"));
  // symlink_status looks at the link itself; a plain exists would follow it and miss a link that
  // leads nowhere.
  EXPECT_FALSE(fs::exists(fs::symlink_status(app_ + "/KVView")));
  // The user's copy of a read-only shipped file can be changed.
  EXPECT_TRUE((fs::status(app_ + "/KVAnalyze.ini").permissions() & fs::perms::owner_write) != fs::perms::none);
}

TEST_F(UserAppFolderTest, LaterStartsKeepTheUsersFilesAndRefreshTheHelp) {
  ASSERT_TRUE(prepare()) << error_;
  // All three files are changed, but only the help page may return to its shipped content.
  writeFileBytes(app_ + "/KVAnalyze.ini", "mine");
  writeFileBytes(app_ + "/KVAHELP.html", "old");
  writeFileBytes(app_ + "/demo/tokyo_turf.kvb", "edited");
  ASSERT_TRUE(prepare()) << error_;
  EXPECT_EQ(readFileBytes(app_ + "/KVAnalyze.ini"), "mine");
  EXPECT_EQ(readFileBytes(app_ + "/demo/tokyo_turf.kvb"), "edited");
  EXPECT_EQ(readFileBytes(app_ + "/KVAHELP.html"), "<html>new</html>");
}

TEST_F(UserAppFolderTest, AFolderThatCannotBeMadeIsNamed) {
  // With a plain file named "home" in the way, no folder can be made below it, whatever rights the
  // user running the test has.
  writeFileBytes(dir_.file("home"), "a file where the folder should be");
  EXPECT_FALSE(prepare());
  EXPECT_NE(error_.find(app_), std::string::npos) << error_;
}

}  // namespace
}  // namespace kv
