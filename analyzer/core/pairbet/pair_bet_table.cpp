/*
 * Builds the text in two passes over the visible columns: the first finds each column's width over
 * the titles in row 0 and the data rows, and the second pads and joins the cells.
 */
#include "analyzer/core/pairbet/pair_bet_table.h"

#include <vector>

#include "common/text/cp932.h"

namespace kv::analyzer {

std::string pairBetTable(const Grid& grid) {
  std::vector<long> columns;
  for (long c = 1; c <= grid.columnCount(); ++c)
    if (!grid.isColumnHidden(c)) columns.push_back(c);
  std::vector<std::size_t> widths(columns.size(), 0);
  for (std::size_t i = 0; i < columns.size(); ++i)
    for (long r = 0; r <= grid.rowCount(); ++r) widths[i] = std::max(widths[i], cp932Width(grid.text(columns[i], r)));

  std::string out;
  for (long r = 0; r <= grid.rowCount(); ++r) {
    std::string line;
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const std::string text = grid.text(columns[i], r);
      // The subtraction can't underflow, as widths[i] is the maximum over these same cells. Width
      // 5 and text "12" give three blanks.
      const std::string pad(widths[i] - cp932Width(text), ' ');
      const bool right = r > 0 && grid.holdsNumber(columns[i], r);
      if (i > 0) line += "  ";
      line += right ? pad + text : text + pad;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out += line + '\n';
  }
  return out;
}

}  // namespace kv::analyzer
