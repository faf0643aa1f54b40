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
// - The shown text (text(), GetText, Text, Value) depends on the cell kind:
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
//   colour (backColor() gives nothing, BackColor reads kWindowColor). Kinds
//   and colours set for a whole column apply to its rows now and later; set
//   for a cell they stay with that cell's content when rows are sorted or
//   deleted.
// - A column of width 0 is hidden; its cells keep their data and take part in
//   everything (sorting, copies, exports).
//
// Rows
// - MaxRows 0 empties the grid (titles stay); a larger count adds empty rows
//   (appending one is cheap); a smaller count drops the rows beyond it with
//   their contents, kinds and colours, so growing again gives empty rows.
// - Action 5 (deleteRow) removes the current row's cells and moves the rows
//   below up by one; the row count stays and the last row becomes empty, so
//   a caller that wants one row fewer also lowers MaxRows (removeRow does
//   both). Deleting the title row or a row outside the grid does nothing.
// - Action 25 (sortRows) sorts the rows Row … Row2 of the columns Col …
//   Col2 by the keys SortKey(1), SortKey(2) … (SortKeyOrder 1 ascending, 2
//   descending, 0 skips the key; the first key column 0 ends the list). The
//   block never includes the title row; -1 in Row2 or Col2 means the last
//   row or column. Numbers compare as numbers, texts as texts, empty cells
//   last in both orders, equal rows keep their order: see row_order.h.
//   Only the columns of the block move.
// - Action 22 (selectionText) gives the selected block as text: each row's
//   shown texts joined by tabs, every row ended by CR LF, hidden columns
//   included. Without a selection the block is the current cell. The caller
//   hands the text to the clipboard through its Ui.
//
// Errors: writing a cell, kind or colour outside the grid, and reading or
// writing the width or lock flag of a column that does not exist, throws
// KvError 9 (インデックスが有効範囲にありません。); so does a sort key column
// outside the grid. An impossible argument (negative count or width, decimal
// places outside 0 … 14, unknown Action, SortBy other than 0) throws KvError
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
  static constexpr std::int32_t kWindowColor = 0xFFFFFF;  // white, the colour of cells nobody coloured
  static constexpr int kActionDeleteRow = 5;
  static constexpr int kActionClipboardCopy = 22;
  static constexpr int kActionSort = 25;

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

  // ==== The control's members, as the programs use them ======================
  // Properties read with X() and write with X(value). The cell properties
  // refer to the current cell (Col, Row); for CellType,
  // TypeFloatDecimalPlaces and BackColor, Row -1 means the whole column, Col
  // -1 the whole row, both the whole grid.
  long MaxRows() const { return rowCount(); }
  void MaxRows(long rows) { setRowCount(rows); }
  long MaxCols() const { return columnCount(); }
  void MaxCols(long cols) { setColumnCount(cols); }

  long Row() const { return row_; }
  void Row(long row) { row_ = row; }
  long Col() const { return col_; }
  void Col(long col) { col_ = col; }
  long Row2() const { return row2_; }
  void Row2(long row) { row2_ = row; }
  long Col2() const { return col2_; }
  void Col2(long col) { col2_ = col; }

  std::string Value() const { return text(col_, row_); }
  void Value(double value) { setNumber(col_, row_, value); }
  void Value(std::string_view value) { setText(col_, row_, value); }
  std::string Text() const { return text(col_, row_); }
  void Text(std::string_view text) { setText(col_, row_, text); }

  void SetText(long col, long row, std::string_view text) { setText(col, row, text); }
  std::string GetText(long col, long row) const { return text(col, row); }
  void SetValue(long col, long row, double value) { setNumber(col, row, value); }
  std::optional<double> GetFloat(long col, long row) const { return number(col, row); }

  // Cell type codes: 1 plain, 2 decimal, 3 integer, 5 static text. Setting
  // type 2 gives the cell the places last given to TypeFloatDecimalPlaces
  // (2 until then); setting the places changes the current cell when it is
  // decimal, so either order works.
  int CellType() const { return static_cast<int>(cellKind(col_, row_)); }
  void CellType(int code);
  int TypeFloatDecimalPlaces() const;
  void TypeFloatDecimalPlaces(int places);

  std::int32_t BackColor() const { return backColor(col_, row_).value_or(kWindowColor); }
  void BackColor(std::int32_t color);

  double ColWidth(long col) const { return columnWidth(col); }
  void ColWidth(long col, double width) { setColumnWidth(col, width); }

  int SortBy() const { return sortBy_; }
  void SortBy(int sortBy) { sortBy_ = sortBy; }
  long SortKey(int index) const;
  void SortKey(int index, long col);
  int SortKeyOrder(int index) const;
  void SortKeyOrder(int index, int order);

  // 5 deletes the current row, 25 sorts the block; 22 returns the text of
  // the selected block (empty for the others).
  std::string Action(int code);

  const std::string& Tag() const { return tag(); }
  void Tag(std::string tag) { setTag(std::move(tag)); }
  bool Visible() const { return isVisible(); }
  void Visible(bool visible) { setVisible(visible); }
  long TopRow() const { return topRow(); }
  void TopRow(long row) { setTopRow(row); }
  // First and last row (column) of the selected block; the current cell's
  // when nothing is selected.
  long SelBlockRow() const { return selection_ ? selection_->row : row_; }
  long SelBlockRow2() const { return selection_ ? selection_->row2 : row_; }
  long SelBlockCol() const { return selection_ ? selection_->col : col_; }
  long SelBlockCol2() const { return selection_ ? selection_->col2 : col_; }

 private:
  bool contains(long col, long row) const { return col >= 1 && col <= columnCount() && row >= 0 && row <= rowCount_; }
  void requireCell(long col, long row) const;
  void requireColumn(long col) const;
  GridColumn& column(long col) { return columns_[static_cast<std::size_t>(col - 1)]; }
  const GridColumn& column(long col) const { return columns_[static_cast<std::size_t>(col - 1)]; }
  static std::uint32_t at(long row) { return static_cast<std::uint32_t>(row); }

  double shownNumber(const GridColumn& column, std::uint32_t row, double value) const;
  std::vector<SortValue> sortValues(long col, long firstRow, long lastRow) const;
  // Calls onCell(col, row) for the current cell, or onColumn(col) for every
  // column Row -1 covers.
  template <typename OnCell, typename OnColumn>
  void forCurrentCells(OnCell&& onCell, OnColumn&& onColumn);

  std::vector<GridColumn> columns_;
  long rowCount_ = 0;

  long row_ = 1, col_ = 1, row2_ = 1, col2_ = 1;
  int pendingDecimalPlaces_ = kDefaultDecimalPlaces;
  int sortBy_ = 0;
  std::vector<RowSortKey> sortKeys_;  // index 0 is SortKey(1)

  std::optional<CellBlock> selection_;
  long topRow_ = 1;
  bool visible_ = true;
  std::string tag_;
};

}  // namespace kv
