/*
 * Runs the viewer's generator from the command line and prints the result. isGenerateCommand()
 * recognises the call, runGenerateCommand() passes the parser and runGenerate() to the shared
 * command-line runner, and runGenerate() starts a windowless viewer, turns the options into
 * session settings and generates. The exit code tells start-up failure, bad arguments, no rows and
 * success apart.
 */
#include "favorites/main/batch_generate.h"

#include <iostream>

#include "common/text/command_line.h"
#include "favorites/core/viewer_generator.h"
#include "favorites/main/headless_viewer.h"

namespace kv::favorites {
namespace {

// Checks the shape, ten characters with slashes at positions 4 and 7, and not the calendar:
// 2024/02/31 passes.
bool isDateText(const std::string& text) {
  if (text.size() != 10 || text[4] != '/' || text[7] != '/') return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) return false;
  return true;
}

}  // namespace

// The first of these options found decides, so --help before --generate gives false and after it
// gives true.
bool isGenerateCommand(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") return false;
    if (arg == "--generate") return true;
  }
  return false;
}

std::optional<GenerateOptions> parseGenerateArguments(const std::vector<std::string>& args, std::string& error) {
  GenerateOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--generate") continue;
    if (arg == "--chokunasi") {
      options.noLateInfo = true;
    } else if (arg == "--date") {
      const auto v = optionValue(args, i, error);
      if (!v) return std::nullopt;
      if (!isDateText(*v)) {
        error = "--date は yyyy/mm/dd で指定して下さい: " + *v;
        return std::nullopt;
      }
      options.date = *v;
    } else if (arg == "--rkey") {
      const auto v = optionValue(args, i, error);
      if (!v) return std::nullopt;
      options.raceKey = *v;
    } else {
      error = "不明な引数です: " + arg;
      return std::nullopt;
    }
  }
  return options;
}

const char* generateHelp() {
  return "使い方: KVFavorites --generate [--date yyyy/mm/dd] [--rkey KEY] [--chokunasi]\n"
         "\n"
         "  表示中のお気に入りを本日の出馬表（--date のときはその日の過去データ）に当てはめ、\n"
         "  T本日のお気に入りとTお気に入り該当馬を作り直します。お気に入りごとの書き込み件数を表示します。\n"
         "  --date yyyy/mm/dd  過去日モード: その日のレースを過去データで評価します。\n"
         "  --rkey KEY         そのレースキーのレースだけを作り直します（過去日モードでは指定日のそのレース）。\n"
         "  --chokunasi        お気に入り直前なし（直前情報を省いたお気に入り）を使います。\n"
         "終了コード: 0 成功、1 起動処理の失敗、2 引数の誤り、3 該当なし（１件もありません）。\n";
}

int runGenerateCommand(int argc, char** argv) {
  return runCommandLine(argc, argv, parseGenerateArguments, generateHelp(), kGenerateBadArguments, runGenerate);
}

int runGenerate(const GenerateOptions& options) {
  HeadlessViewer headless;
  if (!headless.start()) return kGenerateStartupFailed;
  ConsoleUi& ui = headless.ui;
  ViewerSession& viewer = headless.session;
  ViewerCommandLine commandLine;
  commandLine.raceKey = options.raceKey;
  commandLine.noLateInfo = options.noLateInfo;
  // Applied first; the date settings below are written after it and so stand.
  applyCommandLine(viewer.settings, commandLine);
  if (options.date) {
    viewer.settings.dateMode = DateMode::PastDate;
    viewer.settings.cboYmd = *options.date;
  }

  viewer.settings.busy = true;
  const GenerationProgress progress = generateForViewer(viewer, ui);
  viewer.settings.busy = false;

  long total = 0;
  // A failed favorite prints エラー in place of its number, and the total adds up rows without
  // looking at that flag. Favorites with 3 and 5 rows end in 合計 8.
  for (const FavoriteCount& favorite : progress.favorites) {
    std::cout << favorite.name << '\t' << (favorite.failed ? std::string("エラー") : std::to_string(favorite.rows))
              << '\n';
    total += favorite.rows;
  }
  std::cout << "合計\t" << total << '\n';
  // The exit code follows wroteRows, not the printed total. The summary comes before this check,
  // so a run without rows still shows its total line.
  if (!progress.wroteRows) {
    ui.message("本日のお気に入りは１件もありません", MsgIcon::None, kViewerTitle);
    return kGenerateNoRows;
  }
  return kGenerateOk;
}

}  // namespace kv::favorites
