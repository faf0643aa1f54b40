/*
 * Shapes uniform draws into normal, Gumbel, exponential and weighted ones; the number and order of
 * draws decide what a seed yields.
 */
#include "tools/kvracegen/rng.h"

#include <cmath>

namespace kv::racegen {

double Rng::normal() {
  if (hasSpare_) {
    hasSpare_ = false;
    return spare_;
  }
  double u, v, s;
  do {
    u = 2.0 * uniform() - 1.0;
    v = 2.0 * uniform() - 1.0;
    s = u * u + v * v;
  } while (s >= 1.0 || s == 0.0);
  const double factor = std::sqrt(-2.0 * std::log(s) / s);
  spare_ = v * factor;
  hasSpare_ = true;
  return u * factor;
}

double Rng::gumbel() {
  double u = uniform();
  // uniform() can return 0, whose logarithm is infinite; its smallest non-zero step stands in.
  if (u <= 0.0) u = 0x1.0p-53;
  return -std::log(-std::log(u));
}

double Rng::exponential(double mean) { return -mean * std::log(1.0 - uniform()); }

int Rng::weighted(const std::vector<double>& weights) {
  double total = 0.0;
  for (double w : weights) total += w;
  double pick = uniform() * total;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    pick -= weights[i];
    if (pick < 0.0) return static_cast<int>(i);
  }
  // Reached when rounding leaves pick at or above zero after the last weight.
  return static_cast<int>(weights.size()) - 1;
}

}  // namespace kv::racegen
