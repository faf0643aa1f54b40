#pragma once
// The numbers of one grid column that do not fit a cell's inline whole
// number (fractions, large values), each distinct value stored once: odds,
// weights and rates repeat a few thousand values over a million rows (a
// column of mostly distinct values stops looking them up: see InternIndex).
// Values are never removed one by one; the pool is cleared as a whole.

#include <cstdint>
#include <vector>

#include "common/grid/intern_index.h"

namespace kv {

class NumberPool {
 public:
  // The id of the value, added when new. Values compare by their bits, so
  // 0.1 + 0.2 and 0.3 are two values.
  std::uint32_t intern(double value);

  double value(std::uint32_t id) const { return values_[id]; }

  std::size_t size() const { return values_.size(); }
  void clear();
  std::size_t memoryBytes() const;

 private:
  std::vector<double> values_;
  InternIndex index_;
};

}  // namespace kv
