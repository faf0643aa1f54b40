#pragma once
// Layout of the condition list vaSpread3 of the analysis window. Rows 1 to
// rowCount() - 1 are condition rows in display order; the last row is always
// empty and is where the condition editor adds the next condition.

#include <array>

#include "common/grid/grid.h"

namespace kv::analyzer::cond {

inline constexpr long kColMask = 1;          // "マスク": "1" leaves the row out of the WHERE text
inline constexpr long kColGroup = 2;         // "条件種類": the item's group
inline constexpr long kColName = 3;          // "条件名": the item's name, or kExtendedName
inline constexpr long kColTarget = 4;        // "対象": caption of the target run (kTargetCaptions)
inline constexpr long kColDisplay = 5;       // "条件": display text (subJoukenDisp)
inline constexpr long kColValue = 6;         // "保管用": value text (hidden, width 0)
inline constexpr long kColTargetIndex = 7;   // target index 0 to 10 (hidden, no title)
inline constexpr long kColumnCount = 7;

// Titles of row 0, columns 1 to 7.
inline constexpr std::array<const char*, kColumnCount> kColumnTitles = {
    "マスク", "条件種類", "条件名", "対象", "条件", "保管用", ""};

// Widths in characters of columns 1 to 7: wide enough for a group name, an
// item name and a target caption in full; the display text gets the most.
inline constexpr std::array<double, kColumnCount> kColumnWidths = {6, 12, 18, 12, 64, 0, 0};

// An empty condition list: titles, widths and the one empty row.
inline void prepareConditionGrid(Grid& grid) {
  grid.setColumnCount(kColumnCount);
  for (long c = 1; c <= kColumnCount; ++c) {
    grid.setTitle(c, kColumnTitles[c - 1]);
    grid.setColumnWidth(c, kColumnWidths[c - 1]);
  }
  grid.setRowCount(1);
}

// Column 1 of a masked row.
inline constexpr const char* kMasked = "1";
// Column 3 of an extended row, whose column 6 is the WHERE text itself.
inline constexpr const char* kExtendedName = "【拡張】";

// The run a condition applies to (column 7). Odd indexes 1 … 9 read the item
// from that previous run; even indexes 2 … 10 compare this run with it.
inline constexpr int kTargetCount = 11;
inline constexpr std::array<const char*, kTargetCount> kTargetCaptions = {
    "今走",   "前走",   "前走と比較",   "２走前", "２走前と比較", "３走前",
    "３走前と比較", "４走前", "４走前と比較", "５走前", "５走前と比較"};

// True for the comparison targets 2, 4, 6, 8, 10.
constexpr bool isComparisonTarget(int target) { return target >= 2 && target <= 10 && target % 2 == 0; }
// True for the plain previous-run targets 1, 3, 5, 7, 9.
constexpr bool isPreviousRunTarget(int target) { return target >= 1 && target <= 9 && target % 2 == 1; }

// Value-text codes of a comparison row: operator index 0 … 5 and sign index 0 … 2.
inline constexpr std::array<const char*, 6> kComparisonOperatorSigns = {"＝", "≠", "＞", "＜", "≧", "≦"};
inline constexpr std::array<const char*, 6> kComparisonOperatorsSql = {" = ", " <> ", " > ", " < ", " >= ", " <= "};

}  // namespace kv::analyzer::cond
