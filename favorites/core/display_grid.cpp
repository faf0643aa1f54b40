/*
 * Moves a record set into the grid and colours the result. columnColorFor picks a rate column's
 * colour and threshold by item name, fillGrid writes titles and values, and paintGrid then reads
 * the numbers back from the grid, so it has to run after fillGrid.
 */
#include "favorites/core/display_grid.h"

namespace kv::favorites {
namespace {

bool isFloating(db::FieldType type) {
  return type == db::FieldType::Single || type == db::FieldType::Double || type == db::FieldType::Currency;
}

}  // namespace

ColumnColor columnColorFor(const std::string& item, const store::ColorSettings& c) {
  if (item.find("複勝率") != std::string::npos) return {c.複勝率色, c.複勝率値};
  if (item.find("勝率") != std::string::npos) return {c.勝率色, c.勝率値};
  if (item.find("連対率") != std::string::npos) return {c.連対率色, c.連対率値};
  if (item.find("回収率") != std::string::npos) return {c.回収率色, c.回収率値};
  return {};
}

bool isNameItem(const std::string& item) { return item.starts_with("名称"); }

void fillGrid(Grid& grid, db::Recordset& rows) {
  const int fields = rows.fieldCount();
  grid.setRowCount(0);
  grid.setColumnCount(fields);
  for (int i = 0; i < fields; ++i) {
    // Record set fields count from 0, grid columns from 1.
    const long col = i + 1;
    grid.setTitle(col, rows.fieldName(i));
    grid.setColumnCellKind(col, CellKind::Edit);
  }
  for (; !rows.eof(); rows.MoveNext()) {
    const long row = grid.appendRow();
    for (int i = 0; i < fields; ++i) {
      const long col = i + 1;
      const db::Value& value = rows.field(i);
      // A null leaves its cell unset, which paintGrid then counts as 0.
      if (db::isNull(value)) continue;
      if (const auto* text = std::get_if<std::string>(&value)) {
        grid.setText(col, row, *text);
      } else if (isFloating(rows.fieldType(i))) {
        grid.setNumber(col, row, *db::toNumber(value), 1);
      } else {
        grid.setNumber(col, row, *db::toNumber(value));
      }
    }
  }
}

void paintGrid(Grid& grid, long colourColumn, long nameColumn, const std::vector<ColumnColor>& columns) {
  // Entry 0 is unused, so the last usable column is the size less one: 6 grid columns with 5
  // entries paint up to column 4, and an empty vector paints nothing.
  const long lastColumn = std::min<long>(grid.columnCount(), static_cast<long>(columns.size()) - 1);
  for (long row = 1; row <= grid.rowCount(); ++row) {
    const auto favoriteColor = static_cast<std::int32_t>(grid.number(colourColumn, row).value_or(0));
    // Starts right of the colour column, so a name column to its left would not be painted.
    for (long col = colourColumn + 1; col <= lastColumn; ++col) {
      const ColumnColor& column = columns[static_cast<std::size_t>(col)];
      // A favorite without a colour lets its name cell fall through to the rate test, where the
      // threshold itself is not enough: with 30, a value of 30 stays plain and 30.1 is painted.
      if (favoriteColor != 0 && col == nameColumn) {
        grid.setBackColor(col, row, favoriteColor);
      } else if (column.color >= 1 && grid.number(col, row).value_or(0) > column.threshold) {
        grid.setBackColor(col, row, column.color);
      }
    }
  }
}

}  // namespace kv::favorites
