/*
 * Works out where the program, its app folder and its settings folder are, from environment
 * variables or /proc/self/exe. programFolder ties this to the installed layout: when shipped data
 * is found it picks the user's app folder and has it prepared on the way.
 */
#include "common/settings/app_paths.h"

#include "common/settings/user_app_folder.h"

#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <system_error>

namespace kv {
namespace {

std::string executablePath() {
  std::error_code ec;
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  // A failed read gives "", which makes executableFolder empty too, and joinPath then yields the
  // bare name.
  return ec ? std::string() : p.string();
}

}  // namespace

std::string programFolder() {
  // Looked up on each call, ahead of the cached folder; an empty value counts as unset.
  if (const char* dir = std::getenv("KV_APPDIR"); dir && *dir) return dir;
  // Decided once per process: an installed program works in the user's app
  // folder, made from the shipped files the first time; a program run from
  // its build folder works there.
  static const std::string folder = [] {
    const std::string shipped = installedDataFolder();
    if (shipped.empty()) return executableFolder();
    const std::string app = userAppFolder();
    std::string error;
    // A failure is only reported: the app path is returned and cached all the same, so this
    // process does not try the preparation again.
    if (!prepareUserAppFolder(shipped, executableFolder(), app, error))
      std::cerr << executableName() << ": アプリケーションフォルダを作成できませんでした: " << error << '\n';
    return app;
  }();
  return folder;
}

std::string executableFolder() { return std::filesystem::path(executablePath()).parent_path().string(); }

std::string windowsFolder() {
  if (const char* dir = std::getenv("KV_WINDIR"); dir && *dir) return dir;
  const char* home = std::getenv("HOME");
  return joinPath(joinPath(home && *home ? home : "/tmp", ".config"), "kv");
}

std::string executableName() {
  return std::filesystem::path(executablePath()).stem().string();
}

std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

bool fileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace kv
