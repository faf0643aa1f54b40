#pragma once
// The key slots of an analysis window: txtKomoku(0..19) with their range
// texts txtRange(0..19). Filled slots stay contiguous from slot 0.

#include <string>

#include "analyzer/core/model/analysis_window_model.h"

namespace kv::analyzer {

// A key item chosen for slot `slot` (cmdSitei(slot)): it goes into the lowest
// empty slot at or below `slot`, else into `slot` itself, with its range text
// (empty: the catalog item's default range). Returns the slot written.
int placeKeyItem(AnalysisWindowModel& window, int slot, const std::string& item, const std::string& range);

// cmdClear "ｸﾘｱ": empties every key slot; the range texts stay.
void clearKeyItems(AnalysisWindowModel& window);

// The column a header click on column `clicked` of the result grid sorts by:
// the next column for the key columns of a pair-bet result (each key has a
// hidden value column beside its label; keyColumnCount of them),
// else the clicked column.
long resultSortKeyColumn(const AnalysisWindowModel& window, long clicked);

}  // namespace kv::analyzer
