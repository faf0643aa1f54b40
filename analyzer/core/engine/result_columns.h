#pragma once
// Layout of the single-horse result grid vaSpread2 and of the history grid
// vaSpread5 (the same layout without keys). With k keys, columns 1 … k hold
// the group labels and the statistics follow; without keys five race columns
// follow the sixteenth. The last three columns are hidden (width 0) and keep
// the sums that merging, favorites and exports recompute from.

#include <array>
#include <string_view>

namespace kv::analyzer::result {

// Titles of the statistics columns k+1 … k+16.
inline constexpr std::array<const char*, 16> kRunTitles = {
    "総件数",   "１着件数", "２着件数",   "３着件数",   "着外件数",   "勝率",
    "連対率",   "複勝率",   "単回収率",   "複回収率",   "単平均配当", "単最高配当",
    "複平均配当", "複最高配当", "最高配当抜き単回収率", "最高配当抜き複回収率"};
// Titles of the race columns 17 … 21 (no keys only).
inline constexpr std::array<const char*, 5> kRaceTitles = {"レース件数", "レース勝率", "レース連対率", "レース複勝率",
                                                           "平均頭数"};
// Titles of the columns j+1 … j+8 (j = k + 16 with keys, 21 without).
inline constexpr std::array<const char*, 8> kBoundTitles = {
    "最低勝率", "最低連対率", "最低複勝率", "戻り均等単回収率", "戻り均等最低単回収率",
    "単配当合計", "複配当合計", "均等購入額"};

// Column of the first statistic (総件数) with k keys.
constexpr long firstStatisticColumn(long keys) { return keys + 1; }
// j: the column before 最低勝率.
constexpr long boundBase(long keys) { return keys > 0 ? keys + 16 : 21; }
constexpr long columnCount(long keys) { return boundBase(keys) + 8; }
// The hidden sums.
constexpr long winTotalColumn(long keys) { return boundBase(keys) + 6; }
constexpr long placeTotalColumn(long keys) { return boundBase(keys) + 7; }
constexpr long equalStakeColumn(long keys) { return boundBase(keys) + 8; }

// The titles of the hidden sums (単配当合計, 複配当合計, 均等購入額).
constexpr bool isHiddenSumTitle(std::string_view title) {
  for (std::size_t i = kBoundTitles.size() - 3; i < kBoundTitles.size(); ++i)
    if (title == kBoundTitles[i]) return true;
  return false;
}

}  // namespace kv::analyzer::result
