/*
 * Walks the base rows once and turns them into tickets for the counter. In BOX mode buffer_
 * collects the runners of a race and a new runner is paired with those before it; in the flow
 * modes a base row is the axis and buffer_ holds its partners, read from a second statement. The
 * key readers pick the group whose records take the tickets. beginRace has to precede a race's
 * tickets, and payouts_ reads from the base row in place. A KvError while counting a row or
 * partner is logged and the scan goes on.
 */
#include "analyzer/core/pairbet/pair_bet_scan.h"

#include <cmath>

#include "common/errors.h"
#include "common/log/error_logger.h"

namespace kv::analyzer {
namespace {

const std::string kNoKeyText;

bool isExcluded(const RunnerRow& row) {
  const std::string_view anomaly = row.text(RunnerField::Anomaly);
  return anomaly == "1" || anomaly == "2";  // scratched or excluded: never bought
}

// 着順 as a 16-bit whole number; Null (no finish) reads as 0 and never hits.
int finishOf(const RunnerRow& row) {
  const int column = row.column(RunnerField::Finish);
  if (row.columnType(column) == SQLITE_INTEGER) return static_cast<int>(row.integerAt(column));
  const auto number = row.numberAt(column);
  if (!number) return 0;
  // nearbyint follows the current rounding mode, by default ties to even, so 2.5 gives 2 and 3.5
  // gives 4. The range test comes after rounding, so 32767.4 passes and 32768 throws.
  const double rounded = std::nearbyint(*number);
  if (rounded < -32768 || rounded > 32767) throw KvError(err::kOverflow, "オーバーフローしました。");
  return static_cast<int>(rounded);
}

[[noreturn]] void tooManyRunners() { throw KvError(err::kSubscript, "インデックスが有効範囲にありません。"); }

}  // namespace

PairBetScan::PairBetScan(AnalyzerState& state, Ui& ui, ScanRows& rows, PairScanOptions options)
    : state_(state),
      ui_(ui),
      rows_(rows),
      options_(std::move(options)),
      row_(rows.row()),
      payouts_(row_),
      counter_(static_cast<int>(std::min<std::size_t>(options_.keyNames.size(), kUmarenMaxKeys))) {
  // Under PartnerKeyFlow the keys come from the partner's row, so countFlowAxis builds that reader
  // instead.
  if (counter_.keyCount() > 0 && options_.mode != PairScanMode::PartnerKeyFlow)
    keys_.emplace(state, options_.keyNames, options_.keyRanges, row_, options_.procedure);
  if (options_.runnerList) list_.emplace(state, *options_.runnerList);
  if (options_.mode != PairScanMode::Box) {
    if (!options_.partners) throw KvError(err::kInvalidCall, "プロシージャの呼び出し、または引数が不正です。");
    requireDbMain(state);
    partners_ = std::make_unique<PartnerStatement>(*state.dbMain, options_.partners);
  }
}

PairBetScan::~PairBetScan() = default;

// rows_ already stands on a row, so the loop tests at its end. A continue in a do-while jumps to
// rows_.next(), so an excluded row is passed over rather than read again.
bool PairBetScan::run() {
  if (list_) list_->writeHeader();
  do {
    ui_.doEvents();
    if (ui_.progressCancelled()) return false;
    if (isExcluded(row_)) continue;
    try {
      if (options_.mode == PairScanMode::Box)
        countBoxRunner();
      else
        countFlowAxis();
    } catch (const KvError& e) {
      errorLogger().error(e, options_.procedure);
    }
  } while (rows_.next());
  return !rows_.cancelled();
}

void PairBetScan::appendToList(const RunnerRow& row) {
  if (!list_) return;
  if (options_.limitList && options_.runnerList->rowCount() >= kRunnerListLimit) return;
  list_->append(row);
}

void PairBetScan::countBoxRunner() {
  if (keys_) keys_->read(row_);
  appendToList(row_);
  const std::string_view raceKey = row_.text(RunnerField::RaceKey);
  // haveRace_ covers the first row, whose key could equal the still empty bufferRace_ and so miss
  // beginRace.
  if (!haveRace_ || raceKey != bufferRace_) {  // rows come by race key: a new key empties the buffer
    buffered_ = 0;
    bufferRace_.assign(raceKey);
    haveRace_ = true;
    counter_.beginRace(raceKey, payouts_);
  }
  if (buffered_ >= kPairBetMaxRunners) tooManyRunners();

  PairRunner& h = buffer_[buffered_];
  h.group = keys_ ? &counter_.group(keys_->keyText(), keys_->values(), keys_->labels())
                  : &counter_.group(kNoKeyText, nullptr, nullptr);
  h.number.assign(row_.text(RunnerField::HorseNumber));
  h.finish = finishOf(row_);
  ++buffered_;

  UmarenGroup& hg = *h.group;
  // buffered_ already includes the new runner, so triples start with the third. The window's BOX
  // does not start a race for a lone runner.
  if (!options_.windowBox || buffered_ >= 2) counter_.startRace(hg);
  const bool trio = counter_.sanrenpukuSold() && buffered_ > 2;
  if (trio) counter_.startSanrenpukuRace(hg);

  // Pairs the new runner with the earlier ones only, so a pair or triple is bought once, when its
  // last runner arrives: the fourth runner adds 3 pairs, and 4 runners give 6 pairs and 4 triples.
  for (std::size_t e = 0; e + 1 < buffered_; ++e) {
    const PairRunner& earlier = buffer_[e];
    UmarenGroup& eg = *earlier.group;
    const bool sameGroup = &eg == &hg;
    // Under windowBox the race's first runner did not start its group, so that happens here; a
    // group already started in this race is left as it is.
    if (!sameGroup) counter_.startRace(eg);

    counter_.umaren(hg, h, earlier);
    if (!sameGroup) counter_.umaren(eg, h, earlier);
    counter_.wide(hg, h, earlier);
    if (!sameGroup) counter_.wide(eg, h, earlier);

    if (options_.windowBox) {
      counter_.umatanExact(hg[UmarenBet::UmatanFirst], h, earlier);
      counter_.umatanExact(hg[UmarenBet::UmatanFirst], earlier, h);
    } else if (sameGroup) {
      counter_.umatan(hg[UmarenBet::UmatanFirst], h, earlier);
      counter_.umatan(hg[UmarenBet::UmatanFirst], earlier, h);
    } else {
      // Each group's first direction holds the tickets its own runner heads.
      counter_.umatan(hg[UmarenBet::UmatanFirst], h, earlier);
      counter_.umatan(hg[UmarenBet::UmatanSecond], earlier, h);
      counter_.umatan(eg[UmarenBet::UmatanFirst], earlier, h);
      counter_.umatan(eg[UmarenBet::UmatanSecond], h, earlier);
    }

    if (!trio) continue;
    for (std::size_t f = 0; f < e; ++f) {
      const PairRunner& first = buffer_[f];
      UmarenGroup* groups[] = {&hg, &eg, first.group};
      countSanrenpuku(groups, 3, h, earlier, first);
    }
  }
}

// A ３連複 ticket goes once into each distinct group among its runners'.
void PairBetScan::countSanrenpuku(UmarenGroup* const* groups, std::size_t count, const PairRunner& a,
                                  const PairRunner& b, const PairRunner& c) {
  // With groups A, B, A the third entry equals the first and is skipped, so A and B get one ticket
  // each.
  for (std::size_t i = 0; i < count; ++i) {
    bool seen = false;
    for (std::size_t j = 0; j < i && !seen; ++j) seen = groups[j] == groups[i];
    if (seen) continue;
    counter_.startSanrenpukuRace(*groups[i]);
    counter_.sanrenpuku(*groups[i], a, b, c);
  }
}

void PairBetScan::countFlowAxis() {
  const bool partnerKeys = options_.mode == PairScanMode::PartnerKeyFlow;
  if (keys_) keys_->read(row_);
  if (!partnerKeys) appendToList(row_);
  const std::string_view raceKey = row_.text(RunnerField::RaceKey);
  axis_.number.assign(row_.text(RunnerField::HorseNumber));
  axis_.finish = finishOf(row_);
  counter_.beginRace(raceKey, payouts_);
  buffered_ = 0;

  db::Statement& partners = partners_->open(raceKey, axis_.number);
  // The readers belong to one statement, so they are rebuilt when it changes. Comparing handles
  // alone is not enough, as a newly prepared statement can get the address of a freed one.
  if (!partners_->reused() || partners.handle() != partnerHandle_) {
    partnerRow_.emplace(partners, RunnerColumns::PairBet);
    partnerKeys_.reset();
    if (partnerKeys && counter_.keyCount() > 0)
      partnerKeys_.emplace(state_, options_.keyNames, options_.keyRanges, *partnerRow_, options_.procedure);
    partnerHandle_ = partners.handle();
  }
  while (partners.step()) {
    if (isExcluded(*partnerRow_)) continue;
    // Caught per partner, so one failing partner does not cost the axis its remaining ones.
    try {
      countPartner(*partnerRow_, partnerKeys_ ? &*partnerKeys_ : nullptr);
    } catch (const KvError& e) {
      errorLogger().error(e, options_.procedure);
    }
  }
}

void PairBetScan::countPartner(const RunnerRow& partner, PairKeyReader* partnerKeys) {
  const bool byPartner = options_.mode == PairScanMode::PartnerKeyFlow;
  const PairKeyReader* keys = byPartner ? partnerKeys : (keys_ ? &*keys_ : nullptr);
  if (byPartner) {
    if (partnerKeys) partnerKeys->read(partner);
    appendToList(partner);
  }
  if (buffered_ >= kPairBetMaxRunners) tooManyRunners();

  PairRunner& p = buffer_[buffered_];
  p.group = keys ? &counter_.group(keys->keyText(), keys->values(), keys->labels())
                 : &counter_.group(kNoKeyText, nullptr, nullptr);
  p.number.assign(partner.text(RunnerField::HorseNumber));
  p.finish = finishOf(partner);
  ++buffered_;

  UmarenGroup& g = *p.group;
  counter_.startRace(g);
  counter_.umaren(g, axis_, p);
  counter_.wide(g, axis_, p);
  counter_.umatan(g[UmarenBet::UmatanFirst], axis_, p);
  counter_.umatan(g[UmarenBet::UmatanSecond], p, axis_);

  if (!counter_.sanrenpukuSold() || buffered_ < 2) return;  // ３連複 from the second partner on
  for (std::size_t q = 0; q + 1 < buffered_; ++q) {
    const PairRunner& earlier = buffer_[q];
    UmarenGroup* groups[] = {&g, earlier.group};
    // With the axis's keys all partners share one group, so g alone is enough; with partner keys
    // the ticket counts for both partners' groups. The third partner makes 2 triples here, one
    // with each earlier partner.
    countSanrenpuku(groups, byPartner ? 2 : 1, axis_, p, earlier);
  }
}

}  // namespace kv::analyzer
