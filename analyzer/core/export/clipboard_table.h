#pragma once
// "結果をクリップボードにコピー" (Command2 of the analysis window): the window
// caption, the WHERE text of its conditions in the past tables' names, and
// the result grid as tab-separated lines (title row included, hidden columns
// included, cells as the grid shows them), every line ended by CR LF.

#include <string>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/model/analysis_window_model.h"
#include "common/ui/ui.h"

namespace kv::analyzer {

std::string funResultTableText(const AnalyzerState& state, const AnalysisWindowModel& window);

// Replaces the clipboard's content with funResultTableText.
void copyResultTable(const AnalyzerState& state, const AnalysisWindowModel& window, Ui& ui);

}  // namespace kv::analyzer
