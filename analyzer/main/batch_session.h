#pragma once
// What every KVAnalyze batch command does before its own work: start-up
// without windows (and the condition file's window title, captionFromPath).

#include <optional>
#include <string>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/files/caption_from_path.h"
#include "common/ui/console_ui.h"
#include "common/ui/error_echo.h"

namespace kv::analyzer {

inline constexpr const char* kBatchProgram = "KVAnalyze";

// Runs start-up on the app folder; `user` answers the author-name dialog when
// start-up asks for it. False after printing why start-up failed.
bool startHeadless(AnalyzerState& state, ConsoleUi& ui, const std::optional<std::string>& user);

}  // namespace kv::analyzer
