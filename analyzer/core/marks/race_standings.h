#pragma once
// The per-race standings of the mark statistics: for each standing column,
// the runners of one race ranked 1, 2, … by the ranked rate, highest first;
// equal values keep the runners' order (horse number), and runners whose value
// is NULL come after every runner of the race that has one.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "analyzer/core/marks/mark_columns.h"
#include "analyzer/core/marks/mark_values.h"

namespace kv::analyzer::marks {

using Standings = std::array<std::int32_t, kStandingColumnCount>;

class RaceStandings {
 public:
  // standings[i] receives runner i's ten standings. Both spans have one entry
  // per runner of the race, in the race's order. Allocates only when a race
  // is larger than every race before it.
  void rank(std::span<const MarkValues* const> runners, std::span<Standings> standings);

 private:
  std::vector<std::uint32_t> order_;
};

}  // namespace kv::analyzer::marks
