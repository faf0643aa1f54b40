// KVAnalyze: the analyzer. Without a command it runs on screen (the main
// window and its documents); the headless commands run the same start-up
// and never need a display.

#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "analyzer/main/batch_favorites.h"
#include "analyzer/main/batch_init.h"
#include "analyzer/main/batch_mirror.h"
#include "analyzer/main/batch_run.h"
#include "analyzer/main/batch_syukei.h"
#include "analyzer/main/batch_umaren.h"
#include "analyzer/gui/analyzer_program.h"

namespace {

// The headless commands other than --init: each reads its own options.
struct BatchCommand {
  // Called with the untouched argc and argv; a true result commits the program to this entry's
  // run, whose return value becomes the exit status.
  bool (*matches)(int argc, char** argv);
  int (*run)(int argc, char** argv);
  const char* (*help)();
};

// Order matters twice: the first entry that matches gets the whole command line, and the help
// texts are printed in this order. A new command needs only a row here, with all three functions
// set.
const BatchCommand kBatchCommands[] = {
    {kv::analyzer::isBatchRunCommand, kv::analyzer::runBatchRunCommand, kv::analyzer::batchRunHelp},
    {kv::analyzer::isBatchMirrorCommand, kv::analyzer::runBatchMirrorCommand, kv::analyzer::batchMirrorHelp},
    {kv::analyzer::isBatchUmarenCommand, kv::analyzer::runBatchUmarenCommand, kv::analyzer::batchUmarenHelp},
    {kv::analyzer::isBatchSyukeiCommand, kv::analyzer::runBatchSyukeiCommand, kv::analyzer::batchSyukeiHelp},
    {kv::analyzer::isBatchFavoritesCommand, kv::analyzer::runBatchFavoritesCommand, kv::analyzer::batchFavoritesHelp},
};

void printHelp() {
  std::cout << "使い方: KVAnalyze [条件ファイル.kvb …]\n"
               "        KVAnalyze --init [--user 作者名]\n"
               "\n"
               "  引数なし        画面で起動します（起動画面、メインウィンドウと分析ウィンドウ「Document 1」）。\n"
               "                  条件ファイルを指定すると、起動後にそれぞれ分析ウィンドウで開きます。\n"
               "                  画面（DISPLAY）が無いときは xvfb-run で起動するか、以下のコマンドを使います。\n"
               "  --init          起動処理（INIファイル・カタログ読込、ストアの作成・最適化・リンク再作成・\n"
               "                  スキーマ更新・アドイン登録、色設定の読込）を画面なしで行い、結果を表示します。\n"
               "  --user NAME     作者名が未登録のとき、基本設定の作者名として NAME を登録します。\n"
               "\n"
               "フォルダ: KV_APPDIR（プログラムフォルダ: KVAnalyze.ini とストア）、\n"
               "          KV_WINDIR（VELK.INI のあるフォルダ、既定は ~/.config/kv）。\n"
               "終了コード: 0 成功、1 起動処理の失敗、2 引数の誤り。\n";
  // Each command supplies its own text, so the general help grows with the table.
  for (const BatchCommand& command : kBatchCommands) std::cout << "\n" << command.help();
}

}  // namespace

// Gives the batch commands first refusal, and reads the arguments itself only when none of them
// claims the line. What remains is --init, help, or a start on screen with condition files.
int main(int argc, char** argv) {
  for (const BatchCommand& command : kBatchCommands) {
    if (command.matches(argc, argv)) return command.run(argc, argv);
  }

  bool init = false;
  std::optional<std::string> user;
  std::vector<std::string> files;
  // Arguments are judged strictly in turn: help ends the program before later ones are looked at,
  // and an unknown one ends it with status 2 before anything has started.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--init") {
      init = true;
    } else if (arg == "--user" && i + 1 < argc) {
      // Takes the next argument as the name whatever it looks like. A --user at the very end has
      // no value, fails the condition above and falls through to the unknown-argument branch.
      user = argv[++i];
    } else if (arg == "--help" || arg == "-h") {
      printHelp();
      return 0;
    } else if (!arg.empty() && arg[0] != '-') {
      // Anything not starting with a dash is taken as a condition file; whether it exists isn't
      // checked here. An empty argument is refused below.
      files.push_back(arg);
    } else {
      std::cerr << "KVAnalyze: 不明な引数です: " << arg << "\n";
      printHelp();
      return 2;
    }
  }
  // The name from --user is not handed on here; it reaches only runBatchInit.
  if (!init) return kv::analyzer::gui::runAnalyzerWindows(argc, argv, files);
  if (!files.empty()) {
    std::cerr << "KVAnalyze: --init と条件ファイルは一緒に指定できません\n";
    return 2;
  }
  return kv::analyzer::runBatchInit(user);
}
