#pragma once
// What the analysis window remembers in the store: the width of each result
// column (分析結果表示設定) and the colour thresholds (色設定, the dialog
// "分析結果色設定").

#include "analyzer/core/analyzer_state.h"
#include "common/grid/grid.h"

namespace kv::analyzer {

// The user resized column col of the result grid: its title's width is
// updated in 分析結果表示設定, or a row is added (表示順 0) for a title the
// table does not know. Untitled columns and hidden widths are not stored.
// Failures are logged under "vaSpread2_ColWidthChange".
void storeResultColumnWidth(db::Connection& db, const Grid& vaSpread2, long col);

// The colour dialog's OK: keeps the colours in memory and writes them into
// the single row of 色設定. False when the store could not be written
// (logged under "Command2_Click"; memory keeps the new colours either way).
bool saveColorSettings(AnalyzerState& state, const ColorSettings& colors);

}  // namespace kv::analyzer
