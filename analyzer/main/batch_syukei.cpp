/*
 * Creates aggregate favorites, builds today's tables for them, or computes mark statistics, one
 * such job per call. The parser settles which job it is and runBatchSyukei starts the analyzer
 * once before handing the shared state and console to the matching function. Each of these
 * functions prints its own result and returns the exit status. Start-up has to succeed first,
 * since all three work on the state it fills.
 */
#include "analyzer/main/batch_syukei.h"

#include <filesystem>
#include <iostream>

#include "analyzer/core/engine/analysis.h"
#include "analyzer/core/files/condition_text.h"
#include "analyzer/core/marks/mark_statistics.h"
#include "analyzer/core/model/new_analysis_window.h"
#include "analyzer/core/syukei/syukei_favorite_add.h"
#include "analyzer/core/syukei/syukei_open_model.h"
#include "analyzer/core/syukei/syukei_today.h"
#include "analyzer/main/batch_session.h"

namespace kv::analyzer {
namespace {

constexpr const char* kProgram = kBatchProgram;

// The favorite is made from the result held in the window, so loading and analysis must succeed
// before it. Conditions that could not be read only give a warning, and the favorite then rests on
// the remaining ones.
int runAdd(AnalyzerState& state, ConsoleUi& ui, const BatchSyukeiOptions& options) {
  const std::string& path = options.conditionFile;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    std::cerr << kProgram << ": 条件ファイルがありません: " << path << '\n';
    return kBatchSyukeiFailed;
  }
  AnalysisWindowModel window;
  prepareNewAnalysisWindow(window, captionFromPath(path));
  const int dropped = subJoukenLoad(state, window, path, JoukenLoadMode::File);
  if (dropped != 0) std::cerr << kProgram << ": 読み込めなかった条件があります: " << path << '\n';
  if (!subBunseki(state, window, ui, false)) {
    std::cerr << kProgram << ": 分析結果がありません: " << path << '\n';
    return kBatchSyukeiFailed;
  }
  // mnuSyukeiFavoAdd takes no name argument; the name reaches it as the prepared answer to its
  // input question, so this must be set before the call.
  ui.inputAnswers = {options.name};
  const syukei::SyukeiAddResult added = syukei::mnuSyukeiFavoAdd(state, window, ui);
  if (added.outcome != syukei::SyukeiAddOutcome::Created) {
    std::cerr << kProgram << ": 集計お気に入りを作成できませんでした: " << options.name << '\n';
    return kBatchSyukeiFailed;
  }
  // Prints the name from the result, not the requested one, along with the number of rows in the
  // analysis grid.
  std::cout << "集計お気に入り「" << added.name << "」を作成しました（集計行 " << window.vaSpread2.rowCount() << "）\n";
  return kBatchSyukeiOk;
}

// One failing favorite does not end the walk, but the status stays failed afterwards. With three
// favorites of which the second fails, three lines are printed and kBatchSyukeiFailed is returned.
// An empty list is a success.
int runToday(AnalyzerState& state, ConsoleUi& ui) {
  // The same walk as subSyukeiFavorite, with a line per favorite.
  syukei::SyukeiOpenModel list;
  // Fills List1; before this call there are no names to walk.
  list.Form_Load(state);
  int status = kBatchSyukeiOk;
  for (const std::string& name : list.List1) {
    const syukei::SyukeiTodayResult r = syukei::subSyukeiFavorite2(state, name, ui);
    // A table that was built still counts as a failure when at least one runner in it failed.
    if (!r.built || r.failed > 0) status = kBatchSyukeiFailed;
    std::cout << "本日の" << name << ": 出走馬 " << r.runners << "、該当 " << r.matched << "、該当なし " << r.unmatched
              << "、失敗 " << r.failed << (r.built ? "" : "（作成できませんでした）") << '\n';
  }
  if (list.List1.empty()) std::cout << "集計お気に入りはありません\n";
  return status;
}

int runMarkStats(AnalyzerState& state, ConsoleUi& ui, const BatchSyukeiOptions& options) {
  // The today flag selects between today's and past statistics; the parser sets it from the word
  // after --mark-stats.
  const marks::MarkRunResult r = marks::subMarkBunseki(state, ui, options.today);
  if (!r.ok) {
    std::cerr << kProgram << ": " << r.table << "を作成できませんでした\n";
    return kBatchSyukeiFailed;
  }
  std::cout << r.logText << '\n';
  return kBatchSyukeiOk;
}

}  // namespace

