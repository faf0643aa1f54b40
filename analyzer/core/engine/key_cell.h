#pragma once
// The cells of aggregation keys in result grids: a key reads as a number
// when it is one, so that sorting, merging and the CSV treat it as one.

#include <string>

#include "common/grid/grid.h"

namespace kv::analyzer {

// Writes `text` into the cell as the grid shows it: a number becomes an
// integer cell ("01" shows 1) or, with a decimal point, a decimal cell with
// as many places as the text has ("54.50" shows 54.50); anything else a plain
// text cell.
void writeKeyCell(Grid& grid, long col, long row, const std::string& text);

}  // namespace kv::analyzer
