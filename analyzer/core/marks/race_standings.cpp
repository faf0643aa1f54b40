#include "analyzer/core/marks/race_standings.h"

namespace kv::analyzer::marks {

void RaceStandings::rank(std::span<const MarkValues* const> runners, std::span<Standings> standings) {
  const std::size_t n = runners.size();
  order_.resize(n);
  const auto& columns = markStandingColumns();
  for (std::size_t s = 0; s < columns.size(); ++s) {
    const auto rate = static_cast<std::size_t>(columns[s].rateIndex);
    // "a before b": a has a value and b has none, or both have one and a's is higher.
    const auto before = [&](std::uint32_t a, std::uint32_t b) {
      const MarkValues& x = *runners[a];
      const MarkValues& y = *runners[b];
      if (x.isNull[rate]) return false;
      if (y.isNull[rate]) return true;
      return x.value[rate] > y.value[rate];
    };
    // Insertion sort: stable, and a race has at most a few dozen runners.
    for (std::size_t i = 0; i < n; ++i) {
      const auto current = static_cast<std::uint32_t>(i);
      std::size_t j = i;
      while (j > 0 && before(current, order_[j - 1])) {
        order_[j] = order_[j - 1];
        --j;
      }
      order_[j] = current;
    }
    for (std::size_t place = 0; place < n; ++place) standings[order_[place]][s] = static_cast<std::int32_t>(place + 1);
  }
}

}  // namespace kv::analyzer::marks
