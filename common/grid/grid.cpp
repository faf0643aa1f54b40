/*
 * Forwards each cell call to one GridColumn and adds what needs the whole grid: bounds, the
 * rounding a cell kind asks for, sorting and text export. Cell writes check their arguments first
 * and throw before anything changes, while cell reads outside the grid give an empty answer.
 * Columns are indexed by col - 1 but rows directly, so each column holds rowCount_ + 1 cells. All
 * columns must keep that same length, because contains() looks only at rowCount_ and the columns
 * are then read on its word.
 */
#include "common/grid/grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "common/errors.h"
#include "common/grid/cell_number_text.h"

namespace kv {
namespace {

constexpr long kOverflow = 6;  // the runtime's "overflow" error number
// One below the 32-bit maximum, so that the count plus the title row still fits, and so does the
// rowCount_ + 1 that appendRow passes on before the check.
constexpr long kMaxRowCount = std::numeric_limits<std::int32_t>::max() - 1;
// Marks a text id that sortValues has not met yet.
constexpr std::uint32_t kNotRanked = std::numeric_limits<std::uint32_t>::max();

[[noreturn]] void throwSubscript() { throw KvError(err::kSubscript, "インデックスが有効範囲にありません。"); }
[[noreturn]] void throwInvalidCall() { throw KvError(err::kInvalidCall, "プロシージャの呼び出し、または引数が不正です。"); }

void requireFinite(double value) {
  if (!std::isfinite(value)) throw KvError(kOverflow, "オーバーフローしました。");
}

// Must run before makeFormat, which narrows the places to 8 bits: an unchecked 256 would become 0.
void requirePlaces(int places) {
  if (places < 0 || places > kMaxDecimalPlaces) throwInvalidCall();
}

// Kinds other than Decimal get 0 places, so two cells of the same such kind have equal formats
// whatever argument the caller passed.
CellFormat makeFormat(CellKind kind, int decimalPlaces) {
  return {kind, static_cast<std::uint8_t>(kind == CellKind::Decimal ? decimalPlaces : 0)};
}

// A block put in order and cut to the grid: -1 in the end row or column
// means the last one. Empty when nothing of it lies in the grid.
std::optional<CellBlock> clampBlock(CellBlock block, long firstRow, long rowCount, long columnCount) {
  // The -1 has to be resolved before the swaps, or it would count as the smaller end and move to
  // the start. With 5 rows and firstRow 1, rows 8 … 2 become 2 … 8 and are then cut to 2 … 5.
  if (block.row2 == -1) block.row2 = rowCount;
  if (block.col2 == -1) block.col2 = columnCount;
  if (block.row > block.row2) std::swap(block.row, block.row2);
  if (block.col > block.col2) std::swap(block.col, block.col2);
  block.row = std::max(block.row, firstRow);
  block.row2 = std::min(block.row2, rowCount);
  block.col = std::max(block.col, 1L);
  block.col2 = std::min(block.col2, columnCount);
  // Also the way out for a grid without columns, or without rows when firstRow is 1: the end is
  // then 0 and lies before the start.
  if (block.row > block.row2 || block.col > block.col2) return std::nullopt;
  return block;
}

}  // namespace

// ---- Size ---------------------------------------------------------------------

void Grid::setRowCount(long rows) {
  if (rows < 0 || rows > kMaxRowCount) throwInvalidCall();
  // The extra element is row 0, which is why the titles outlive a count of 0.
  for (GridColumn& c : columns_) c.resize(at(rows) + 1);
  rowCount_ = rows;
}

long Grid::appendRow() {
  setRowCount(rowCount_ + 1);
  return rowCount_;
}

void Grid::reserveRows(long rows) {
  if (rows < 0 || rows > kMaxRowCount) throwInvalidCall();
  for (GridColumn& c : columns_) c.reserve(at(rows) + 1);
}

void Grid::setColumnCount(long cols) {
  if (cols < 0 || cols > kMaxRowCount) throwInvalidCall();
  if (cols < columnCount()) {
    // Column cols + 1 sits at index cols, so the erase starts with the first column beyond the new
    // count.
    columns_.erase(columns_.begin() + cols, columns_.end());
  } else {
    columns_.reserve(static_cast<std::size_t>(cols));
    while (columnCount() < cols) columns_.emplace_back(at(rowCount_) + 1);
  }
}

// ---- Cells --------------------------------------------------------------------

std::string Grid::text(long col, long row) const {
  if (!contains(col, row)) return {};
  const GridColumn& c = column(col);
  const std::uint32_t r = at(row);
  switch (c.content(r)) {
    case GridColumn::Content::Empty:
      return {};
    case GridColumn::Content::Text:
      return std::string(c.text(r));
    case GridColumn::Content::Number:
      break;
  }
  const double value = c.number(r);
  // A kind set for the whole column must not reach its title, so row 0 leaves before the format is
  // read: a title holding the number 2.5 stays "2.5" in an integer column.
  if (row == 0) return formatGeneralNumber(value);
  const CellFormat f = c.format(r);
  switch (f.kind) {
    case CellKind::Decimal:
      return formatFixedPlaces(value, f.decimalPlaces);
    case CellKind::Integer:
      return formatFixedPlaces(value, 0);
    default:
      return formatGeneralNumber(value);
  }
}

// The rounding shared by number() and sortValues, so that rows sort by the same values a caller
// reads. In a decimal cell with 2 places, 0.125 gives 0.13; the stored value is not touched.
double Grid::shownNumber(const GridColumn& column, std::uint32_t row, double value) const {
  if (row == 0) return value;
  const CellFormat f = column.format(row);
  if (f.kind == CellKind::Decimal) return roundHalfAwayFromZero(value, f.decimalPlaces);
  if (f.kind == CellKind::Integer) return roundHalfAwayFromZero(value, 0);
  return value;
}

std::optional<double> Grid::number(long col, long row) const {
  if (!contains(col, row)) return std::nullopt;
  const GridColumn& c = column(col);
  const std::uint32_t r = at(row);
  switch (c.content(r)) {
    case GridColumn::Content::Empty:
      return std::nullopt;
    case GridColumn::Content::Number:
      return shownNumber(c, r, c.number(r));
    case GridColumn::Content::Text:
      break;
  }
  // A text can still stand for a number, either in a plain cell or in one made numeric after the
  // text was written. It is rounded by the cell's present format: "1.005" in a cell with 2 decimal
  // places gives 1.01.
  const std::optional<double> parsed = parseCellNumber(c.text(r));
  if (!parsed) return std::nullopt;
  return shownNumber(c, r, *parsed);
}

bool Grid::isEmpty(long col, long row) const {
  return !contains(col, row) || column(col).content(at(row)) == GridColumn::Content::Empty;
}

bool Grid::holdsNumber(long col, long row) const {
  return contains(col, row) && column(col).content(at(row)) == GridColumn::Content::Number;
}

void Grid::setText(long col, long row, std::string_view text) {
  requireCell(col, row);
  GridColumn& c = column(col);
  const std::uint32_t r = at(row);
  // Row 0 is left out so that a title such as "2024" stays a text even over a numeric column. In a
  // numeric cell the parsed value is stored unrounded, so "12.345" shown with 2 places still has
  // its third decimal if the places are raised later.
  if (row > 0 && c.format(r).isNumeric()) {
    if (const std::optional<double> value = parseCellNumber(text)) {
      c.putNumber(r, *value);
      return;
    }
  }
  c.putText(r, text);
}

void Grid::setNumber(long col, long row, double value) {
  requireCell(col, row);
  requireFinite(value);
  column(col).putNumber(at(row), value);
}

// All three checks come before setFormat, so a refused value or number of places leaves the cell's
// old kind in place as well as its content.
void Grid::setNumber(long col, long row, double value, int decimalPlaces) {
  requireCell(col, row);
  requireFinite(value);
  requirePlaces(decimalPlaces);
  column(col).setFormat(at(row), makeFormat(CellKind::Decimal, decimalPlaces));
  column(col).putNumber(at(row), value);
}

// The value is kept as given and rounded only when read: 12.5 is stored as 12.5 and shown as "13".
void Grid::setInteger(long col, long row, double value) {
  requireCell(col, row);
  requireFinite(value);
  column(col).setFormat(at(row), makeFormat(CellKind::Integer, 0));
  column(col).putNumber(at(row), value);
}

// Only the content goes; kind and background colour stay for the next value written.
void Grid::clearCell(long col, long row) {
  requireCell(col, row);
  column(col).clear(at(row));
}

CellFormat Grid::format(long col, long row) const {
  if (!contains(col, row)) return {};
  return column(col).format(at(row));
}

void Grid::setCellKind(long col, long row, CellKind kind, int decimalPlaces) {
  requireCell(col, row);
  // Places are checked only where makeFormat keeps them; for the other kinds the argument is
  // ignored, even if out of range.
  if (kind == CellKind::Decimal) requirePlaces(decimalPlaces);
  column(col).setFormat(at(row), makeFormat(kind, decimalPlaces));
}

void Grid::setColumnCellKind(long col, CellKind kind, int decimalPlaces) {
  requireColumn(col);
  if (kind == CellKind::Decimal) requirePlaces(decimalPlaces);
  column(col).setFormatAll(makeFormat(kind, decimalPlaces));
}

std::optional<std::int32_t> Grid::backColor(long col, long row) const {
  if (!contains(col, row)) return std::nullopt;
  return column(col).backColor(at(row));
}

void Grid::setBackColor(long col, long row, std::optional<std::int32_t> color) {
  requireCell(col, row);
  column(col).setBackColor(at(row), color);
}

void Grid::setColumnBackColor(long col, std::optional<std::int32_t> color) {
  requireColumn(col);
  column(col).setBackColorAll(color);
}

// ---- Columns ------------------------------------------------------------------

double Grid::columnWidth(long col) const {
  requireColumn(col);
  return column(col).width();
}

void Grid::setColumnWidth(long col, double width) {
  requireColumn(col);
  // The negated comparison also refuses NaN, for which every comparison is false; infinity passes
  // it and needs the second test.
  if (!(width >= 0) || !std::isfinite(width)) throwInvalidCall();
  column(col).setWidth(width);
}

bool Grid::isColumnLocked(long col) const {
  requireColumn(col);
  return column(col).isLocked();
}

void Grid::setColumnLocked(long col, bool locked) {
  requireColumn(col);
  column(col).setLocked(locked);
}

// ---- Rows ---------------------------------------------------------------------

void Grid::deleteRow(long row) {
  if (row < 1 || row > rowCount_) return;
  for (GridColumn& c : columns_) c.eraseRow(at(row));
}

void Grid::removeRow(long row) {
  if (row < 1 || row > rowCount_) return;
  // The order matters: with 5 rows, deleting row 2 moves rows 3 … 5 to 2 … 4 and leaves row 5
  // empty, and the smaller count then drops that empty row. Lowering the count first would lose
  // the contents of row 5.
  deleteRow(row);
  setRowCount(rowCount_ - 1);
}

// Gives one comparable value per row, with entry k for row firstRow + k. Texts are handled in two
// passes: the loop stores each text's pool id as a placeholder, and the end replaces the ids with
// ranks, so that sorting compares numbers instead of strings. The caller must pass an existing
// column and firstRow <= lastRow; sortRows makes sure of both.
std::vector<SortValue> Grid::sortValues(long col, long firstRow, long lastRow) const {
  const GridColumn& c = column(col);
  const auto count = static_cast<std::size_t>(lastRow - firstRow + 1);
  std::vector<SortValue> values(count);
  // Texts are ranked once per distinct text: rankOf[id] for the pool's ids.
  std::vector<std::uint32_t> rankOf;
  std::vector<std::uint32_t> textIds;
  for (std::size_t k = 0; k < count; ++k) {
    const std::uint32_t r = at(firstRow) + static_cast<std::uint32_t>(k);
    switch (c.content(r)) {
      case GridColumn::Content::Empty:
        break;
      case GridColumn::Content::Number:
        values[k] = {SortClass::Number, shownNumber(c, r, c.number(r))};
        break;
      case GridColumn::Content::Text: {
        // A numeric cell whose text reads as a number (its kind changed after
        // the text was written) sorts with the numbers it shows.
        if (c.format(r).isNumeric()) {
          if (const std::optional<double> parsed = parseCellNumber(c.text(r))) {
            values[k] = {SortClass::Number, shownNumber(c, r, *parsed)};
            break;
          }
        }
        const std::uint32_t id = c.textId(r);
        // Allocated at the first text, so a column of numbers pays nothing for it.
        if (rankOf.empty()) rankOf.assign(c.texts().size(), kNotRanked);
        if (rankOf[id] == kNotRanked) {
          // The 0 only means "seen" and keeps the id from being listed twice; the real rank
          // overwrites it below.
          rankOf[id] = 0;
          textIds.push_back(id);
        }
        // Ids have at most 30 bits, so a double holds them exactly and the cast back below gives
        // the same id.
        values[k] = {SortClass::Text, static_cast<double>(id)};
        break;
      }
    }
  }
  if (textIds.empty()) return values;

  std::vector<std::string_view> texts;
  texts.reserve(textIds.size());
  for (std::uint32_t id : textIds) texts.push_back(c.texts().text(id));
  const std::vector<std::uint32_t> ranks = rankTexts(texts);
  // ranks follows the order of textIds: if ids 5 and 2 were met in that order, rankOf[5] takes
  // ranks[0] and rankOf[2] takes ranks[1].
  for (std::size_t i = 0; i < textIds.size(); ++i) rankOf[textIds[i]] = ranks[i];
  for (SortValue& v : values)
    if (v.sortClass == SortClass::Text) v.value = rankOf[static_cast<std::uint32_t>(v.value)];
  return values;
}

// Works out one row order from the keys, then applies it to each column of the block. A key column
// may lie outside the block: it decides the order but stays where it is.
void Grid::sortRows(const CellBlock& block, std::span<const RowSortKey> keys) {
  std::vector<const RowSortKey*> activeKeys;
  for (const RowSortKey& key : keys) {
    if (key.order == SortOrder::None) continue;
    // Checked before the block is cut, so a bad key column throws even when there is nothing to
    // sort. A skipped key may name any column.
    requireColumn(key.col);
    activeKeys.push_back(&key);
  }
  const std::optional<CellBlock> rows = clampBlock(block, 1, rowCount_, columnCount());
  if (!rows || rows->row == rows->row2 || activeKeys.empty()) return;

  std::vector<SortColumnKeys> sortKeys;
  for (const RowSortKey* key : activeKeys)
    sortKeys.push_back({sortValues(key->col, rows->row, rows->row2), key->order == SortOrder::Descending});
  const auto count = static_cast<std::uint32_t>(rows->row2 - rows->row + 1);
  const std::vector<std::uint32_t> order = stableRowOrder(sortKeys, count);

  // Rows already in order are common enough to test for, and this spares copying the cells of each
  // column.
  bool unchanged = true;
  for (std::uint32_t k = 0; k < count && unchanged; ++k) unchanged = order[k] == k;
  if (unchanged) return;
  // The keys were read in full before this loop, so moving a key column cannot disturb the order.
  // Its entries count from the block's first row, not from row 0.
  for (long col = rows->col; col <= rows->col2; ++col) column(col).reorderRows(at(rows->row), order);
}

std::string Grid::blockText(const CellBlock& block) const {
  // The first row may be 0 here, unlike in sortRows, so a block can take the titles along. A block
  // of 2 by 2 cells gives "a\tb\r\nc\td\r\n"; an empty cell adds nothing between its tabs.
  const std::optional<CellBlock> cells = clampBlock(block, 0, rowCount_, columnCount());
  if (!cells) return {};
  std::string out;
  for (long row = cells->row; row <= cells->row2; ++row) {
    for (long col = cells->col; col <= cells->col2; ++col) {
      if (col > cells->col) out += '\t';
      out += text(col, row);
    }
    out += "\r\n";
  }
  return out;
}

std::string Grid::selectionText() const {
  // The current cell is not checked against the size, but blockText cuts the block: row 12 of a
  // 10-row grid gives an empty text.
  return blockText(selection_.value_or(CellBlock{col_, row_, col_, row_}));
}

std::size_t Grid::memoryBytes() const {
  // Counts only the spare slots of the vector, since each column's memoryBytes() includes its own
  // object. With room for 6 columns and 4 in use, 2 slots are added here.
  std::size_t bytes = sizeof(*this) + columns_.capacity() * sizeof(GridColumn) - columns_.size() * sizeof(GridColumn);
  for (const GridColumn& c : columns_) bytes += c.memoryBytes();
  return bytes + tag_.capacity();
}

// ---- Checks -------------------------------------------------------------------

void Grid::requireCell(long col, long row) const {
  // Row 0 passes, which is what lets setTitle write through setText.
  if (!contains(col, row)) throwSubscript();
}

void Grid::requireColumn(long col) const {
  if (col < 1 || col > columnCount()) throwSubscript();
}

}  // namespace kv
