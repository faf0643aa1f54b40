#pragma once
// The estimator of one mark source: a runner's 勝率, 連対率 and 複勝率 (in
// percent) from m, the runner's base-odds figure, by a quadratic a2·m² + a1·m
// + a0 whose coefficients depend on the source and on the runner's category
// within it. The categories of a source are tried from the top and the first
// that holds is used; a missing input meets no test and so falls to the
// source's last category.

#include <string_view>

#include "analyzer/core/marks/mark_inputs.h"

namespace kv::analyzer::marks {

enum class MarkSource { Base, Qpt, Info, Tenkai, Paddock, Odds };

struct RatePolynomial {
  float a2, a1, a0;  // single-precision values of the published decimals
  // a2·m² + a1·m + a0, evaluated in double precision, kept in single.
  float at(float m) const;
};

struct RateCoefficients {
  RatePolynomial win, top2, top3;  // 勝率, 連対率, 複勝率
};

struct Rates {
  float win = 0, top2 = 0, top3 = 0;  // 勝率, 連対率, 複勝率
};

// The category of the runner within the source: 0 for the first row of the
// source's table, 1 for the second, ….
int markCategory(MarkSource source, const MarkInputs& runner);
// The number of categories of a source.
int markCategoryCount(MarkSource source);
const RateCoefficients& markCoefficients(MarkSource source, int category);

// The per-source estimator: the three rates of the runner for the source.
Rates estimateRates(MarkSource source, const MarkInputs& runner, float m);

// m = 73.8 / (基準オッズ − 0.1), in double precision from the single-precision
// odds, kept in single; nothing when 基準オッズ is missing or exactly 0.1.
std::optional<float> baseOddsFigure(const std::optional<float>& baseOdds);

}  // namespace kv::analyzer::marks
