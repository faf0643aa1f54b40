#pragma once
// The single-horse scan. It runs on the user-interface thread, lets pending
// events run before each row and stops when the progress window's cancel
// flag is set.

#include <string>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/model/analysis_window_model.h"
#include "common/ui/ui.h"

namespace kv::analyzer {

// subKekkaHyouji: the single-horse scan of `statement` (funSqlCreate2's text).
// Writes the statistics rows into vaSpread2, the runner list into vaSpread4
// and, without keys, a history row into vaSpread5/vaSpread6. False when the
// statement gives no row (message unless silent), fails, or is cancelled
// (rows written so far stay). Failing steps are reported under
// "subKekkaHyouji" and the scan goes on.
bool subKekkaHyouji(AnalyzerState& state, AnalysisWindowModel& window, Ui& ui, const std::string& statement,
                    bool silent);

}  // namespace kv::analyzer
