#include "common/log/error_logger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/text/cp932.h"
#include "temp_app_folder.h"

namespace kv {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::SizeIs;
using ::testing::StartsWith;

// The tab-separated fields of a log line.
std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    out.push_back(line.substr(start, tab - start));
  out.push_back(line.substr(start));
  return out;
}

TEST(ErrorLogger, RelativeFileNameLivesInTheProgramFolder) {
  test::TempAppFolder app;
  errorLogger().LogFileName = "logs.log";
  errorLogger().LogAppName = "KVAnalyze";
  errorLogger().LogFormName = "MDIFrmKVAnalyze";
  errorLogger().notice("起動しました", "Main");
  errorLogger().error(ErrorInfo{53, "ファイルが見つかりません。"}, "subIniGetAll");

  EXPECT_EQ(errorLogger().logPath(), app.file("logs.log"));
  const auto lines = readCp932Lines(app.file("logs.log"));
  ASSERT_THAT(lines, SizeIs(2));
  const auto notice = fields(lines[0]);
  ASSERT_THAT(notice, SizeIs(7));
  EXPECT_EQ(notice[1], "INFO");
  EXPECT_EQ(notice[2], "KVAnalyze");
  EXPECT_EQ(notice[3], "MDIFrmKVAnalyze");
  EXPECT_EQ(notice[4], "Main");
  EXPECT_EQ(notice[6], "起動しました");
  const auto error = fields(lines[1]);
  EXPECT_EQ(error[1], "ERROR");
  EXPECT_EQ(error[4], "subIniGetAll");
  EXPECT_EQ(error[5], "53");
  EXPECT_EQ(error[6], "ファイルが見つかりません。");

  ASSERT_TRUE(errorLogger().lastError().has_value());
  EXPECT_EQ(errorLogger().lastError()->number, 53);
  EXPECT_FALSE(errorLogger().entries()[1].notice);
  EXPECT_TRUE(errorLogger().entries()[0].notice);
}

TEST(ErrorLogger, KeepsAtMostLogMaxEntries) {
  test::TempAppFolder app;
  errorLogger().LogMax = 3;
  for (int i = 1; i <= 5; ++i) errorLogger().error(ErrorInfo{i, "エラー" + std::to_string(i)}, "p");

  const auto lines = readCp932Lines(app.file("KV.log"));
  ASSERT_THAT(lines, SizeIs(3));
  EXPECT_THAT(lines[0], EndsWith("\t3\tエラー3"));
  EXPECT_THAT(lines[2], EndsWith("\t5\tエラー5"));
}

TEST(ErrorLogger, AbsoluteFileNameAndOneLinePerEntry) {
  test::TempAppFolder app;
  errorLogger().LogFileName = app.file("sub/abs.log");
  errorLogger().error(ErrorInfo{3000, "一行目\r\n二行目\tタブ"}, "DBOpn");
  const auto lines = readCp932Lines(app.file("sub/abs.log"));
  ASSERT_THAT(lines, SizeIs(1));
  EXPECT_THAT(lines[0], EndsWith("\t3000\t一行目 二行目 タブ"));
  EXPECT_THAT(readFileBytes(app.file("sub/abs.log")), EndsWith("\r\n"));
}

}  // namespace
}  // namespace kv
