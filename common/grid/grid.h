#pragma once
// Grid: the cell store behind every table the suite shows. The programs keep
// their results, lists and histories in grid cells and read them back from
// there (sorting, exports, favorites); the windows only show a Grid through a
// thin adapter. No drawing, no Qt, one thread: whoever owns the Grid uses it
// from its own thread.
//
// Cells are addressed by column and row, both 1-based. Row 0 is the title
// row: it holds the column titles, always shows them as plain text and never
// moves when rows are sorted or deleted. An empty grid has 0 rows.
//
// What a cell holds and what it shows
// - A cell holds nothing, a number or a text. Writing an empty text empties
//   it. Writing a text into a decimal or integer cell (rows 1 …) stores the
//   number the text stands for ("12.345", " -7 ", "1E+3"); a text that is no
//   number is kept as text and shown as it is.
// - The shown text (text()) depends on the cell kind:
//   decimal (2): the number with exactly its decimal places, rounded half
//     away from zero on the decimal value (0.125 at 2 places -> "0.13",
//     -0.125 -> "-0.13", 1.005 -> "1.01", 12.25 at 1 place -> "12.3");
//   integer (3): the number rounded the same way to a whole number
//     (12.5 -> "13", -12.5 -> "-13");
//   plain (1), static text (5) and any other kind: a text as it is, a
//     number in the general form of up to 15 significant digits ("0.5",
//     "12", "0.333333333333333", "1E+15").
//   See cell_number_text.h for the exact rules. No thousands separators.
// - number() is the number a cell shows: decimal and integer cells give the
//   rounded value they show (so sums and reports agree with the screen), other
//   cells their number as written, or the number their text stands for.
// - A cell kind changed after writing changes only how the content shows.
// - Numbers must be finite: writing infinity or NaN throws KvError 6.
//
// Formats, colours, widths
// - Every cell starts as a plain (1) cell with the grid's own background
//   colour (backColor() gives nothing). Kinds and colours set for a whole column apply to its rows now and later; set
//   for a cell they stay with that cell's content when rows are sorted or
//   deleted.
// - A column of width 0 is hidden; its cells keep their data and take part in
//   everything (sorting, copies, exports).
//
// Rows
// - setRowCount(0) empties the grid (titles stay); a larger count adds empty
//   rows (appending one is cheap); a smaller count drops the rows beyond it
//   with their contents, kinds and colours, so growing again gives empty rows.
// - deleteRow removes a row's cells and moves the rows below up by one; the
//   row count stays and the last row becomes empty (removeRow also lowers the
//   count). Deleting the title row or a row outside the grid does nothing.
// - sortRows sorts the rows row … row2 of the columns col … col2 of a block
//   by its keys in turn (SortOrder::None skips a key). The block never
//   includes the title row; -1 in row2 or col2 means the last row or column.
//   Numbers compare as numbers, texts as texts, empty cells last in both
//   orders, equal rows keep their order: see row_order.h. Only the columns of
//   the block move.
// - selectionText gives the selected block as text (blockText): each row's
//   shown texts joined by tabs, every row ended by CR LF, hidden columns
//   included. Without a selection the block is the current cell. The caller
//   hands the text to the clipboard through its Ui.
//
// Errors: writing a cell, kind or colour outside the grid, and reading or
// writing the width or lock flag of a column that does not exist, throws
// KvError 9 (インデックスが有効範囲にありません。); so does a sort key column
// outside the grid. An impossible argument (negative count or width, decimal
// places outside 0 … 14) throws KvError
// 5 (プロシージャの呼び出し、または引数が不正です。). Reading a cell outside
// the grid gives an empty text, no number, a plain kind and no colour.
//
// Memory: about 4 bytes a cell plus each distinct text and fractional number
// of a column once (see grid_column.h); 1,000,000 rows of 15 list columns
// take about 90 MB (bench/grid_bench.cpp measures it).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/grid/cell_format.h"
#include "common/grid/grid_column.h"
#include "common/grid/row_order.h"

