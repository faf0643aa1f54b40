#include "analyzer/core/engine/lower_bound.h"

#include <cmath>

namespace kv::analyzer {

float funSaiteiRitu(long n, long k) {
  // z of the two-sided 99 % interval.
  constexpr double z = 2.5758345127105713;
  const double nn = static_cast<double>(n);
  const float p = static_cast<float>(static_cast<double>(k) / nn);  // the proportion is kept at single precision
  const double z2 = z * z;
  const double centre = p + z2 / (2 * nn);
  const double spread = z * std::sqrt(p * (1.0 - p) / nn + z2 / (4 * nn * nn));
  return static_cast<float>((centre - spread) * nn / (nn + z2) * 100.0);
}

}  // namespace kv::analyzer
