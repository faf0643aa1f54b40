/*
 * Answers whether a named program runs by walking the numbered folders of /proc and comparing each
 * process's executable title and own name with the wanted titles.
 */
#include "analyzer/gui/running_programs.h"

#include <cctype>
#include <filesystem>
#include <fstream>

namespace kv::analyzer::gui {

std::string executableTitle(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  // A dot in first place is not an extension, so ".tool" stays whole.
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

bool isProgramRunning(std::initializer_list<const char*> titles) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string pid = it->path().filename().string();
    if (pid.empty() || !std::isdigit(static_cast<unsigned char>(pid[0]))) continue;
    // The executable's title, and the process's own name (a script's: its
    // executable is the interpreter).
    std::error_code linkError;
    // The link may be unreadable, as for another user's process; then the process name alone
    // decides. Linux cuts comm to 15 characters, so a longer title can match through the link
    // alone.
    const fs::path exe = fs::read_symlink(it->path() / "exe", linkError);
    std::string comm;
    std::getline(std::ifstream(it->path() / "comm"), comm);
    for (const char* wanted : titles)
      if ((!linkError && executableTitle(exe.string()) == wanted) || comm == wanted) return true;
  }
  return false;
}

}  // namespace kv::analyzer::gui
