#pragma once
// Where the suite finds its folders on this platform.

#include <string>

namespace kv {

// The program's folder (the app folder with the catalog and the store):
// $KV_APPDIR when set, else the folder of the running executable.
std::string programFolder();

// The folder that holds the data service's VELK.INI: $KV_WINDIR when set,
// else $HOME/.config/kv.
std::string windowsFolder();

// The running executable's name without folder and extension ("KVAnalyze").
std::string executableName();

// The folder of the running executable (where the suite's programs lie
// side by side).
std::string executableFolder();

// Joins a folder and a name with the platform separator, adding it only
// when the folder does not already end in one.
std::string joinPath(const std::string& folder, const std::string& name);

bool fileExists(const std::string& path);

}  // namespace kv