namespace kv {

// An inclusive block of cells: columns col … col2, rows row … row2.
struct CellBlock {
  long col = 1;
  long row = 1;
  long col2 = 1;
  long row2 = 1;
  friend bool operator==(const CellBlock&, const CellBlock&) = default;
};

enum class SortOrder { None = 0, Ascending = 1, Descending = 2 };

struct RowSortKey {
  long col = 0;
  SortOrder order = SortOrder::Ascending;
};

class Grid {
 public:
  // ---- Size ----------------------------------------------------------------
  long rowCount() const { return rowCount_; }
  void setRowCount(long rows);
  long appendRow();                 // the new row's number
  void reserveRows(long rows);      // room for this many rows without moving
  long columnCount() const { return static_cast<long>(columns_.size()); }
  void setColumnCount(long cols);

  // ---- Cells -----------------------------------------------------------------
  std::string text(long col, long row) const;                // as shown
  std::optional<double> number(long col, long row) const;    // as shown; nothing when no number
  bool isEmpty(long col, long row) const;
  bool holdsNumber(long col, long row) const;                // the content is a number (not a text)
  void setText(long col, long row, std::string_view text);
  void setNumber(long col, long row, double value);          // the cell keeps its kind
  void setNumber(long col, long row, double value, int decimalPlaces);  // makes it a decimal cell
  void setInteger(long col, long row, double value);         // makes it an integer cell
  void clearCell(long col, long row);

  CellFormat format(long col, long row) const;
  CellKind cellKind(long col, long row) const { return format(col, row).kind; }
  void setCellKind(long col, long row, CellKind kind, int decimalPlaces = kDefaultDecimalPlaces);
  void setColumnCellKind(long col, CellKind kind, int decimalPlaces = kDefaultDecimalPlaces);

  // Nothing: the grid's own colour. Colours are 0x00BBGGRR.
  std::optional<std::int32_t> backColor(long col, long row) const;
  void setBackColor(long col, long row, std::optional<std::int32_t> color);
  void setColumnBackColor(long col, std::optional<std::int32_t> color);

  // ---- Columns ---------------------------------------------------------------
  std::string title(long col) const { return text(col, 0); }
  void setTitle(long col, std::string_view title) { setText(col, 0, title); }
  double columnWidth(long col) const;  // in characters; 0 = hidden
  void setColumnWidth(long col, double width);
  bool isColumnHidden(long col) const { return columnWidth(col) == 0; }
  // A locked column refuses the user's edits (the adapter asks); the program
  // still writes it.
  bool isColumnLocked(long col) const;
  void setColumnLocked(long col, bool locked);

  // ---- Rows ------------------------------------------------------------------
  void deleteRow(long row);  // rows below move up; the count stays
  void removeRow(long row);  // rows below move up; one row fewer
  void sortRows(const CellBlock& block, std::span<const RowSortKey> keys);
  std::string blockText(const CellBlock& block) const;

  // ---- View state (kept for the window that shows the grid) ------------------
  // The current cell: where the user last pointed (a row the window's
  // commands act on); selectionText falls back to it. Not checked against
  // the grid's size.
  long currentCol() const { return col_; }
  long currentRow() const { return row_; }
  void setCurrentCol(long col) { col_ = col; }
  void setCurrentRow(long row) { row_ = row; }
  std::optional<CellBlock> selection() const { return selection_; }
  void setSelection(std::optional<CellBlock> block) { selection_ = block; }
  std::string selectionText() const;
  long topRow() const { return topRow_; }  // first visible row
  void setTopRow(long row) { topRow_ = row; }
  bool isVisible() const { return visible_; }
  void setVisible(bool visible) { visible_ = visible; }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }

  // Bytes held by the cells, pools and formats (capacity, not just size).
  std::size_t memoryBytes() const;

 private:
  bool contains(long col, long row) const { return col >= 1 && col <= columnCount() && row >= 0 && row <= rowCount_; }
  void requireCell(long col, long row) const;
  void requireColumn(long col) const;
  GridColumn& column(long col) { return columns_[static_cast<std::size_t>(col - 1)]; }
  const GridColumn& column(long col) const { return columns_[static_cast<std::size_t>(col - 1)]; }
  static std::uint32_t at(long row) { return static_cast<std::uint32_t>(row); }

  double shownNumber(const GridColumn& column, std::uint32_t row, double value) const;
  std::vector<SortValue> sortValues(long col, long firstRow, long lastRow) const;

  std::vector<GridColumn> columns_;
  long rowCount_ = 0;

  std::optional<CellBlock> selection_;
  long row_ = 1, col_ = 1;  // the current cell
  long topRow_ = 1;
  bool visible_ = true;
  std::string tag_;
};

}  // namespace kv
