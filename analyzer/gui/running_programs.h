#pragma once
// The programs running on this machine, by executable file title (the file
// name without its folder and extension), read from /proc.

#include <string>

namespace kv::analyzer::gui {

// True when a running process's executable title equals one of the given
// titles exactly. Processes whose executable cannot be read (other users')
// are judged by their command name.
bool isProgramRunning(std::initializer_list<const char*> titles);

// The title of an executable path: "/opt/kv/KVView" and "C:\kv\KVView.exe"
// both give "KVView".
std::string executableTitle(const std::string& path);

}  // namespace kv::analyzer::gui