// Scans every argument, because --user may come before the command. A help option makes the answer
// false even when a command was already found.
bool isBatchSyukeiCommand(int argc, char** argv) {
  bool found = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return false;
    if (arg == "--syukei-add" || arg == "--syukei-today" || arg == "--mark-stats") found = true;
  }
  return found;
}

// Accepts the options in any order and demands exactly one command. On failure error holds the
// message and nothing is returned.
std::optional<BatchSyukeiOptions> parseBatchSyukeiArguments(const std::vector<std::string>& args, std::string& error) {
  BatchSyukeiOptions options;
  int commands = 0;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Tests that count more arguments follow position i, so it must run before i is advanced. For
    // --syukei-add at index 0 with two values the size is 3 and 0 + 2 >= 3 is false, so it passes;
    // with one value the size is 2 and it is refused.
    const auto values = [&](std::size_t count) {
      if (i + count >= args.size()) {
        error = arg + " の後に値がありません";
        return false;
      }
      return true;
    };
    if (arg == "--syukei-add") {
      if (!values(2)) return std::nullopt;
      options.command = SyukeiCommand::Add;
      // The name comes before the file; separate statements keep the two increments in that order.
      options.name = args[++i];
      options.conditionFile = args[++i];
      ++commands;
    } else if (arg == "--syukei-today") {
      options.command = SyukeiCommand::Today;
      ++commands;
    } else if (arg == "--mark-stats") {
      if (!values(1)) return std::nullopt;
      const std::string& which = args[++i];
      // Other words are refused here, so the comparison below can treat everything but "today" as
      // "past".
      if (which != "today" && which != "past") {
        error = "--mark-stats は today か past です: " + which;
        return std::nullopt;
      }
      options.command = SyukeiCommand::MarkStats;
      options.today = which == "today";
      ++commands;
    } else if (arg == "--user") {
      if (!values(1)) return std::nullopt;
      options.user = args[++i];
    } else {
      error = "不明な引数です: " + arg;
      return std::nullopt;
    }
  }
  // A count rather than a flag, so that no command, two different ones and the same one given
  // twice are all refused.
  if (commands != 1) {
    error = "--syukei-add、--syukei-today、--mark-stats のどれか一つを指定してください";
    return std::nullopt;
  }
  return options;
}

const char* batchSyukeiHelp() {
  return "使い方: KVAnalyze --syukei-add 名称 条件ファイル.kvb [--user 作者名]\n"
         "        KVAnalyze --syukei-today [--user 作者名]\n"
         "        KVAnalyze --mark-stats today|past [--user 作者名]\n"
         "\n"
         "  --syukei-add NAME FILE  条件ファイル（集計キー付き）の分析を実行し、その結果から集計お気に入り NAME を\n"
         "                          作成します（統計テーブル NAME、集計お気に入り、本日のNAME、Sアドイン項目管理）。\n"
         "  --syukei-today          すべての集計お気に入りについて「本日の」テーブルを作成します。\n"
         "  --mark-stats today      本日の印別成績を作成し、Sアドイン項目管理に登録します。\n"
         "  --mark-stats past       過去の印別成績を作成します（確認なし）。\n"
         "\n"
         "終了コード: 0 作成した、1 起動処理の失敗、2 引数の誤り、\n"
         "            3 作成できなかった（分析結果が無い、集計キーが無い、名称が使えない、処理の失敗）。\n";
}

int runBatchSyukeiCommand(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<BatchSyukeiOptions> options = parseBatchSyukeiArguments(args, error);
  if (!options) {
    std::cerr << kProgram << ": " << error << "\n\n" << batchSyukeiHelp();
    return kBatchSyukeiBadArguments;
  }
  return runBatchSyukei(*options);
}

int runBatchSyukei(const BatchSyukeiOptions& options) {
  // Messages from the console go to standard output here, together with the results; failures are
  // written to standard error.
  ConsoleUi ui(kProgram, std::cout);
  AnalyzerState state;
  if (!startHeadless(state, ui, options.user)) return kBatchSyukeiStartupFailed;
  ErrorEcho echo(kProgram);
  switch (options.command) {
    case SyukeiCommand::Add:
      return runAdd(state, ui, options);
    case SyukeiCommand::Today:
      return runToday(state, ui);
    case SyukeiCommand::MarkStats:
      return runMarkStats(state, ui, options);
  }
  // Reached only when command holds a value outside the three enumerators, which the parser does
  // not produce.
  return kBatchSyukeiBadArguments;
}

}  // namespace kv::analyzer
