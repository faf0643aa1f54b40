#pragma once
// Handing a listed run's race to the race viewer add-in (KVView): a double
// click on a data row of the runner list or the layout list writes the race
// key into "KVView.ini" of the program folder (common/process/race_viewer.h,
// shared with KVFavorites); the caller then starts the viewer (which starts
// nothing when it already runs).

#include <optional>
#include <string>

#include "common/grid/grid.h"

namespace kv::analyzer {

// The race key of a double-clicked row: the last column of the layout list,
// column 9 of the runner list. Nothing for the title row or a row outside.
std::optional<std::string> listedRaceKey(const Grid& list, long row, bool layoutList);

}  // namespace kv::analyzer
