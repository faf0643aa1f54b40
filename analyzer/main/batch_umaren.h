#pragma once
// KVAnalyze --umaren: the pair-bet window's analysis from two favorites,
// headless, so pair bets can be studied from scripts.
//
//   KVAnalyze --umaren AXIS [PARTNER] [--group-axis] [--group-partner] [--box]
//             [--csv OUT] [--user NAME]
//
// Flow (default): the runners of favorite AXIS with the runners of favorite
// PARTNER of the same race (every other runner when PARTNER is left out);
// --box: every pair and triple among the runners of AXIS. --group-axis and
// --group-partner read the names as favorite groups. Standard output: the
// result rows as a fixed-width table. Standard error: messages, progress and
// error entries. Exit status as --run's (kBatchRun* in batch_run.h).

#include <optional>
#include <string>
#include <vector>

namespace kv::analyzer {

struct BatchUmarenOptions {
  std::string axis;                    // txtFavorite(0)
  std::optional<std::string> partner;  // txtFavorite(1)
  bool groupAxis = false;              // chkFavoGroup(0)
  bool groupPartner = false;           // chkFavoGroup(1)
  bool box = false;                    // optSyurui 1
  std::optional<std::string> csvOut;
  std::optional<std::string> user;
};

bool isBatchUmarenCommand(int argc, char** argv);
std::optional<BatchUmarenOptions> parseBatchUmarenArguments(const std::vector<std::string>& args,
                                                            std::string& error);
const char* batchUmarenHelp();
int runBatchUmarenCommand(int argc, char** argv);
int runBatchUmaren(const BatchUmarenOptions& options);

}  // namespace kv::analyzer
