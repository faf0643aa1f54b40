/*
 * Turns /proc into a list of bare program names. An all-digit entry is taken as a process; its exe
 * link gives the name, with the comm line as the fallback, and both pass through processBaseName
 * so that they compare alike.
 */
#include "common/process/running_processes.h"

#include <filesystem>
#include <fstream>

namespace kv {

std::string processBaseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // The kernel marks an executable replaced while running.
  constexpr std::string_view kDeleted = " (deleted)";
  // The mark has to go before the extension: "KVView.exe (deleted)" becomes "KVView.exe" and then
  // "KVView".
  if (name.ends_with(kDeleted)) name.remove_suffix(kDeleted.size());
  if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
  return std::string(name);
}

std::vector<std::string> runningProcessNames() {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it("/proc", ec), end; !ec && it != end; it.increment(ec)) {
    const std::string pid = it->path().filename().string();
    if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
    // Kept apart from ec, which ends the loop: an unreadable exe link must not stop the scan.
    std::error_code linkError;
    const fs::path exe = fs::read_symlink(it->path() / "exe", linkError);
    if (!linkError) {
      names.push_back(processBaseName(exe.string()));
      continue;
    }
    std::ifstream comm(it->path() / "comm");
    std::string name;
    if (std::getline(comm, name) && !name.empty()) names.push_back(processBaseName(name));
  }
  return names;
}

}  // namespace kv
