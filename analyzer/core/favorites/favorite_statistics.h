#pragma once
// The statistics a favorite keeps: row 1 of an analysis without keys, result
// grid columns 1 … 26, stored in the お気に入り columns of the same titles.

#include <array>

#include "common/db/recordset.h"
#include "common/grid/grid.h"

namespace kv::analyzer {

// Column names of the 26 statistics, in result-grid order (column 1 first).
extern const std::array<const char*, 26> kFavoriteStatisticColumns;

// How many statistics a result grid of `columns` columns carries into a
// favorite: none without an analysis (at most 1 column), 10 for a grid of at
// most 10 columns, 21 for at most 21, else all 26.
int favoriteStatisticCount(long columns);

// Writes row 1 of the result grid into the current (new or edited) row of
// the record set, as far as favoriteStatisticCount reaches. Count columns take
// the cell as a whole number, the others the number the cell shows (so a
// rate shown as 12.3 is stored as 12.3); an empty cell gives 0.
void writeFavoriteStatistics(db::Recordset& row, const Grid& result);

}  // namespace kv::analyzer
