#pragma once
// The 50 rate values of one runner (single precision, percent), in the order
// of markRateColumns(); a value may be NULL (no just-before-race data yet).

#include <array>
#include <initializer_list>

#include "analyzer/core/marks/mark_columns.h"
#include "analyzer/core/marks/mark_inputs.h"

namespace kv::analyzer::marks {

struct MarkValues {
  std::array<float, kRateColumnCount> value{};
  std::array<bool, kRateColumnCount> isNull{};
};

// Why a runner gets no row: a row is written whole or not at all.
enum class MarkSkip {
  None,
  NoBaseOdds,             // 基準オッズ missing or 0.1: no usable m
  IncompleteJockeyRates,  // 騎手期待単勝率 present, 連対率 or 3着内率 missing
};

// The runner's rates: base, ＱＰＴ, 情報 and 展開 from the coefficient table;
// the jockey's own expected rates (the base ones when 騎手期待単勝率 is
// missing); 総合 = base + (ＱＰＴ + 情報 + 展開 + 騎手 − 4 × base); and, when
// 直前パドック指数 is present, パドック, オッズ and 直前総合 (six sources, 6 ×
// base), else those 18 columns NULL. Every ２着率 is 連対率 − 勝率, every ３着率
// 複勝率 − 連対率, every 勝率差 勝率 − 基準勝率. Sums are taken in double
// precision and each stored value is single precision.
MarkSkip computeMarkValues(const MarkInputs& runner, MarkValues& out);

}  // namespace kv::analyzer::marks
