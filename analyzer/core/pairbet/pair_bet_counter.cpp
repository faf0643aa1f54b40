/*
 * Counts tickets and hits of the pair bets for each key group and race. beginRace comes first,
 * because the bet methods use its payouts and sold flags; group then finds the records, the start
 * methods count the race once, and the bet methods add a ticket and pass a possible hit to
 * subTekiSet. Bets that were not sold in the race add no ticket.
 */
#include "analyzer/core/pairbet/pair_bet_counter.h"

namespace kv::analyzer {
namespace {

bool inFirstTwo(int finish) { return finish == 1 || finish == 2; }
bool inFirstThree(int finish) { return finish >= 1 && finish <= 3; }

}  // namespace

UmarenGroup& PairBetCounter::group(const std::string& keyText, const db::Value* keyValues,
                                   const std::string* keyLabels) {
  // Consecutive calls often ask for the same key, so the last group is kept. That pointer and the
  // returned reference point into groups_, whose elements must therefore keep their addresses when
  // others are added.
  if (lastGroup_ && keyText == lastKeyText_) return *lastGroup_;
  auto it = groups_.find(std::string_view(keyText));
  if (it == groups_.end()) {
    UmarenGroup fetched;
    // The records of all bets are fetched together, so a group with a 馬連 record also has the
    // others, which the result rows rely on.
    for (std::size_t b = 0; b < kUmarenBetCount; ++b)
      fetched.bet[b] = &funUmarenGet(keyText, collections_[b], keyCount_, keyValues, keyLabels);
    it = groups_.emplace(keyText, fetched).first;
  }
  lastGroup_ = &it->second;
  lastKeyText_ = keyText;
  return it->second;
}

void PairBetCounter::beginRace(std::string_view raceKey, const PairPayouts& payouts) {
  raceKey_.assign(raceKey);
  // Only the address is kept: the payouts must stay alive until the race's last bet is counted.
  payouts_ = &payouts;
  wideSold_ = payouts.wideSold();
  umatanSold_ = payouts.umatanSold();
  sanrenpukuSold_ = payouts.sanrenpukuSold();
}

void PairBetCounter::startRace(UmarenGroup& group) {
  clsUmaren& umaren = group[UmarenBet::Umaren];
  // The race key on the 馬連 record guards the ワイド and 馬単 counts too. Three calls for one group in
  // the same race raise Race by 1, not 3.
  if (umaren.Rkey == raceKey_) return;
  ++umaren.Race;
  umaren.TekiFg = false;
  umaren.Rkey = raceKey_;
  // An unsold bet does not count the race, so its Race covers only races where it was on sale.
  if (wideSold_) {
    clsUmaren& wide = group[UmarenBet::Wide];
    ++wide.Race;
    wide.TekiFg = false;
  }
  if (umatanSold_) {
    for (UmarenBet direction : {UmarenBet::UmatanFirst, UmarenBet::UmatanSecond}) {
      clsUmaren& umatan = group[direction];
      ++umatan.Race;
      umatan.TekiFg = false;
    }
  }
}

void PairBetCounter::startSanrenpukuRace(UmarenGroup& group) {
  clsUmaren& trio = group[UmarenBet::Sanrenpuku];
  // ３連複 keeps its own race key, so its race count does not depend on whether startRace ran before.
  if (trio.Rkey == raceKey_) return;
  ++trio.Race;
  trio.TekiFg = false;
  trio.Rkey = raceKey_;
}

void PairBetCounter::umaren(UmarenGroup& group, const PairRunner& a, const PairRunner& b) {
  clsUmaren& record = group[UmarenBet::Umaren];
  ++record.Tensu;
  // The order of a and b does not matter. Two runners tied for first also pass this test; the
  // payout lookup then decides, since a payout of 0 is not recorded as a hit.
  if (inFirstTwo(a.finish) && inFirstTwo(b.finish))
    subTekiSet(record, funUmaHaitou(UmaBet::Umaren, a.number, b.number, {}, *payouts_));
}

void PairBetCounter::wide(UmarenGroup& group, const PairRunner& a, const PairRunner& b) {
  if (!wideSold_) return;
  clsUmaren& record = group[UmarenBet::Wide];
  ++record.Tensu;
  if (inFirstThree(a.finish) && inFirstThree(b.finish))
    subTekiSet(record, funUmaHaitou(UmaBet::Wide, a.number, b.number, {}, *payouts_));
}

void PairBetCounter::umatan(clsUmaren& record, const PairRunner& first, const PairRunner& second) {
  if (!umatanSold_) return;
  ++record.Tensu;
  // The second runner may also have finish 1, so a tie for first reaches the payout lookup in
  // either order; umatanExact accepts only 1 followed by 2.
  if (first.finish == 1 && inFirstTwo(second.finish))
    subTekiSet(record, funUmaHaitou(UmaBet::Umatan, first.number, second.number, {}, *payouts_));
}

void PairBetCounter::umatanExact(clsUmaren& record, const PairRunner& first, const PairRunner& second) {
  if (!umatanSold_) return;
  ++record.Tensu;
  if (first.finish == 1 && second.finish == 2)
    subTekiSet(record, funUmaHaitou(UmaBet::Umatan, first.number, second.number, {}, *payouts_));
}

void PairBetCounter::sanrenpuku(UmarenGroup& group, const PairRunner& a, const PairRunner& b, const PairRunner& c) {
  if (!sanrenpukuSold_) return;
  clsUmaren& record = group[UmarenBet::Sanrenpuku];
  ++record.Tensu;
  // A finish of 0 fails the lower bound of inFirstThree, so a runner without a placing cannot make
  // a hit, though its ticket is counted.
  if (inFirstThree(a.finish) && inFirstThree(b.finish) && inFirstThree(c.finish))
    subTekiSet(record, funUmaHaitou(UmaBet::Sanrenpuku, a.number, b.number, c.number, *payouts_));
}

}  // namespace kv::analyzer
