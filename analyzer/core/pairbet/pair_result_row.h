#pragma once
// subSyukeiHyoujiUma2: one result row of a pair-bet analysis in the analysis
// window's result grid vaSpread2. With k keys the grid has 2k + 18 columns:
//   2i+1   key item name i      the group's label of key i
//   2i+2   (width 0)            the group's raw key value (a number when it reads as one)
//   2k+1   "馬券種類"            the bet label, static text
//   2k+2   (width 0)            the bet order 0 … 4
//   2k+3 … 2k+18                レース数, レース的中件数, レース的中率, 購入点数,
//                               的中件数, 的中率, 回収率, 平均配当, 最高配当,
//                               最高配当抜き回収率, ～990 … 10000～
// Rates have one decimal and are 0 when their divisor is 0; 回収率 and
// 最高配当抜き回収率 get 回収率色 when strictly above 回収率値. A click on a
// key label's header sorts by the hidden value column beside it.

#include <array>
#include <string>
#include <vector>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/pairbet/cls_umaren.h"
#include "common/grid/grid.h"

namespace kv::analyzer::pairbet {

inline constexpr long kStatisticColumns = 16;  // 2k+3 … 2k+18
inline constexpr std::array<const char*, kStatisticColumns> kStatisticTitles = {
    "レース数", "レース的中件数", "レース的中率", "購入点数", "的中件数", "的中率", "回収率", "平均配当",
    "最高配当", "最高配当抜き回収率", "～990", "～1990", "～2990", "～4990", "～9990", "10000～"};
constexpr long columnCount(long keys) { return 2 * keys + 18; }
constexpr long betLabelColumn(long keys) { return 2 * keys + 1; }
constexpr long betOrderColumn(long keys) { return 2 * keys + 2; }
constexpr long firstStatisticColumn(long keys) { return 2 * keys + 3; }

// The figures of a record in statistic column order (2k+3 … 2k+18).
std::array<double, kStatisticColumns> pairStatistics(const clsUmaren& record);

}  // namespace kv::analyzer::pairbet

namespace kv::analyzer {

// Writes the record's row (appended) into the grid; an empty grid first gets
// its columns, titles and widths (hidden columns 0, the others as stored in
// 分析結果表示設定 on state.dbMain). keyNames has at least keyCount names.
// A failure (more than six keys, fewer names than keys) is reported under
// "subSyukeiHyoujiUma2" and leaves the row unwritten or incomplete.
void subSyukeiHyoujiUma2(AnalyzerState& state, Grid& grid, const std::string& betLabel, const clsUmaren& record,
                         int keyCount, const std::vector<std::string>& keyNames, int betOrder);

}  // namespace kv::analyzer
