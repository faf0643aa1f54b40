// KVFavorites: the today's-favorites viewer. Started as the analyzer starts
// it (no arguments) or with its switches "/CHOKUNASI", "/RKEY=", "/SKIP" it
// shows its window; the headless commands --generate, --text and --copy run
// the same start-up, generator and text outputs without one.

#include <iostream>
#include <string>

#include "common/gui/gui_application.h"
#include "favorites/core/viewer_startup.h"
#include "favorites/gui/viewer_program.h"
#include "favorites/main/batch_generate.h"
#include "favorites/main/batch_text.h"

#ifndef KV_VERSION
#define KV_VERSION "1.0.0"
#endif

namespace {

const char* windowHelp() {
  return "使い方: KVFavorites [/CHOKUNASI] [/RKEY=レースキー] [/SKIP]\n"
         "\n"
         "  本日のお気に入りの画面を開きます。スイッチは大文字小文字を問わず、どこに書いても構いません。\n"
         "  /CHOKUNASI     お気に入り直前なし（直前情報を省いたお気に入り）を使います。\n"
         "  /RKEY=KEY      そのレースキーのレースだけを作り直して表示します。\n"
         "  /SKIP          起動時に作り直さず、作成済みの本日のお気に入りを表示します。\n"
         "\n";
}

// The command line as the program receives it on its home platform: the
// words after the program name joined by blanks.
std::string commandLineText(int argc, char** argv) {
  std::string text;
  for (int i = 1; i < argc; ++i) text += (i > 1 ? " " : "") + std::string(argv[i]);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (kv::favorites::isGenerateCommand(argc, argv)) return kv::favorites::runGenerateCommand(argc, argv);
  if (kv::favorites::isTextCommand(argc, argv)) return kv::favorites::runTextCommand(argc, argv);
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << windowHelp() << kv::favorites::generateHelp() << '\n' << kv::favorites::textHelp();
      return 0;
    }
  }
  const std::string commandLine = commandLineText(argc, argv);
  if (!kv::gui::requireDisplay("KVFavorites", "KVFavorites --generate / --text / --copy", std::cerr)) return 1;
  kv::gui::GuiApplication app(argc, argv, QString::fromUtf8(kv::favorites::kViewerTitle));
  kv::favorites::gui::ViewerProgram program(QStringLiteral(KV_VERSION));
  if (!program.start(commandLine)) return 1;
  return app.exec();
}
