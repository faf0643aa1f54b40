#pragma once
// Order probabilities from win probabilities (the Harville model): the chance
// that a set of runners fills the first places in any order, used for the
// betting pools' shares and for the expected rates of the service's figures.

#include <vector>

namespace kv::racegen {

class Harville {
 public:
  // p: win probabilities of the starters, summing to 1.
  explicit Harville(const std::vector<double>& p) : p_(p) {}

  // a first, b second.
  double ordered2(int a, int b) const;
  // a and b first and second, in either order.
  double set2(int a, int b) const;
  // a, b and c the first three, in any order.
  double set3(int a, int b, int c) const;
  // a and b both among the first three.
  double pairInTop3(int a, int b) const;
  // For every runner, the chance to finish within the first `places` (1-3).
  std::vector<double> topProbabilities(int places) const;

 private:
  double ordered3(int a, int b, int c) const;
  std::vector<double> p_;
};

}  // namespace kv::racegen
