// The error log: 10,000 entries written through the error logger into a log
// that keeps the default 1,000 (so it is trimmed all along), against the
// floor of the same lines appended by one write() each to a file held open.
// Prints both times and their ratio. A log entry must stay cheap: analyses
// log per row in some paths (a missing payout, a skipped run).

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_support.h"
#include "common/log/error_logger.h"

namespace {

constexpr int kEntries = 10000;
constexpr long kLogMax = 1000;

std::string description(int i) { return "払戻データがありません（レースキー 0524" + std::to_string(100000 + i) + "）"; }

}  // namespace

int main() {
  std::string folder = (std::filesystem::temp_directory_path() / "kvlogbench-XXXXXX").string();
  if (!::mkdtemp(folder.data())) return 1;

  kv::ErrorLogger& logger = kv::errorLogger();
  logger.LogFileName = folder + "/KV.log";
  logger.LogMax = kLogMax;
  logger.LogAppName = "KVAnalyze";
  logger.LogFormName = "MDIFrmKVAnalyze";
  const double cpuBefore = kv::bench::processorSeconds();
  const double logged = kv::bench::seconds([&] {
    for (int i = 0; i < kEntries; ++i) logger.error(kv::ErrorInfo{3021, description(i)}, "subKekkaHyouji");
  });
  const double loggedCpu = kv::bench::processorSeconds() - cpuBefore;

  const std::string floorPath = folder + "/floor.log";
  const double floor = kv::bench::seconds([&] {
    const int fd = ::open(floorPath.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    for (int i = 0; i < kEntries; ++i) {
      const std::string line = "2025/01/01 00:00:00\tERROR\tKVAnalyze\tMDIFrmKVAnalyze\tsubKekkaHyouji\t3021\t" +
                               description(i) + "\r\n";
      if (::write(fd, line.data(), line.size()) < 0) break;
    }
    ::close(fd);
  });

  std::printf("log_bench: %d entries (LOGMAX %ld): %.3f s (%.1f µs per entry; processor time %.3f s)\n", kEntries,
              kLogMax, logged, logged * 1e6 / kEntries, loggedCpu);
  std::printf("log_bench: floor (one write() per line, file held open): %.3f s\n", floor);
  std::printf("log_bench: ratio %.1f\n", floor > 0 ? logged / floor : 0.0);
  std::filesystem::remove_all(folder);
  return 0;
}
