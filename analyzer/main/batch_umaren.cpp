/*
 * Turns the arguments after the program name into a pair-bet analysis and its printed table. The
 * main program asks the matcher first, then hands over the raw arguments; the parser either yields
 * complete options or an error text, so the run itself starts only from checked options. The run
 * fills the same window model a screen would, lets subBunsekiUmaren work on it, and then reads the
 * result grid twice: for the table and for the optional CSV. The first step that fails decides the
 * exit status.
 */
#include "analyzer/main/batch_umaren.h"

#include <iostream>

#include "analyzer/core/export/csv_export.h"
#include "analyzer/core/model/pair_bet_window_model.h"
#include "analyzer/core/pairbet/pair_bet_analysis.h"
#include "analyzer/core/pairbet/pair_bet_table.h"
#include "analyzer/main/batch_run.h"
#include "analyzer/main/batch_session.h"
#include "common/text/command_line.h"

namespace kv::analyzer {


// Scans left to right and stops at the first telling argument, so the order counts: "--help
// --umaren A" is declined here and left to the caller, while "--umaren A --help" is claimed and
// then refused by the parser as an unknown argument.
bool isBatchUmarenCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return false;
    if (arg == "--umaren") return true;
  }
  return false;
}

std::optional<BatchUmarenOptions> parseBatchUmarenArguments(const std::vector<std::string>& args,
                                                            std::string& error) {
  BatchUmarenOptions options;
  std::vector<std::string> names;
  bool umaren = false;
  // The index is passed on to optionValue together with the list, so an option that takes a value
  // is handled within one turn of this loop.
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--umaren") {
      umaren = true;
    } else if (arg == "--group-axis") {
      options.groupAxis = true;
    } else if (arg == "--group-partner") {
      options.groupPartner = true;
    } else if (arg == "--box") {
      options.box = true;
    } else if (arg == "--csv") {
      if (!(options.csvOut = optionValue(args, i, error))) return std::nullopt;
    } else if (arg == "--user") {
      if (!(options.user = optionValue(args, i, error))) return std::nullopt;
    } else if (arg.starts_with("--")) {
      error = "不明な引数です: " + arg;
      // Names count only once --umaren has been seen: "A --umaren" fails on A, whereas in
      // "--umaren --box A" the name may follow other options.
      return std::nullopt;
    } else if (umaren) {
      names.push_back(arg);
    } else {
      error = "不明な引数です: " + arg;
      return std::nullopt;
    }
  }
  // Also catches an empty first name, as a script with an unset variable would pass it.
  if (names.empty() || names[0].empty()) {
    error = "--umaren には軸馬（BOX）用のお気に入り名を指定してください";
    return std::nullopt;
  }
  if (names.size() > 2) {
    error = "お気に入り名は二つまでです: " + names[2];
    return std::nullopt;
  }
  // Checked after the loop because --box may stand before or after the names.
  if (options.box && names.size() > 1) {
    error = "--box では相手馬用のお気に入りは指定できません";
    return std::nullopt;
  }
  options.axis = names[0];
  // Left unset for a single name, which is how the run later tells that no partner was given.
  if (names.size() > 1) options.partner = names[1];
  return options;
}

const char* batchUmarenHelp() {
  return "使い方: KVAnalyze --umaren 軸馬お気に入り [相手馬お気に入り] [--group-axis] [--group-partner]\n"
         "                  [--box] [--csv 出力.csv] [--user 作者名]\n"
         "\n"
         "  --umaren AXIS [PARTNER]  馬連分析（馬連・ワイド・馬単・３連複）を画面なしで行い、結果を表形式で\n"
         "                  標準出力に出力します。既定は軸馬から相手馬への流し（相手馬を省くと同じレースの\n"
         "                  他の全出走馬が相手）。\n"
         "  --box           AXIS の対象馬のBOXを分析します（相手馬は指定できません）。\n"
         "  --group-axis    AXIS をお気に入りのグループ名として扱います（グループ全体を指定）。\n"
         "  --group-partner PARTNER をお気に入りのグループ名として扱います。\n"
         "  --csv OUT       結果を CSV ファイル（CP932、CR LF）に出力します。\n"
         "  --user NAME     作者名が未登録のとき、NAME を登録します。\n"
         "終了コードは --run と同じです。\n";
}

int runBatchUmarenCommand(int argc, char** argv) {
  std::string error;
  // Skips argv[0]; the matcher has already found an argument, so argc is at least 2 here.
  const auto options = parseBatchUmarenArguments(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << kBatchProgram << ": " << error << "\n\n" << batchUmarenHelp();
    return kBatchRunBadArguments;
  }
  return runBatchUmaren(*options);
}

int runBatchUmaren(const BatchUmarenOptions& options) {
  // Standard output carries only the table.
  ConsoleUi ui(kBatchProgram, std::cerr);
  AnalyzerState state;
  if (!startHeadless(state, ui, options.user)) return kBatchRunStartupFailed;
  ErrorEcho errors(kBatchProgram);

  PairBetWindowModel window;
  // Index 0 of both arrays is the axis and index 1 the partner; a partner left out becomes an
  // empty text.
  window.setSyurui(options.box ? 1 : 0);
  window.txtFavorite[0] = options.axis;
  window.chkFavoGroup[0] = options.groupAxis;
  window.txtFavorite[1] = options.partner.value_or("");
  window.chkFavoGroup[1] = options.groupPartner;

  const bool analysed = subBunsekiUmaren(state, window, ui);
  if (!analysed) {
    std::cerr << kBatchProgram << ": 分析結果がありません: " << options.axis << '\n';
    return kBatchRunNothingAnalysed;
  }
  // Printed and flushed before the export, so a CSV that can't be written still leaves the full
  // table on standard output, with only the exit status and a message telling of the failure.
  std::cout << pairBetTable(window.vaSpread2) << std::flush;
  if (options.csvOut && subExport(*options.csvOut, window.vaSpread2, ui) != ExportOutcome::Written) {
    std::cerr << kBatchProgram << ": 分析結果の CSV ファイルを書き込めませんでした: " << *options.csvOut << '\n';
    return kBatchRunOutputFailed;
  }
  return kBatchRunOk;
}

}  // namespace kv::analyzer
