#pragma once
// One column of a Grid: its cells from the title row (row 0) down, their
// formats and background colours, its width and lock flag.
//
// Each cell is one 32-bit code: empty, a whole number held inline, or the id
// of a number or a text in the column's pools (each distinct value stored
// once). Formats and colours are kept as runs over the rows, so a column
// whose rows share them costs nothing per row. A million rows of fifteen
// columns take about 4 bytes a cell plus the distinct texts.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "common/grid/cell_codes.h"
#include "common/grid/cell_format.h"
#include "common/grid/number_pool.h"
#include "common/grid/run_map.h"
#include "common/grid/text_pool.h"

namespace kv {

class GridColumn {
 public:
  static constexpr double kDefaultWidth = 8.0;  // in characters of the grid's font

  enum class Content { Empty, Number, Text };

  // rowCount counts the title row too.
  explicit GridColumn(std::uint32_t rowCount);

  std::uint32_t rowCount() const { return codes_.size(); }
  // Rows beyond a smaller count are dropped with their formats and colours;
  // rows added are empty with the column's defaults.
  void resize(std::uint32_t rowCount);
  void reserve(std::uint32_t rowCount) { codes_.reserve(rowCount); }

  Content content(std::uint32_t row) const;
  double number(std::uint32_t row) const;            // Content::Number only
  std::string_view text(std::uint32_t row) const;    // Content::Text only
  std::uint32_t textId(std::uint32_t row) const;     // Content::Text only: the id in texts()
  const TextPool& texts() const { return texts_; }

  void clear(std::uint32_t row) { codes_[row] = kEmpty; }
  void putNumber(std::uint32_t row, double value);
  void putText(std::uint32_t row, std::string_view text);  // an empty text empties the cell

  CellFormat format(std::uint32_t row) const { return formats_.at(row); }
  void setFormat(std::uint32_t row, CellFormat format) { formats_.set(row, format); }
  void setFormatAll(CellFormat format) { formats_.setAll(format); }
  // Gives every decimal cell of the column, now and later, these places.
  void setDecimalPlacesAll(std::uint8_t places) {
    formats_.transformAll([places](CellFormat f) {
      if (f.kind == CellKind::Decimal) f.decimalPlaces = places;
      return f;
    });
  }

  // Nothing: the grid's own colour.
  std::optional<std::int32_t> backColor(std::uint32_t row) const;
  void setBackColor(std::uint32_t row, std::optional<std::int32_t> color);
  void setBackColorAll(std::optional<std::int32_t> color);

  // Removes the cells of `row`; the rows below move up and the last row
  // becomes empty, so the count stays.
  void eraseRow(std::uint32_t row);

  // Row first + k takes what row first + order[k] held (cells, formats and
  // colours); order is a permutation of 0 … order.size() - 1.
  void reorderRows(std::uint32_t first, std::span<const std::uint32_t> order);

  double width() const { return width_; }
  void setWidth(double width) { width_ = width; }
  bool isLocked() const { return locked_; }
  void setLocked(bool locked) { locked_ = locked; }

  std::size_t memoryBytes() const;

 private:
  // Cell codes: 0 empty; 1 … 0x7FFFFFFF an inline whole number (code minus
  // kInlineZero); 0x80000000 | id a number of numbers_; 0xC0000000 | id a
  // text of texts_.
  static constexpr std::uint32_t kEmpty = 0;
  static constexpr std::uint32_t kInlineZero = 0x40000000;
  static constexpr std::uint32_t kPoolBit = 0x80000000;
  static constexpr std::uint32_t kTextBit = 0x40000000;
  static constexpr std::uint32_t kIdMask = 0x3FFFFFFF;
  static constexpr std::int32_t kNoColor = -1;  // colours are 0x00BBGGRR, never negative

  CellCodes codes_;
  NumberPool numbers_;
  TextPool texts_;
  RunMap<CellFormat> formats_;
  RunMap<std::int32_t> colors_{kNoColor};
  double width_ = kDefaultWidth;
  bool locked_ = false;
};

}  // namespace kv
