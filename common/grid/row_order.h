#pragma once
// The order in which a grid sorts rows.
//
// A key cell is a number, a text or empty. Ascending: numbers by value, then
// texts, then empty cells. Descending reverses numbers and texts (texts
// first, numbers after) but keeps empty cells last, so blanks never push the
// data out of sight. Rows equal in every key keep their order.
//
// Texts compare by their code page 932 bytes: the order in which Japanese
// users' tools list them (kana in syllabary order, first-level kanji by
// reading), which Unicode order does not follow.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace kv {

enum class SortClass : std::uint8_t { Number = 0, Text = 1, Empty = 2 };

struct SortValue {
  SortClass sortClass = SortClass::Empty;
  double value = 0;  // the number, or the rank of the text (see rankTexts)
};

struct SortColumnKeys {
  std::vector<SortValue> values;  // one per row to sort
  bool descending = false;
};

// Ranks of distinct texts in sort order (equal ranks only for equal texts).
std::vector<std::uint32_t> rankTexts(std::span<const std::string_view> texts);

// order[k] = the index of the row that comes k-th; keys in priority order.
std::vector<std::uint32_t> stableRowOrder(std::span<const SortColumnKeys> keys, std::uint32_t rowCount);

}  // namespace kv
