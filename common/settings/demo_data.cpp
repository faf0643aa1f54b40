/*
 * Sets up demo race data for an installed suite and words the message for a user without VELK.INI.
 * createDemoData runs the generator as a child process, copies two of its files into the app
 * folder and writes VELK.INI as the last step, so a failure before that leaves the settings file
 * untouched.
 */
#include "common/settings/demo_data.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <system_error>
#include <vector>

#include "common/settings/app_paths.h"
#include "common/settings/user_app_folder.h"
#include "common/text/cp932.h"

extern char** environ;

namespace kv {
namespace fs = std::filesystem;

std::string velkIniPath() { return joinPath(windowsFolder(), "VELK.INI"); }

std::string velkIniMissingText() {
  return "VELK.INI が見つかりません（" + velkIniPath() +
         "）。\nVELK のレースデータベースのフォルダを [main] の DBDir= に書いた VELK.INI を " + windowsFolder() +
         " に置いてから起動してください（環境変数 KV_WINDIR で別のフォルダを指定できます）。";
}

std::string demoGeneratorProgram() {
  if (installedDataFolder().empty()) return {};
  const std::string program = joinPath(executableFolder(), "kvracegen");
  std::error_code ec;
  return fs::is_regular_file(program, ec) ? program : std::string();
}

bool createDemoData(const std::string& generator, const std::string& app, int years, std::string& error) {
  const std::string data = joinPath(app, "demo-data");
  std::error_code ec;
  // Old output goes first, so that files of an earlier run do not mix with the new data.
  fs::remove_all(data, ec);
  std::vector<std::string> words = {generator, "--years", std::to_string(years), "--seed", "1", "--out", data};
  std::vector<char*> argv;
  // argv points into the strings of words, so words must stay unchanged until the spawn call has
  // returned.
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, generator.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  // The order matters: waitpid runs only after a successful spawn, and status is read only once
  // the child was reaped. A child ended by a signal counts as a failure too.
  if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = generator + " でデモデータを作成できませんでした";
    return false;
  }
  for (const char* name : {"KVAnalyze.ini", "KVHensaD.mdb"}) {
    fs::copy_file(joinPath(data, name), joinPath(app, name), fs::copy_options::overwrite_existing, ec);
    if (ec) {
      error = joinPath(app, name) + ": " + ec.message();
      return false;
    }
  }
  // The result is not checked here; when the folder is lacking, writing the file throws and that
  // gives the error.
  fs::create_directories(windowsFolder(), ec);
  try {
    writeCp932Lines(velkIniPath(), {"[main]", "DBDir=" + data, "[FILENAME]", "LOGDAT=KV.log", "LOGMAX=1000"});
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

}  // namespace kv
