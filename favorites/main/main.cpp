// KVFavorites: the today's-favorites viewer. The window is not part of this
// build yet; the headless commands run the same start-up and generator.

#include <iostream>
#include <string>

#include "favorites/main/batch_generate.h"

int main(int argc, char** argv) {
  if (kv::favorites::isGenerateCommand(argc, argv)) return kv::favorites::runGenerateCommand(argc, argv);
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << kv::favorites::generateHelp();
      return 0;
    }
  }
  std::cerr << "KVFavorites: 画面表示はまだありません。--generate を指定して下さい\n\n"
            << kv::favorites::generateHelp();
  return kv::favorites::kGenerateBadArguments;
}
