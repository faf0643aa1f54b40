#pragma once
// subKekkaSet: writes one group's statistics row into a result grid (vaSpread2,
// or the history grid vaSpread5 without keys), or, with two keys or more,
// merges it into the earlier row that has the same labels.

#include <string>
#include <vector>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/engine/statistics.h"
#include "common/grid/grid.h"

namespace kv::analyzer {

// keyNames and labels have one entry per key (none without keys). races is
// shown only without keys. Nothing happens when totals.runs is 0. An empty
// grid first gets its columns, titles, hidden sums and the widths stored in
// 分析結果表示設定 (read from state.dbMain). Rates get the background colour
// of state.colors when strictly above their threshold; other cells the
// grid's own colour. Errors go to the caller (the scan reports them).
void subKekkaSet(AnalyzerState& state, Grid& grid, const std::vector<std::string>& keyNames,
                 const std::vector<std::string>& labels, GroupTotals totals, const RaceTotals& races);

}  // namespace kv::analyzer
