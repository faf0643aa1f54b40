#pragma once
// Runs a window command that does its own reporting: any other failure is
// written to the error log under the command's procedure name and shown.

#include <functional>

#include "common/ui/ui.h"

namespace kv::analyzer::gui {

void runGuarded(Ui& ui, const char* procedure, const std::function<void()>& run);

}  // namespace kv::analyzer::gui
