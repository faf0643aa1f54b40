#pragma once
// An analysis window as a new document starts: the titled condition grid with
// its one input row, the single-horse kind, the default layout, unchanged.
// Opening a condition file, a favorite or a temporary window for the
// favorites commands starts from here.

#include <string>

#include "analyzer/core/model/analysis_window_model.h"

namespace kv::analyzer {

void prepareNewAnalysisWindow(AnalysisWindowModel& window, const std::string& caption = "新規分析");

}  // namespace kv::analyzer
