#pragma once
// KVAnalyze --init: start-up up to the point where the main window would
// open, headless.

#include <optional>
#include <string>

namespace kv::analyzer {

// Prints what start-up did; 0 on success, 1 with the message it would have
// shown otherwise. user answers the author-name dialog when one is asked for.
int runBatchInit(const std::optional<std::string>& user);

}  // namespace kv::analyzer
