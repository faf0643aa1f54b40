/*
 * Copies the result of an analysis into a favorite's record, field by field.
 * writeFavoriteStatistics gets the number of columns from favoriteStatisticCount, reads each cell
 * with cellNumber and takes the field name by position, so the order of kFavoriteStatisticColumns
 * must match the grid's.
 */
#include "analyzer/core/favorites/favorite_statistics.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace kv::analyzer {

const std::array<const char*, 26> kFavoriteStatisticColumns = {
    "総件数",     "１着件数",   "２着件数",   "３着件数",   "着外件数",
    "勝率",       "連対率",     "複勝率",     "単回収率",   "複回収率",
    "単平均配当", "単最高配当", "複平均配当", "複最高配当", "最高配当抜き単回収率",
    "最高配当抜き複回収率", "レース件数", "レース勝率", "レース連対率", "レース複勝率",
    "平均頭数",   "最低勝率",   "最低連対率", "最低複勝率", "戻り均等単回収率",
    "戻り均等最低単回収率"};

namespace {

// Columns stored as 32-bit integers: the five counts and レース件数.
bool isCountColumn(int column) { return column <= 5 || column == 17; }

// Only the number at the start of the cell's text counts: "12.3%" gives 12.3, and a text that
// starts with no number gives 0.
double cellNumber(const Grid& grid, long column) {
  const std::string text = grid.text(column, 1);
  const char* begin = text.c_str();
  char* end = nullptr;
  const double value = std::strtod(begin, &end);
  return end == begin ? 0.0 : value;
}

}  // namespace

int favoriteStatisticCount(long columns) {
  if (columns <= 1) return 0;
  if (columns <= 10) return 10;
  if (columns <= 21) return 21;
  return 26;
}

void writeFavoriteStatistics(db::Recordset& row, const Grid& result) {
  const int count = favoriteStatisticCount(result.columnCount());
  for (int column = 1; column <= count; ++column) {
    const double value = cellNumber(result, column);
    // Grid columns count from 1 and the array from 0: column 17 takes entry 16, レース件数.
    const char* name = kFavoriteStatisticColumns[static_cast<std::size_t>(column - 1)];
    if (isCountColumn(column))
      row.setField(name, db::Value(static_cast<std::int64_t>(std::llround(value))));
    else
      row.setField(name, db::Value(value));
  }
}

}  // namespace kv::analyzer
