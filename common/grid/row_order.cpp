/*
 * Sorting happens in two stages. rankTexts reduces texts to numbers, so stableRowOrder can compare
 * each key cell as a class and a double without touching strings. The rows themselves stay put;
 * the result is a list of their indices.
 */
#include "common/grid/row_order.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "common/text/cp932.h"

namespace kv {
namespace {

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// < 0, 0, > 0 as a goes before, with or after b under one key.
int compare(const SortValue& a, const SortValue& b, bool descending) {
  // Empty is settled before the direction is applied, which keeps blanks last in a descending sort
  // too.
  if (a.sortClass != b.sortClass) {
    if (a.sortClass == SortClass::Empty) return 1;
    if (b.sortClass == SortClass::Empty) return -1;
    const int byClass = a.sortClass < b.sortClass ? -1 : 1;
    return descending ? -byClass : byClass;
  }
  if (a.sortClass == SortClass::Empty || a.value == b.value) return 0;
  const int byValue = a.value < b.value ? -1 : 1;
  return descending ? -byValue : byValue;
}

}  // namespace

std::vector<std::uint32_t> rankTexts(std::span<const std::string_view> texts) {
  // Code page 932 keeps ASCII as it is; convert only the others.
  std::vector<std::string> cp932(texts.size());
  for (std::size_t i = 0; i < texts.size(); ++i)
    cp932[i] = isAscii(texts[i]) ? std::string(texts[i]) : utf8ToCp932(texts[i]);

  std::vector<std::uint32_t> byOrder(texts.size());
  std::iota(byOrder.begin(), byOrder.end(), 0);
  // Texts that code page 932 cannot hold all become "?"; the UTF-8 form
  // keeps their order fixed.
  std::sort(byOrder.begin(), byOrder.end(), [&](std::uint32_t a, std::uint32_t b) {
    // std::string compares bytes as unsigned, so lead bytes from 0x80 up come after ASCII.
    if (cp932[a] != cp932[b]) return cp932[a] < cp932[b];
    return texts[a] < texts[b];
  });
  std::vector<std::uint32_t> ranks(texts.size());
  std::uint32_t rank = 0;
  for (std::size_t k = 0; k < byOrder.size(); ++k) {
    // Compares the original texts, so two that both became "?" still get different ranks. For "b",
    // "a", "b" the ranks are 1, 0, 1.
    if (k > 0 && texts[byOrder[k]] != texts[byOrder[k - 1]]) ++rank;
    ranks[byOrder[k]] = rank;
  }
  return ranks;
}

std::vector<std::uint32_t> stableRowOrder(std::span<const SortColumnKeys> keys, std::uint32_t rowCount) {
  std::vector<std::uint32_t> order(rowCount);
  std::iota(order.begin(), order.end(), 0);
  // a and b are row indices, so each key must hold at least rowCount values. A later key is read
  // only when all earlier ones tie.
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    for (const SortColumnKeys& key : keys) {
      const int c = compare(key.values[a], key.values[b], key.descending);
      if (c != 0) return c < 0;
    }
    return false;
  });
  return order;
}

}  // namespace kv
