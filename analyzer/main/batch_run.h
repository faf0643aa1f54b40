#pragma once
// KVAnalyze --run: runs a condition file headless on the app folder and
// prints or writes what the analysis window would show, so the analyzer can
// be driven from scripts.
//
//   KVAnalyze --run FILE.kvb [--csv OUT] [--report full|short]
//             [--layout NAME] [--list-csv OUT] [--sql] [--user NAME]
//
// Standard output: the statement (--sql), then the text report. Standard
// error: the messages the windows would show, progress labels and the error
// entries written during the run. Exit status: see kBatchRun* below.

#include <optional>
#include <string>
#include <vector>

namespace kv::analyzer {

inline constexpr int kBatchRunOk = 0;
inline constexpr int kBatchRunStartupFailed = 1;   // start-up refused or failed
inline constexpr int kBatchRunBadArguments = 2;    // unknown or incomplete arguments, unknown layout
inline constexpr int kBatchRunNothingAnalysed = 3; // file unreadable, nothing to analyse, no data, failure
inline constexpr int kBatchRunOutputFailed = 4;    // analysed, but a CSV file could not be written

enum class ReportKind { Full, Short };

struct BatchRunOptions {
  std::string conditionFile;
  std::optional<std::string> csvOut;
  ReportKind report = ReportKind::Full;
  std::optional<std::string> layout;      // list layout to build ("配当のみ（デフォルト）" = the runner list)
  std::optional<std::string> listCsvOut;  // the list (layout list or runner list) as CSV
  bool printSql = false;
  std::optional<std::string> user;        // answers the author-name dialog when start-up asks
};

// True when the command line asks for --run.
bool isBatchRunCommand(int argc, char** argv);

// Reads the --run command line; nothing (and a message in error) when it is
// not complete or names an unknown option.
std::optional<BatchRunOptions> parseBatchRunArguments(const std::vector<std::string>& args, std::string& error);

// The --help paragraph of --run.
const char* batchRunHelp();

// Runs the command line (parsing included); returns the exit status.
int runBatchRunCommand(int argc, char** argv);
int runBatchRun(const BatchRunOptions& options);

}  // namespace kv::analyzer
