#pragma once
// How the viewer's grid shows the display query: one column per query
// column titled with its name, one row per result row, floating columns
// with one decimal place; and how it is coloured: a favorite's own colour
// paints its name cell, and a rate above its threshold paints its cell.

#include <cstdint>
#include <string>
#include <vector>

#include "common/db/recordset.h"
#include "common/grid/grid.h"
#include "common/store/color_settings.h"

namespace kv::favorites {

// The colour and threshold of a rate column; color 0 paints nothing.
struct ColumnColor {
  std::int32_t color = 0;
  std::int32_t threshold = 0;
};

// By the item's name: 複勝率 before 勝率 (最低複勝率 is a 複勝率, レース勝率
// a 勝率), then 連対率, then 回収率; anything else is not coloured.
ColumnColor columnColorFor(const std::string& item, const store::ColorSettings& colors);

// An item whose name begins with 名称 shows the favorite's name.
bool isNameItem(const std::string& item);

// Replaces the grid's columns, titles and rows with the record set's. Values
// of floating columns (SINGLE, DOUBLE, CURRENCY) show one decimal place.
void fillGrid(Grid& grid, db::Recordset& rows);

// Paints every row: colourColumn is the grid column holding the favorite's
// colour; the name cell takes it when it is not 0, other cells take their
// column's colour when their number (empty counts as 0) is above the
// threshold. columns[c] holds grid column c's colour (index 0 unused).
void paintGrid(Grid& grid, long colourColumn, long nameColumn, const std::vector<ColumnColor>& columns);

}  // namespace kv::favorites
