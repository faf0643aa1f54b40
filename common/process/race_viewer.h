#pragma once
// Handing a race to the race viewer add-in KVView: the race key goes into
// "KVView.ini" of the program folder (section "KVView", key "RACE_KEY"), and
// KVView is started when it is not running yet (a running KVView follows the
// file).

#include <string>
#include <vector>

namespace kv {

// appPath + "/KVView.ini", the file both sides of the hand-off use.
std::string raceViewerIniPath(const std::string& appPath);

// Writes the race key into raceViewerIniPath(appPath). False when the file
// cannot be written.
bool writeRaceViewerKey(const std::string& appPath, const std::string& raceKey);

// The race key of the hand-off file iniPath; "" when there is none.
std::string readRaceViewerKey(const std::string& iniPath);

// True when one of the names is "KVVIEW" or "KVView" (compared exactly).
bool isRaceViewerRunning(const std::vector<std::string>& processNames);

// The KVView program to start: "KVView" in the program folder appPath, else
// beside the running executable; "" when neither exists.
std::string raceViewerProgram(const std::string& appPath);

}  // namespace kv
