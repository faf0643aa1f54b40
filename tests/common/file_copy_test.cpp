/*
 * Checks Fun_blnCopyFile against real files in a temporary application folder. The outcome comes
 * back as a bool, and a failure is also recorded in the error log that test::loggedErrors reads.
 * The third argument decides what an existing target means: true makes it a failure, false lets
 * the copy replace it.
 */
#include "common/settings/file_copy.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/errors.h"
#include "temp_app_folder.h"

namespace kv {
namespace {

using ::testing::HasSubstr;
using ::testing::SizeIs;

TEST(FunBlnCopyFile, CopiesAndReplacesUnlessTold) {
  test::TempAppFolder app;
  const std::string source = app.file("KVAnalyze.mdb.001"), target = app.file("KVAnalyze.mdb");
  writeFileBytes(source, "backup");

  EXPECT_TRUE(Fun_blnCopyFile(source, target, true));
  EXPECT_EQ(readFileBytes(target), "backup");

  // The target holds "backup" by now, so reading "newer" below proves that false replaced it.
  writeFileBytes(source, "newer");
  EXPECT_TRUE(Fun_blnCopyFile(source, target, false));
  EXPECT_EQ(readFileBytes(target), "newer");
  EXPECT_THAT(test::loggedErrors(), SizeIs(0));
}

TEST(FunBlnCopyFile, ExistingTargetFailsWhenToldAndIsKept) {
  test::TempAppFolder app;
  const std::string source = app.file("a"), target = app.file("b");
  writeFileBytes(source, "source");
  writeFileBytes(target, "target");

  EXPECT_FALSE(Fun_blnCopyFile(source, target, true));
  // A refused copy must leave the old bytes alone, so the target may not be truncated before the
  // check.
  EXPECT_EQ(readFileBytes(target), "target");
  const auto errors = test::loggedErrors();
  ASSERT_THAT(errors, SizeIs(1));
  EXPECT_EQ(errors[0].procedure, "Fun_blnCopyFile");
  EXPECT_EQ(errors[0].error.number, err::kFileExists);
  EXPECT_THAT(errors[0].error.description, HasSubstr(target));
}

TEST(FunBlnCopyFile, MissingSourceOrFolderIsLogged) {
  test::TempAppFolder app;
  EXPECT_FALSE(Fun_blnCopyFile(app.file("none"), app.file("b"), false));
  // A missing source fails with either flag. Failures are logged in call order, so entry 2 belongs
  // to the missing folder.
  EXPECT_FALSE(Fun_blnCopyFile(app.file("none"), app.file("b"), true));
  writeFileBytes(app.file("a"), "x");
  EXPECT_FALSE(Fun_blnCopyFile(app.file("a"), app.file("no/such/folder/b"), false));

  const auto errors = test::loggedErrors();
  ASSERT_THAT(errors, SizeIs(3));
  EXPECT_EQ(errors[0].error.number, err::kFileNotFound);
  EXPECT_THAT(errors[0].error.description, HasSubstr(app.file("none")));
  EXPECT_EQ(errors[2].error.number, err::kPathAccess);
  EXPECT_THAT(errors[2].error.description, HasSubstr(app.file("no/such/folder/b")));
  EXPECT_FALSE(std::filesystem::exists(app.file("b")));
}

}  // namespace
}  // namespace kv
