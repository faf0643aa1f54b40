#pragma once
// What every KVAnalyze batch command does before its own work: start-up
// without windows, and the condition file's window title.

#include <optional>
#include <string>

#include "analyzer/core/analyzer_state.h"
#include "common/ui/console_ui.h"
#include "common/ui/error_echo.h"

namespace kv::analyzer {

inline constexpr const char* kBatchProgram = "KVAnalyze";

// Runs start-up on the app folder; `user` answers the author-name dialog when
// start-up asks for it. False after printing why start-up failed.
bool startHeadless(AnalyzerState& state, ConsoleUi& ui, const std::optional<std::string>& user);

// The window title of a condition file: the file name without its last four
// characters (the extension), as the open command titles a window.
std::string captionFromPath(const std::string& path);

}  // namespace kv::analyzer
