#include "analyzer/core/engine/key_cell.h"

#include <algorithm>

#include "common/db/value.h"

namespace kv::analyzer {

void writeKeyCell(Grid& grid, long col, long row, const std::string& text) {
  const auto number = db::toNumber(db::Value(text));
  if (!number) {
    grid.setCellKind(col, row, CellKind::Edit);
    grid.setText(col, row, text);
    return;
  }
  const auto point = text.find('.');
  if (point == std::string::npos) {
    grid.setInteger(col, row, *number);
    return;
  }
  // As many places as the text has, so the cell shows the text itself.
  std::size_t places = 0;
  while (point + 1 + places < text.size() && text[point + 1 + places] >= '0' && text[point + 1 + places] <= '9')
    ++places;
  grid.setNumber(col, row, *number, static_cast<int>(std::min<std::size_t>(places, kMaxDecimalPlaces)));
}

}  // namespace kv::analyzer
