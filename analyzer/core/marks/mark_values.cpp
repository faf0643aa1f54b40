/*
 * Computes a runner's rates source by source and lays them out in blocks of the value array.
 * computeMarkValues() first settles m and the jockey rates, the two things that can reject a
 * runner, and touches the output only after that. Each source's estimate is then written by
 * writeBlock() as it stands, and combined() adds the sources' distances from the base rates to
 * form the totals.
 */
#include "analyzer/core/marks/mark_values.h"

#include "analyzer/core/marks/mark_coefficients.h"

namespace kv::analyzer::marks {
namespace {

// 勝率, 連対率, 複勝率, ２着率, ３着率 at `first`, and 勝率差 after them when
// the block has one.
void writeBlock(MarkValues& out, int first, const Rates& r, const Rates* base) {
  auto at = [&](int offset) -> float& { return out.value[static_cast<std::size_t>(first + offset)]; };
  at(rate::kWin) = r.win;
  at(rate::kTop2) = r.top2;
  at(rate::kTop3) = r.top3;
  // The rates are cumulative, so places come from subtraction: 10, 25 and 40 percent for win, top
  // two and top three give 15 for second and 15 for third.
  at(rate::kSecond) = r.top2 - r.win;
  at(rate::kThird) = r.top3 - r.top2;
  if (base) at(rate::kWinDiff) = r.win - base->win;
}

// base + Σ(sources) − n × base for each rate; the sum is the 勝率差 of the block.
Rates combined(const Rates& base, std::initializer_list<const Rates*> sources, Rates& difference) {
  // With a base win rate of 10 and sources of 12, 9, 11 and 10, the sum is 42, the difference 42 −
  // 4 × 10 = 2 and the total 12.
  double win = 0, top2 = 0, top3 = 0;
  for (const Rates* s : sources) win += s->win, top2 += s->top2, top3 += s->top3;
  const double n = static_cast<double>(sources.size());
  difference = {static_cast<float>(win - n * base.win), static_cast<float>(top2 - n * base.top2),
                static_cast<float>(top3 - n * base.top3)};
  return {base.win + difference.win, base.top2 + difference.top2, base.top3 + difference.top3};
}

// Stores the difference combined() found instead of subtracting the base from the rounded total
// again, which could change the last digits.
void writeTotal(MarkValues& out, int first, const Rates& total, const Rates& difference) {
  writeBlock(out, first, total, nullptr);
  out.value[static_cast<std::size_t>(first + rate::kWinDiff)] = difference.win;
}

}  // namespace

MarkSkip computeMarkValues(const MarkInputs& runner, MarkValues& out) {
  const std::optional<float> m = baseOddsFigure(runner.基準オッズ);
  if (!m) return MarkSkip::NoBaseOdds;
  const Rates base = estimateRates(MarkSource::Base, runner, *m);
  // A runner without jockey rates takes the base ones, so the jockey adds nothing to the totals
  // and its 勝率差 is 0.
  Rates jockey = base;
  if (runner.騎手期待単勝率) {
    if (!runner.騎手期待連対率 || !runner.騎手期待3着内率) return MarkSkip::IncompleteJockeyRates;
    jockey = {*runner.騎手期待単勝率, *runner.騎手期待連対率, *runner.騎手期待3着内率};
  }
  const Rates qpt = estimateRates(MarkSource::Qpt, runner, *m);
  const Rates info = estimateRates(MarkSource::Info, runner, *m);
  const Rates tenkai = estimateRates(MarkSource::Tenkai, runner, *m);

  // Clears flags a previous runner may have left when the caller reuses the same object.
  out.isNull.fill(false);
  writeBlock(out, rate::kBase, base, nullptr);
  writeBlock(out, rate::kQpt, qpt, &base);
  writeBlock(out, rate::kInfo, info, &base);
  writeBlock(out, rate::kTenkai, tenkai, &base);
  // The jockey block has three values only, second, third and win difference, so writeBlock() with
  // its wider layout does not fit here.
  out.value[rate::kJockey] = jockey.top2 - jockey.win;
  out.value[rate::kJockey + 1] = jockey.top3 - jockey.top2;
  out.value[rate::kJockey + 2] = jockey.win - base.win;

  Rates difference;
  const Rates total = combined(base, {&qpt, &info, &tenkai, &jockey}, difference);
  writeTotal(out, rate::kTotal, total, difference);

  if (!runner.直前パドック指数) {  // no just-before-race data yet
    // Three blocks of six columns. Only the flags are set and the numbers beneath keep their old
    // content, so readers must test isNull before value.
    for (int first : {rate::kPaddock, rate::kOdds, rate::kLateTotal})
      for (int i = 0; i < 6; ++i) out.isNull[static_cast<std::size_t>(first + i)] = true;
    return MarkSkip::None;
  }
  const Rates paddock = estimateRates(MarkSource::Paddock, runner, *m);
  const Rates odds = estimateRates(MarkSource::Odds, runner, *m);
  writeBlock(out, rate::kPaddock, paddock, &base);
  writeBlock(out, rate::kOdds, odds, &base);
  const Rates lateTotal = combined(base, {&qpt, &info, &tenkai, &paddock, &odds, &jockey}, difference);
  writeTotal(out, rate::kLateTotal, lateTotal, difference);
  return MarkSkip::None;
}

}  // namespace kv::analyzer::marks
