/*
 * Writes entries through the shared error logger and then reads the log file back, as decoded
 * lines or as raw bytes. The tests cover where the file goes, its tab-separated layout, trimming
 * to LogMax, subscribers and the in-memory list. One parameterised test starts several writer
 * processes on one log to check that entries are neither mixed nor lost. The logger is one shared
 * object, so each test makes a TempAppFolder before touching its settings.
 */
#include "common/log/error_logger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>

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
  // Each tab closes a field and the rest of the line forms the last one, so six tabs give seven
  // fields. Empty fields are kept: "a", two tabs and "b" give "a", an empty string and "b".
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
  // After the first field come level, program, form, procedure, number and description, at indexes
  // 1 to 6. The later tests rely on these positions.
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
  // The list in memory runs oldest first, so index 0 is the notice and index 1 the error.
  EXPECT_FALSE(errorLogger().entries()[1].notice);
  EXPECT_TRUE(errorLogger().entries()[0].notice);
}

TEST(ErrorLogger, KeepsAtMostLogMaxEntries) {
  test::TempAppFolder app;
  errorLogger().LogMax = 3;
  // Five entries against a limit of 3 leave numbers 3, 4 and 5, so trimming takes from the oldest
  // end.
  for (int i = 1; i <= 5; ++i) errorLogger().error(ErrorInfo{i, "エラー" + std::to_string(i)}, "p");

  const auto lines = readCp932Lines(app.file("KV.log"));
  ASSERT_THAT(lines, SizeIs(3));
  EXPECT_THAT(lines[0], EndsWith("\t3\tエラー3"));
  EXPECT_THAT(lines[2], EndsWith("\t5\tエラー5"));
}

TEST(ErrorLogger, AbsoluteFileNameAndOneLinePerEntry) {
  test::TempAppFolder app;
  errorLogger().LogFileName = app.file("sub/abs.log");
  // The CR LF pair becomes one space and the tab another. Left alone, the first would split the
  // entry over two lines and the second would add a field.
  errorLogger().error(ErrorInfo{3000, "一行目\r\n二行目\tタブ"}, "DBOpn");
  const auto lines = readCp932Lines(app.file("sub/abs.log"));
  ASSERT_THAT(lines, SizeIs(1));
  EXPECT_THAT(lines[0], EndsWith("\t3000\t一行目 二行目 タブ"));
  // Read as raw bytes because the line reader hands back text without the line end.
  EXPECT_THAT(readFileBytes(app.file("sub/abs.log")), EndsWith("\r\n"));
}

// The log's bytes split into lines, each with its line end.
std::vector<std::string> rawLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // The line feed stays with its line, so a caller can check for CR LF and spot a line that was
  // never ended.
  for (std::size_t feed; (feed = bytes.find('\n', start)) != std::string::npos; start = feed + 1)
    lines.push_back(bytes.substr(start, feed + 1 - start));
  // A last piece without a line feed is kept too; dropping it would hide a half-written entry.
  if (start < bytes.size()) lines.push_back(bytes.substr(start));
  return lines;
}

struct ConcurrentCase {
  const char* name;  // the test's name
  int writers;
  int entriesEach;
  long logMax;
};

// Several programs logging at once: kvtest_log_writer processes started
// together on one log.
class ConcurrentLog : public ::testing::TestWithParam<ConcurrentCase> {};

TEST_P(ConcurrentLog, EveryEntryUpToLogMaxIsKeptWholeOnItsOwnLine) {
  const ConcurrentCase c = GetParam();
  test::TempAppFolder app;
  // The go file does not exist yet. Its path is handed to each writer and it is created after the
  // last one is launched, to make their writing overlap.
  const std::string log = app.file("KV.log"), go = app.file("go");
  std::string script;
  // Arguments are the log path, the entries to write, the limit, a writer name such as w0, and the
  // go file. The ampersand runs each writer in the background.
  for (int w = 0; w < c.writers; ++w)
    script += std::string(KV_LOG_WRITER_BIN) + " " + log + " " + std::to_string(c.entriesEach) + " " +
              std::to_string(c.logMax) + " w" + std::to_string(w) + " " + go + " & ";
  // Waiting for the background writers means the log has stopped changing before it is read.
  script += "touch " + go + "; wait";
  ASSERT_EQ(std::system(script.c_str()), 0);

  // Every line is one whole entry: seven fields, CP932, CR LF.
  std::map<std::string, std::vector<long>> seen;  // writer → entry numbers in file order
  std::set<std::string> descriptions;
  const std::vector<std::string> lines = rawLines(readFileBytes(log));
  for (const std::string& raw : lines) {
    ASSERT_THAT(raw, EndsWith("\r\n"));
    const auto text = cp932ToUtf8(raw.substr(0, raw.size() - 2));
    ASSERT_TRUE(text.has_value()) << raw;
    const auto f = fields(*text);
    ASSERT_THAT(f, SizeIs(7)) << *text;
    // A description repeats the writer's name and the entry number, for example "w2-17" beside the
    // fields "w2" and "17". If pieces of two entries met on one line, these would disagree.
    EXPECT_EQ(f[6], f[2] + "-" + f[5]) << "an entry mixed with another: " << *text;
    // Inserting into a set reports false for a value already there, which exposes an entry written
    // twice.
    EXPECT_TRUE(descriptions.insert(f[6]).second) << "written twice: " << f[6];
    seen[f[2]].push_back(std::stol(f[5]));
  }

  const long total = static_cast<long>(c.writers) * c.entriesEach;
  // AllFit writes 6 × 150 = 900 entries under a limit of 1000, so both bounds are 900 and each
  // must be there. TrimmedMeanwhile writes 1500 against 300, so the file may hold from 300 up to
  // 300 plus the trim margin.
  const long expected = std::min(total, c.logMax);
  EXPECT_GE(static_cast<long>(lines.size()), expected);
  EXPECT_LE(static_cast<long>(lines.size()), std::min(total, c.logMax + LogFile::trimMargin(c.logMax)));
  // Oldest first out: what is left of each writer is its newest entries, in order.
  for (const auto& [writer, numbers] : seen) {
    ASSERT_FALSE(numbers.empty());
    // Entry numbers start at 0, so a writer's last one is 149 or 249 depending on the case.
    EXPECT_EQ(numbers.back(), c.entriesEach - 1) << writer;
    // Steps of exactly one mean no gap and no swap; trimming may shorten a writer's run only at
    // its start.
    for (std::size_t i = 1; i < numbers.size(); ++i) EXPECT_EQ(numbers[i], numbers[i - 1] + 1) << writer;
  }
  // Once trimming happens, a writer that finished early may have no entries left, so the number of
  // writers is checked only when everything fits.
  if (total <= c.logMax) {
    EXPECT_EQ(static_cast<int>(seen.size()), c.writers);
  }
}

