/*
 * Hands a race key to the viewer through an ini file in the given folder, and finds the viewer's
 * program or its running process. Writer and reader share one section and key name, so they must
 * change together.
 */
#include "common/process/race_viewer.h"

#include <algorithm>
#include <unistd.h>

#include "common/settings/app_paths.h"
#include "common/text/private_profile.h"

namespace kv {
namespace {

constexpr const char* kSection = "KVView";
constexpr const char* kKey = "RACE_KEY";

}  // namespace

std::string raceViewerIniPath(const std::string& appPath) { return joinPath(appPath, "KVView.ini"); }

bool writeRaceViewerKey(const std::string& appPath, const std::string& raceKey) {
  return writePrivateProfileString(kSection, kKey, raceKey, raceViewerIniPath(appPath));
}

std::string readRaceViewerKey(const std::string& iniPath) {
  return getPrivateProfileString(kSection, kKey, "", iniPath);
}

bool isRaceViewerRunning(const std::vector<std::string>& processNames) {
  // Only these two spellings count; "kvview" would not match.
  return std::any_of(processNames.begin(), processNames.end(),
                     [](const std::string& name) { return name == "KVVIEW" || name == "KVView"; });
}

std::string raceViewerProgram(const std::string& appPath) {
  // The given folder wins over the executable's own; an empty result means neither holds an
  // executable viewer.
  for (const std::string& folder : {appPath, executableFolder()}) {
    const std::string program = joinPath(folder, "KVView");
    if (!folder.empty() && fileExists(program) && ::access(program.c_str(), X_OK) == 0) return program;
  }
  return {};
}

}  // namespace kv
