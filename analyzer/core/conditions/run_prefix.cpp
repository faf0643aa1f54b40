/*
 * Maps between run prefixes, target indexes and SQL expressions, with kPrefixes as the shared
 * table. An odd index there names a previous run and the even index after it the comparison with
 * that run; the parity tests in runCaptionOf and runExpression rely on this layout.
 */
#include "analyzer/core/conditions/run_prefix.h"

#include <array>

#include "common/catalog/renaming.h"

namespace kv::analyzer::cond {
namespace {

// Prefix of each target index; index 0 has none.
constexpr std::array<std::string_view, 11> kPrefixes = {
    "",       "前走",   "前走比較",   "２走前", "２走前比較", "３走前",
    "３走前比較", "４走前", "４走前比較", "５走前", "５走前比較"};

// The test order: each comparison prefix before the run prefix it starts with.
constexpr std::array<int, 10> kTestOrder = {2, 1, 4, 3, 6, 5, 8, 7, 10, 9};

}  // namespace

// When no prefix matches, the whole text is the item and the target is 0.
PrefixedItem splitRunPrefix(std::string_view text) {
  for (const int target : kTestOrder) {
    const std::string_view prefix = kPrefixes[static_cast<std::size_t>(target)];
    if (text.starts_with(prefix)) return {target, std::string(text.substr(prefix.size()))};
  }
  return {0, std::string(text)};
}

std::string_view runPrefixOf(int target) {
  if (target < 0 || target > 10) return {};
  return kPrefixes[static_cast<std::size_t>(target)];
}

std::string_view runCaptionOf(int target) {
  if (target < 1 || target > 10) return {};
  // An even target steps back to its run: 4 becomes 3, giving "２走前".
  return kPrefixes[static_cast<std::size_t>(target % 2 == 1 ? target : target - 1)];
}

std::string runExpression(const Catalog& catalog, std::string_view key, int target) {
  if (target < 1 || target > 10) return std::string(key);
  if (target % 2 == 1) return funZensou(catalog, key, target);
  return std::string(key) + " - " + funZensou(catalog, key, target);
}

}  // namespace kv::analyzer::cond
