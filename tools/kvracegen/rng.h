#pragma once
// The generator's only source of randomness. The engine is std::mt19937_64,
// whose sequence the standard fixes; the distributions are our own so a seed
// gives the same data with any standard library.

#include <cstdint>
#include <random>
#include <vector>

namespace kv::racegen {

class Rng {
 public:
  explicit Rng(std::uint64_t seed) : engine_(seed) {}

  // A new independent stream, for a part of the simulation whose draws
  // should not shift when another part changes how much it draws.
  Rng split() { return Rng(engine_() ^ 0x9E3779B97F4A7C15ULL); }

  std::uint64_t bits() { return engine_(); }
  // Uniform in [0, 1).
  double uniform() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
  // Uniform integer in [0, n); n must be positive.
  int below(int n) { return static_cast<int>(uniform() * n); }
  // Uniform integer in [lo, hi], both ends included.
  int between(int lo, int hi) { return lo + below(hi - lo + 1); }
  bool chance(double p) { return uniform() < p; }
  // Standard normal (Marsaglia's polar method).
  double normal();
  double normal(double mean, double sd) { return mean + sd * normal(); }
  // Standard Gumbel: the noise that makes a softmax the winning chance.
  double gumbel();
  // Exponential with the given mean.
  double exponential(double mean);
  // Index drawn with the given (non-negative, not all zero) weights.
  int weighted(const std::vector<double>& weights);

 private:
  std::mt19937_64 engine_;
  bool hasSpare_ = false;
  double spare_ = 0.0;
};

}  // namespace kv::racegen
