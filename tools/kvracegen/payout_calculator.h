#pragma once
// Pari-mutuel pools of one race. From the starters' shares of the win pool it
// derives the shares of every other pool (Harville), the final odds (win odds
// on the 0.1 grid with payout = odds x 100, the place odds as the lower end
// of the place payout), and the payouts of the winning combinations after the
// take, rounded down to 10 yen with 100 yen as the floor. Dead heats split a
// pool's profit between the winning combinations.

#include "tools/kvracegen/race_card.h"

namespace kv::racegen {

struct PoolTakes {
  double win = 0.20, place = 0.20, bracket = 0.225, quinella = 0.225, wide = 0.225, exacta = 0.25, trio = 0.25;
  // Place bettors crowd onto the likely placers more than their chances
  // warrant: a runner's place share grows with its chance to this power.
  double placeConcentration = 1.22;
};

class PayoutCalculator {
 public:
  explicit PayoutCalculator(PoolTakes takes = {}) : takes_(takes) {}

  // Sets winOdds, placeOdds and popularity of every starter and fills
  // race.payouts (the sold flags must be set by the caller). Runners need
  // marketShare (summing to 1 over the starters) and finish.
  void settle(SimulatedRace& race) const;

  // Yen per 100 for a pool with k winning combinations whose shares sum to
  // winningShares, for the combination holding `share`.
  static int pariMutuel(double take, double winningShares, int k, double share);
  // Win payout (= odds x 100) of a sole winner holding `share` of the pool.
  static int winPayout(double take, double share);

 private:
  PoolTakes takes_;
};

// "0102": two-digit numbers joined, smaller first when `sorted`.
std::string combinationText(std::vector<std::string> numbers, bool sorted);

}  // namespace kv::racegen
