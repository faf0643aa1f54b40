#pragma once
// The programs running on this machine, as the add-in hand-offs ask "is it
// already running?": the base name of each process's executable (folder and
// extension removed), read from /proc.

#include <string>
#include <string_view>
#include <vector>

namespace kv {

// One name per process this user can see; a process whose executable cannot
// be read is named by its command name (/proc/PID/comm).
std::vector<std::string> runningProcessNames();

// "KVView" for "/opt/kv/KVView", "C:\\KV\\KVView.exe" or "KVView.exe".
std::string processBaseName(std::string_view path);

}  // namespace kv
