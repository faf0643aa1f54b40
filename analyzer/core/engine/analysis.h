#pragma once
// The analysis command: runs the analysis of a window's own kind, the
// single-horse scan (single_horse_scan.h) or a pair-bet scan
// (pair_bet_analysis.h), on the user-interface thread.

#include <string>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/engine/single_horse_scan.h"
#include "analyzer/core/model/analysis_window_model.h"
#include "common/ui/ui.h"

namespace kv::analyzer {

// subBunseki: runs the analysis of the window's own kind (analysisKind())
// with the progress window shown. True when results were written; then the
// layout list is emptied, lblIchiran reads the default layout and the result
// tab is selected. silent suppresses the no-data message (recalculation).
// A condition set whose WHERE text cannot be built is not analysed: see
// conditionSetRefused; the grids keep what they held. Other failures are
// reported under "subBunseki" and give false.
bool subBunseki(AnalyzerState& state, AnalysisWindowModel& window, Ui& ui, bool silent = false);

// True when the window's condition set cannot be used because its WHERE text
// cannot be built, or a pair-bet flow's favorite (txtJiku) names no stored
// favorite (pairBetFavoriteFailure): the failure is logged under "funWhere" and shown (OK box)
// naming the failing row, after "名称＝［favoriteName］：" when a favorite's
// name is given. Such a set would otherwise select every runner.
bool conditionSetRefused(const AnalyzerState& state, const AnalysisWindowModel& window, Ui& ui,
                         const std::string& favoriteName = {});

}  // namespace kv::analyzer
