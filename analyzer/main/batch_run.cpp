/*
 * Turns a --run command line into options, starts the analyzer without windows, loads the
 * condition file into a window model and analyses it. The same model then supplies the report, the
 * result CSV and the list CSV, so the steps after the analysis depend on its success. Messages go
 * to standard error, which leaves standard output to the statement and the report. Each stage that
 * fails returns its own exit status, except that a CSV failure lets the remaining output go on.
 */
#include "analyzer/main/batch_run.h"

#include <filesystem>
#include <iostream>

#include "analyzer/core/engine/analysis.h"
#include "analyzer/core/export/csv_export.h"
#include "analyzer/core/export/text_report.h"
#include "analyzer/core/files/condition_text.h"
#include "analyzer/core/list/list_view.h"
#include "analyzer/core/model/new_analysis_window.h"
#include "analyzer/core/pairbet/pair_bet_table.h"
#include "analyzer/core/query/query_builder.h"
#include "analyzer/main/batch_session.h"
#include "common/log/error_logger.h"
#include "common/text/command_line.h"

namespace kv::analyzer {
namespace {

constexpr const char* kProgram = kBatchProgram;

// Lines ended by LF for the terminal and for pipes.
std::string withLineFeeds(const std::string& text) {
  // Only a CR directly before an LF is dropped: "a\r\nb" becomes "a\nb", while a lone CR or one at
  // the very end stays.
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

// Looks the name up in the list that activate fills from the state; the match is exact, so case
// and spaces count.
bool layoutExists(AnalyzerState& state, const std::string& name) {
  LayoutChooser chooser;
  chooser.activate(state);
  for (const auto& entry : chooser.List1)
    if (entry == name) return true;
  return false;
}

// Every outcome other than Written is reported with the path and gives false; the caller turns
// that into the exit status.
bool writeCsv(const std::string& path, const Grid& grid, Ui& ui, const char* what) {
  const ExportOutcome outcome = subExport(path, grid, ui);
  if (outcome == ExportOutcome::Written) return true;
  std::cerr << kProgram << ": " << what << "を書き込めませんでした: " << path << '\n';
  return false;
}

}  // namespace

// Scans the whole line, since --run may follow other options. A help option wins wherever it
// stands, even after --run.
bool isBatchRunCommand(int argc, char** argv) {
  bool run = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return false;
    if (arg == "--run") run = true;
  }
  return run;
}

// Reads options in any order; a repeated one overwrites the earlier value. optionValue has to move
// i past the value it returns, otherwise the next turn would refuse that value as an unknown
// argument.
std::optional<BatchRunOptions> parseBatchRunArguments(const std::vector<std::string>& args, std::string& error) {
  BatchRunOptions options;
  bool haveFile = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    std::optional<std::string> v;
    if (arg == "--run") {
      if (!(v = optionValue(args, i, error))) return std::nullopt;
      options.conditionFile = *v;
      haveFile = true;
    } else if (arg == "--csv") {
      if (!(v = optionValue(args, i, error))) return std::nullopt;
      options.csvOut = *v;
    } else if (arg == "--report") {
      if (!(v = optionValue(args, i, error))) return std::nullopt;
      if (*v == "full") {
        options.report = ReportKind::Full;
      } else if (*v == "short") {
        options.report = ReportKind::Short;
      } else {
        error = "--report は full か short です: " + *v;
        return std::nullopt;
      }
    } else if (arg == "--layout") {
      if (!(v = optionValue(args, i, error))) return std::nullopt;
      options.layout = *v;
    } else if (arg == "--list-csv") {
      if (!(v = optionValue(args, i, error))) return std::nullopt;
      options.listCsvOut = *v;
    } else if (arg == "--sql") {
      options.printSql = true;
    } else if (arg == "--user") {
      if (!(v = optionValue(args, i, error))) return std::nullopt;
      options.user = *v;
    } else {
      error = "不明な引数です: " + arg;
      return std::nullopt;
    }
  }
  // Covers both a line without --run and one whose file name is an empty string.
  if (!haveFile || options.conditionFile.empty()) {
    error = "--run には条件ファイルを指定してください";
    return std::nullopt;
  }
  // A layout only shapes the list, and the list leaves the program only through --list-csv, so a
  // layout alone would have no visible effect.
  if (options.layout && !options.listCsvOut) {
    error = "--layout は --list-csv と一緒に指定してください";
    return std::nullopt;
  }
  return options;
}

