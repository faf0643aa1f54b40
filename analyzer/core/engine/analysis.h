#pragma once
// The single-horse analysis: the command that runs an analysis on a window and
// the scan behind it. Both run on the user-interface thread; the scan lets
// pending events run before each row and stops when the progress window's
// cancel flag is set.

#include <string>

#include "analyzer/core/analyzer_state.h"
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

// subKekkaHyouji: the single-horse scan of `statement` (funSqlCreate2's text).
// Writes the statistics rows into vaSpread2, the runner list into vaSpread4
// and, without keys, a history row into vaSpread5/vaSpread6. False when the
// statement gives no row (message unless silent), fails, or is cancelled
// (rows written so far stay). Failing steps are reported under
// "subKekkaHyouji" and the scan goes on.
bool subKekkaHyouji(AnalyzerState& state, AnalysisWindowModel& window, Ui& ui, const std::string& statement,
                    bool silent);

}  // namespace kv::analyzer
