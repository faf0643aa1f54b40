#pragma once
// The programs running on this machine, by executable file title (the file
// name without its folder and extension), read from /proc.

#include <initializer_list>
#include <string>

namespace kv::analyzer::gui {

// True when a running process's executable title, or its process name (a
// script's name; its executable is the interpreter), equals one of the given
// titles exactly.
bool isProgramRunning(std::initializer_list<const char*> titles);

// The title of an executable path: "/opt/kv/KVView" and "C:\kv\KVView.exe"
// both give "KVView".
std::string executableTitle(const std::string& path);

}  // namespace kv::analyzer::gui
