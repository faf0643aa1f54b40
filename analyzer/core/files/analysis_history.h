#pragma once
// The analysis history of an analysis window: vaSpread5 holds one statistics
// row per analysis without keys (newest last), the hidden vaSpread6 holds in
// the same row, column 1, the condition text of that moment. At most 100 rows
// remain; the 101st deletes the oldest row of both grids.

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/model/analysis_window_model.h"

namespace kv::analyzer {

class ConditionDisplayModel;

inline constexpr long kHistoryMaxRows = 100;

// Called by the scan right after it has written the statistics row as the new
// last row of vaSpread5: writes the window's condition text (funJoukenText) as
// a static-text cell into column 1 of vaSpread6 at row vaSpread5.rowCount(),
// then, when vaSpread5 has more than 100 rows, deletes row 1 of both grids.
// Throws as funJoukenText does (the scan reports it under its own name).
void appendHistoryConditions(const AnalyzerState& state, AnalysisWindowModel& window);

// cmdRirekiClear "履歴クリアー": empties vaSpread5 and vaSpread6.
void clearHistory(AnalysisWindowModel& window);

// A click or double click on a cell of vaSpread5: for a data cell (column and
// row at least 1) reads the stored text of that row into the display window
// (conditions only) and shows it with ShowJouken for this window. False when
// the cell is no data cell or the row has no stored text.
bool showHistoryConditions(AnalyzerState& state, AnalysisWindowModel& window, ConditionDisplayModel& display,
                           long col, long row);

}  // namespace kv::analyzer
