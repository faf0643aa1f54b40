#pragma once
// What KVFavorites' headless commands share: the viewer's start-up on the
// app folder, with message boxes and the log's errors written to standard
// error, and reading a command line into options or printing the usage.

#include <iostream>
#include <string>
#include <vector>

#include "common/ui/console_ui.h"
#include "common/ui/error_echo.h"
#include "favorites/core/viewer_session.h"
#include "favorites/core/viewer_startup.h"

namespace kv::favorites {

inline constexpr const char* kProgramName = "KVFavorites";

struct HeadlessViewer {
  ConsoleUi ui{kViewerTitle};
  ViewerSession session;
  ErrorEcho errors{kProgramName};  // prints the log's errors while it lives

  // Reads the settings and the catalog and opens the store; false, after
  // saying why on standard error, when the command cannot go on.
  bool start();
};

// parse(args, error) gives the options or nothing with error set; then
// run(options) gives the exit status.
template <typename Parse, typename Run>
int runCommandLine(int argc, char** argv, Parse parse, const char* help, int badArguments, Run run) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  const auto options = parse(args, error);
  if (!options) {
    std::cerr << kProgramName << ": " << error << "\n\n" << help;
    return badArguments;
  }
  return run(*options);
}

}  // namespace kv::favorites
