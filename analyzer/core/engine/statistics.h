#pragma once
// The counters of one group of runs (a key combination, or all runs without
// keys) and of the whole scan. Payouts are yen per 100-yen stake.

#include <cstdint>

namespace kv::analyzer {

struct GroupTotals {
  long runs = 0;           // N
  long firsts = 0;         // W
  long seconds = 0;        // P2
  long thirds = 0;         // P3
  std::int64_t winPayoutTotal = 0;    // T
  std::int64_t placePayoutTotal = 0;  // F
  std::int32_t winPayoutMax = 0;      // Tmax
  std::int32_t placePayoutMax = 0;    // Fmax
  float equalStake = 0;               // E: sum of 1 / 確定単勝オッズ, single precision

  long placed() const { return firsts + seconds + thirds; }
};

// Race-level counters; shown only without keys, where the statement is
// ordered by race key and every race is one stretch of rows.
struct RaceTotals {
  long races = 0;            // R
  long racesWon = 0;         // RW: races with a selected winner
  long racesSecond = 0;      // R2: a selected runner in the first two
  long racesThird = 0;       // R3: a selected runner in the first three
};

}  // namespace kv::analyzer
