#pragma once
// KVAnalyze's headless commands for the aggregated favorites and the mark
// statistics tables:
//
//   KVAnalyze --syukei-add NAME FILE.kvb [--user NAME]
//       runs the condition file's analysis (it must have aggregation keys),
//       then creates the aggregated favorite NAME from its result
//   KVAnalyze --syukei-today [--user NAME]
//       builds 「本日の」 + name of every aggregated favorite
//   KVAnalyze --mark-stats today|past [--user NAME]
//       builds 本日の印別成績 or 過去の印別成績
//
// Standard output: progress labels and a line per result. Standard error:
// the messages the windows would show and the error entries of the run.

#include <optional>
#include <string>
#include <vector>

namespace kv::analyzer {

inline constexpr int kBatchSyukeiOk = 0;
inline constexpr int kBatchSyukeiStartupFailed = 1;  // start-up refused or failed
inline constexpr int kBatchSyukeiBadArguments = 2;   // unknown or incomplete arguments
inline constexpr int kBatchSyukeiFailed = 3;         // nothing analysed, name refused, a step failed

enum class SyukeiCommand { Add, Today, MarkStats };

struct BatchSyukeiOptions {
  SyukeiCommand command = SyukeiCommand::Today;
  std::string name;           // --syukei-add
  std::string conditionFile;  // --syukei-add
  bool today = true;          // --mark-stats today | past
  std::optional<std::string> user;
};

bool isBatchSyukeiCommand(int argc, char** argv);
std::optional<BatchSyukeiOptions> parseBatchSyukeiArguments(const std::vector<std::string>& args, std::string& error);
const char* batchSyukeiHelp();
int runBatchSyukeiCommand(int argc, char** argv);
int runBatchSyukei(const BatchSyukeiOptions& options);

}  // namespace kv::analyzer
