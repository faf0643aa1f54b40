/*
 * Packs each cell into a 32-bit code and unpacks it again, with the values that do not fit the
 * code kept in the column's number and text pools. Content, format and colour live in three
 * separate structures indexed by the same row, so whatever moves or drops rows has to treat all
 * three alike. Rows are not checked here; Grid does that before it calls.
 */
#include "common/grid/grid_column.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

namespace kv {

GridColumn::GridColumn(std::uint32_t rowCount) : codes_(rowCount) {}

void GridColumn::resize(std::uint32_t rowCount) {
  if (rowCount >= codes_.size()) {
    codes_.resize(rowCount);
    return;
  }
  codes_.resize(rowCount);
  formats_.truncate(rowCount);
  colors_.truncate(rowCount);
  if (rowCount <= 1) {
    // Only the title is left: start the pools afresh so an emptied list
    // gives its memory back.
    const Content titleContent = rowCount == 1 ? content(0) : Content::Empty;
    const double titleNumber = titleContent == Content::Number ? number(0) : 0;
    // A real copy is needed, because text() returns a view into the pool that is cleared next. The
    // title is then written again, since its old code may hold an id of the cleared pool.
    const std::string titleText = titleContent == Content::Text ? std::string(text(0)) : std::string();
    numbers_.clear();
    texts_.clear();
    if (titleContent == Content::Number) putNumber(0, titleNumber);
    if (titleContent == Content::Text) putText(0, titleText);
  }
}

GridColumn::Content GridColumn::content(std::uint32_t row) const {
  const std::uint32_t code = codes_[row];
  if (code == kEmpty) return Content::Empty;
  // Both bits must be tested: kTextBit alone is also set in inline codes, and the number 0 is
  // exactly 0x40000000.
  if ((code & kPoolBit) && (code & kTextBit)) return Content::Text;
  return Content::Number;
}

double GridColumn::number(std::uint32_t row) const {
  const std::uint32_t code = codes_[row];
  if (code & kPoolBit) return numbers_.value(code & kIdMask);
  // Widened to 64 signed bits first, as negative numbers have codes below kInlineZero and unsigned
  // arithmetic would wrap: -7 is held as 0x3FFFFFF9.
  return static_cast<double>(static_cast<std::int64_t>(code) - kInlineZero);
}

std::string_view GridColumn::text(std::uint32_t row) const { return texts_.text(textId(row)); }

std::uint32_t GridColumn::textId(std::uint32_t row) const { return codes_[row] & kIdMask; }

void GridColumn::putNumber(std::uint32_t row, double value) {
  // The limit is 1073741823 on both sides. One step further down would give code 0, which means
  // empty, and one step further up would set kPoolBit.
  constexpr double kInlineLimit = kInlineZero - 1.0;
  if (value == std::trunc(value) && std::fabs(value) <= kInlineLimit) {
    // -0 becomes 0 here: it shows as 0 anyway.
    codes_[row] = static_cast<std::uint32_t>(static_cast<std::int64_t>(value) + kInlineZero);
  } else {
    codes_[row] = kPoolBit | numbers_.intern(value);
  }
}

void GridColumn::putText(std::uint32_t row, std::string_view text) {
  codes_[row] = text.empty() ? kEmpty : (kPoolBit | kTextBit | texts_.intern(text));
}

std::optional<std::int32_t> GridColumn::backColor(std::uint32_t row) const {
  const std::int32_t color = colors_.at(row);
  if (color == kNoColor) return std::nullopt;
  return color;
}

void GridColumn::setBackColor(std::uint32_t row, std::optional<std::int32_t> color) {
  // A missing colour is stored as kNoColor, which backColor turns back into nothing.
  colors_.set(row, color.value_or(kNoColor));
}

void GridColumn::setBackColorAll(std::optional<std::int32_t> color) { colors_.setAll(color.value_or(kNoColor)); }

void GridColumn::eraseRow(std::uint32_t row) {
  codes_.erase(row);
  formats_.eraseRow(row);
  colors_.eraseRow(row);
}

void GridColumn::reorderRows(std::uint32_t first, std::span<const std::uint32_t> order) {
  const auto count = static_cast<std::uint32_t>(order.size());
  std::vector<std::uint32_t> codes(count);
  // Collected in a separate vector, because writing in place would overwrite codes still to be
  // read. With order {2, 0, 1}, rows A, B, C become C, A, B.
  for (std::uint32_t k = 0; k < count; ++k) codes[k] = codes_[first + order[k]];
  for (std::uint32_t k = 0; k < count; ++k) codes_[first + k] = codes[k];

  // Generic because formats and colours have different value types; both follow the same order as
  // the codes, so each cell keeps its look.
  auto reorderRuns = [&](auto& runs) {
    if (runs.runCount() == 1) return;  // one value for every row: nothing moves
    const auto before = runs.values(first, count);
    std::vector<typename std::decay_t<decltype(before)>::value_type> after(count);
    for (std::uint32_t k = 0; k < count; ++k) after[k] = before[order[k]];
    runs.assign(first, after);
  };
  reorderRuns(formats_);
  reorderRuns(colors_);
}

std::size_t GridColumn::memoryBytes() const {
  return sizeof(*this) + codes_.memoryBytes() + numbers_.memoryBytes() + texts_.memoryBytes() +
         formats_.memoryBytes() + colors_.memoryBytes();
}

}  // namespace kv
