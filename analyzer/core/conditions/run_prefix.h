#pragma once
// Names that refer to a previous run. Aggregation keys and list layout items
// carry a prefix naming the run ("前走開催場所", "２走前比較馬体重"); condition
// rows carry the same run as their target index (0 今走 … 10 ５走前と比較).

#include <string>
#include <string_view>

#include "common/catalog/catalog.h"

namespace kv::analyzer::cond {

// A key or layout item split into its run prefix and the catalog item name.
struct PrefixedItem {
  int target = 0;    // 0 no prefix; 1 前走, 2 前走比較, 3 ２走前, 4 ２走前比較 … 9 ５走前, 10 ５走前比較
  std::string item;  // the name after the prefix
};

// Recognises the prefix by testing 前走比較, 前走, ２走前比較, ２走前, ３走前比較,
// ３走前, ４走前比較, ４走前, ５走前比較, ５走前 in this order against the start.
PrefixedItem splitRunPrefix(std::string_view text);

// The prefix a key or layout item gets for a target index ("" for 0 and for
// indexes outside 0 … 10): 1 "前走", 2 "前走比較", 3 "２走前" … 10 "５走前比較".
std::string_view runPrefixOf(int target);

// The run a target index refers to, as the comparison display writes it:
// "前走" for 1 and 2, "２走前" for 3 and 4 … "５走前" for 9 and 10; "" otherwise.
std::string_view runCaptionOf(int target);

// The SQL expression of an item key for a target index: the key itself for 0,
// the key moved to that run (funZensou) for 1, 3, 5, 7, 9, and
// key + " - " + the moved key for 2, 4, 6, 8, 10 (this run minus that run).
std::string runExpression(const Catalog& catalog, std::string_view key, int target);

}  // namespace kv::analyzer::cond
