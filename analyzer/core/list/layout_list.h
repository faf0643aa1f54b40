#pragma once
// The layout list vaSpread1: one row per run of the runner list vaSpread4,
// with the columns of a named list layout, built by one statement per run.

#include <string>
#include <vector>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/list/layout_query.h"
#include "analyzer/core/model/analysis_window_model.h"
#include "common/db/recordset.h"
#include "common/grid/grid.h"
#include "common/ui/ui.h"

namespace kv::analyzer {

// subSpreadHyouji: builds `list` (vaSpread1) from the window's runner list
// unless it already has rows. Row i shows the run of row i of vaSpread4; a run
// whose statement gives nothing (or fails) leaves its row empty. Lets events
// run before each run and stops at the cancel flag (rows so far stay).
// Failures are reported under "subSpreadHyouji" and end the build.
void subSpreadHyouji(AnalyzerState& state, Grid& list, const LayoutQuery& query, AnalysisWindowModel& window, Ui& ui);

// subSpreadHeadSet: columns = fields, titles = field names; with the width
// flag, the last column is hidden and column c gets widths[c] when above 0.
void subSpreadHeadSet(const db::Recordset& record, Grid& grid, bool widthFlag, const std::vector<double>& widths);

// subSpreadRowSet: the current record into row `row`, cell kinds by field
// type, values as funRangeName labels (list flag, default range).
void subSpreadRowSet(AnalyzerState& state, const db::Recordset& record, Grid& grid, long row);

// Width memory of the layout list: a user's new width (> 0) of the column
// titled `title` in the layout `layoutName`. Width 0 is not stored and no row
// is inserted. Errors are reported under "vaSpread1_ColWidthChange".
void rememberLayoutColumnWidth(AnalyzerState& state, const std::string& layoutName, const std::string& title,
                               double width);

}  // namespace kv::analyzer