const char* batchRunHelp() {
  return "使い方: KVAnalyze --run 条件ファイル.kvb [--csv 出力.csv] [--report full|short]\n"
         "                  [--layout 一覧表示設定名 --list-csv 一覧.csv] [--sql] [--user 作者名]\n"
         "\n"
         "  --run FILE      起動処理を画面なしで行い、条件ファイル（CP932、CR LF）を分析ウィンドウに読み込んで\n"
         "                  分析を実行し、分析結果のテキスト（フル）を標準出力に出力します。\n"
         "  --report KIND   full（既定、統計14項目）または short（統計8項目）。馬連分析（MODE 1～3）の条件\n"
         "                  ファイルは、集計キー・馬券種類ごとの結果を表形式で出力します。\n"
         "  --csv OUT       分析結果を CSV ファイル（CP932、CR LF）に出力します。\n"
         "  --layout NAME   一覧表示設定 NAME で一覧を作成します（--list-csv と一緒に指定）。\n"
         "  --list-csv OUT  一覧（--layout が無いときは「配当のみ（デフォルト）」）を CSV ファイルに出力します。\n"
         "  --sql           分析の SQL 文をレポートの前に標準出力に出力します。\n"
         "  --user NAME     作者名が未登録のとき、NAME を登録します。\n"
         "\n"
         "画面に表示されるメッセージ、進行状況、エラーログの内容は標準エラー出力に出力されます。\n"
         "--run の終了コード: 0 分析を実行した、1 起動処理の失敗、2 引数の誤り（不明な一覧表示設定を含む）、\n"
         "                   3 分析できなかった（条件ファイルが無い、条件が無い、条件からＷＨＥＲＥ文を作成できない、\n"
         "                     該当データが無い）、\n"
         "                   4 分析したが CSV ファイルを書き込めなかった。\n";
}

int runBatchRunCommand(int argc, char** argv) {
  // The program name is skipped, so the parser sees options from index 0.
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  std::optional<BatchRunOptions> options = parseBatchRunArguments(args, error);
  if (!options) {
    std::cerr << kProgram << ": " << error << "\n\n" << batchRunHelp();
    return kBatchRunBadArguments;
  }
  return runBatchRun(*options);
}

int runBatchRun(const BatchRunOptions& options) {
  // Standard output carries only the statement and the report.
  ConsoleUi ui(kProgram, std::cerr);
  AnalyzerState state;
  if (!startHeadless(state, ui, options.user)) return kBatchRunStartupFailed;

  // Created after start-up, whose own failure startHeadless has already printed.
  ErrorEcho log(kProgram);
  // Checked before the file is loaded, so a mistyped layout name does not cost a whole analysis.
  // The default layout's name is accepted without a lookup.
  if (options.layout && *options.layout != kDefaultLayout && !layoutExists(state, *options.layout)) {
    std::cerr << kProgram << ": 一覧表示設定がありません: " << *options.layout << '\n';
    return kBatchRunBadArguments;
  }

  const std::string& path = options.conditionFile;
  std::error_code ec;
  // The error_code overload does not throw; a missing path, a folder and a path that cannot be
  // examined all end here.
  if (!std::filesystem::is_regular_file(path, ec)) {
    std::cerr << kProgram << ": 条件ファイルがありません: " << path << '\n';
    return kBatchRunNothingAnalysed;
  }

  AnalysisWindowModel window;
  const std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  // When the absolute path cannot be formed, the caption comes from the path as typed.
  prepareNewAnalysisWindow(window, captionFromPath(ec ? path : absolute.string()));
  const int dropped = subJoukenLoad(state, window, path, JoukenLoadMode::File);
  // Dropped conditions only give a warning; the analysis goes on with those that were loaded.
  if (dropped != 0) std::cerr << kProgram << ": 読み込めなかった条件があります: " << path << '\n';

  // Before the statement is printed: without its WHERE text it would read
  // every run.
  if (conditionSetRefused(state, window, ui)) {
    std::cerr << kProgram << ": 分析できませんでした: " << path << '\n';
    return kBatchRunNothingAnalysed;
  }

  if (options.printSql) {
    // Pair-bet analyses have their own statement builder, which also needs the selected kind. The
    // same test picks the report form below, so the two must stay in step.
    const std::string sql = isPairBetKind(window.analysisKind())
                                ? funSqlCreateUma(state, window, window.optSyurui())
                                : funSqlCreate2(state, window);
    std::cout << sql << "\n\n";
  }

  const bool analysed = subBunseki(state, window, ui, false);
  if (!analysed) {
    std::cerr << kProgram << ": 分析結果がありません: " << path << '\n';
    return kBatchRunNothingAnalysed;
  }

  // Pair-bet results have their own columns: they print as a plain table.
  const std::string report = isPairBetKind(window.analysisKind()) ? pairBetTable(window.vaSpread2)
                             : options.report == ReportKind::Full ? funTextReportFull(window)
                                                                  : funTextReportShort(window);
  // Flushed so that the report is out before the CSV steps can write messages to standard error.
  std::cout << withLineFeeds(report) << std::flush;

  // A failed CSV does not stop the other: if the result CSV fails and the list CSV succeeds, the
  // list is still written and the status is 4.
  int status = kBatchRunOk;
  if (options.csvOut && !writeCsv(*options.csvOut, window.vaSpread2, ui, "分析結果の CSV ファイル"))
    status = kBatchRunOutputFailed;
  // Must come before shownListGrid, which takes the list the window shows at that moment; without
  // a layout that is the list already there after the analysis.
  if (options.layout) showListLayout(state, window, ui, *options.layout);
  if (options.listCsvOut && !writeCsv(*options.listCsvOut, shownListGrid(window), ui, "一覧の CSV ファイル"))
    status = kBatchRunOutputFailed;
  return status;
}

}  // namespace kv::analyzer
