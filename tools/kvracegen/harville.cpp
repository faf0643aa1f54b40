#include "tools/kvracegen/harville.h"

#include <algorithm>

namespace kv::racegen {

namespace {
// Guards the divisions when a runner holds (nearly) the whole pool.
double rest(double x) { return std::max(x, 1e-12); }
}  // namespace

double Harville::ordered2(int a, int b) const { return p_[a] * p_[b] / rest(1.0 - p_[a]); }

double Harville::set2(int a, int b) const { return ordered2(a, b) + ordered2(b, a); }

double Harville::ordered3(int a, int b, int c) const {
  return p_[a] * p_[b] / rest(1.0 - p_[a]) * p_[c] / rest(1.0 - p_[a] - p_[b]);
}

double Harville::set3(int a, int b, int c) const {
  return ordered3(a, b, c) + ordered3(a, c, b) + ordered3(b, a, c) + ordered3(b, c, a) + ordered3(c, a, b) +
         ordered3(c, b, a);
}

double Harville::pairInTop3(int a, int b) const {
  double sum = 0.0;
  for (int c = 0; c < static_cast<int>(p_.size()); ++c)
    if (c != a && c != b) sum += set3(a, b, c);
  return sum;
}

std::vector<double> Harville::topProbabilities(int places) const {
  const int n = static_cast<int>(p_.size());
  std::vector<double> top(p_);
  if (places >= 2) {
    // Second: some j wins, then i wins the rest.
    double sumRatio = 0.0;
    for (int j = 0; j < n; ++j) sumRatio += p_[j] / rest(1.0 - p_[j]);
    for (int i = 0; i < n; ++i) top[i] += p_[i] * (sumRatio - p_[i] / rest(1.0 - p_[i]));
  }
  if (places >= 3) {
    // Third: an ordered pair (j, k) without i, then i. w(j,k) / (1 - pj - pk)
    // summed over all pairs, minus the pairs that contain i.
    std::vector<double> withRunner(n, 0.0);
    double total = 0.0;
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < n; ++k) {
        if (j == k) continue;
        const double term = ordered2(j, k) / rest(1.0 - p_[j] - p_[k]);
        total += term;
        withRunner[j] += term;
        withRunner[k] += term;
      }
    for (int i = 0; i < n; ++i) top[i] += p_[i] * (total - withRunner[i]);
  }
  return top;
}

}  // namespace kv::racegen