INSTANTIATE_TEST_SUITE_P(ErrorLogger, ConcurrentLog,
                         ::testing::Values(ConcurrentCase{"AllFit", 6, 150, 1000},  // nothing may be lost
                                           ConcurrentCase{"TrimmedMeanwhile", 6, 250, 300}),
                         [](const ::testing::TestParamInfo<ConcurrentCase>& info) { return std::string(info.param.name); });

TEST(ErrorLogger, BadBytesAndHalfLinesAreKeptAndNeverStopTrimming) {
  test::TempAppFolder app;
  // A line that is not CP932, then a half line a writer left when it died.
  const std::string bad = "2024/01/01 00:00:00\tERROR\t\x81\x20\xff\xfe\r\n";
  writeFileBytes(app.file("KV.log"), bad + "2024/01/01 00:00:01\tERR");
  // The file starts with two lines, so the first entry makes three and stays under this limit;
  // trimming begins later.
  errorLogger().LogMax = 4;

  errorLogger().error(ErrorInfo{1, "一つ目"}, "p");
  std::vector<std::string> lines = rawLines(readFileBytes(app.file("KV.log")));
  ASSERT_THAT(lines, SizeIs(3));
  EXPECT_EQ(lines[0], bad);
  EXPECT_EQ(lines[1], "2024/01/01 00:00:01\tERR\r\n");  // ended, not glued to the next entry
  // The raw file is CP932, so the expected text is converted before the bytes are compared.
  EXPECT_THAT(lines[2], EndsWith("\t1\t" + utf8ToCp932("一つ目") + "\r\n"));

  // Two more entries make five lines against a limit of 4, so exactly one has to go. A line that
  // cannot be decoded must still count and be removable.
  for (int i = 2; i <= 3; ++i) errorLogger().error(ErrorInfo{i, "次"}, "p");
  lines = rawLines(readFileBytes(app.file("KV.log")));
  ASSERT_THAT(lines, SizeIs(4));  // the bad line went first, as the oldest
  EXPECT_EQ(lines[0], "2024/01/01 00:00:01\tERR\r\n");
  EXPECT_THAT(lines[3], EndsWith("\t3\t" + utf8ToCp932("次") + "\r\n"));
}

TEST(ErrorLogger, SubscribersGetEachEntryUntilTheyEnd) {
  test::TempAppFolder app;
  std::vector<std::string> got;
  // The callback appends to got, which is declared first and so outlives the subscription. The
  // returned object must be kept, as it is what ends the delivery.
  LogSubscription subscription =
      errorLogger().subscribe([&](const ErrorLogger::Entry& e) { got.push_back(e.procedure + ":" + e.error.description); });
  errorLogger().notice("起動しました", "Main");
  errorLogger().error(ErrorInfo{5, "だめ"}, "subBunseki");
  subscription.end();
  // Logged after the end, so this entry must not appear among the two received.
  errorLogger().error(ErrorInfo{5, "聞こえない"}, "subBunseki");
  EXPECT_EQ(got, (std::vector<std::string>{"Main:起動しました", "subBunseki:だめ"}));
}

TEST(ErrorLogger, RemembersOnlyTheNewestEntriesInMemory) {
  test::TempAppFolder app;
  errorLogger().LogMax = 0;  // no file: the list alone
  // Five more than the list holds, numbered from 0: entries 0 to 4 drop out and the front becomes
  // number 5. With LogMax at 0, this also shows that the list's size does not follow the file's
  // limit.
  const long written = static_cast<long>(ErrorLogger::kRememberedEntries) + 5;
  for (long i = 0; i < written; ++i) errorLogger().error(ErrorInfo{i, "行ごとのエラー"}, "p");
  ASSERT_EQ(errorLogger().entries().size(), ErrorLogger::kRememberedEntries);
  EXPECT_EQ(errorLogger().entries().front().error.number, 5);
  EXPECT_EQ(errorLogger().entries().back().error.number, written - 1);
  // The last error must be the newest entry, even after older ones have been dropped from the
  // list.
  EXPECT_EQ(errorLogger().lastError()->number, written - 1);
  EXPECT_FALSE(std::filesystem::exists(app.file("KV.log")));
}

}  // namespace
}  // namespace kv
