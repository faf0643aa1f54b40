#include "analyzer/core/marks/single_decimal.h"

#include <cmath>

namespace kv::analyzer::marks {
namespace {

// 10^0 … 10^22, each exact in a double.
constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int kDigits = 7;

// The decimal exponent e with 10^e <= x < 10^(e+1), for x > 0.
int decimalExponent(double x) {
  if (x >= 1) {
    for (int e = 0; e < 22; ++e)
      if (x < kPowers[e + 1]) return e;
  } else {
    for (int k = 1; k <= 22; ++k)
      if (x * kPowers[k] >= 1) return -k;
  }
  return static_cast<int>(std::floor(std::log10(x)));
}

}  // namespace

double singleDecimal(float value) {
  const double x = value;
  if (x == 0 || !std::isfinite(x)) return x;
  const double magnitude = std::fabs(x);
  const int scale = kDigits - 1 - decimalExponent(magnitude);  // digits after the point to keep
  if (scale > 22 || scale < -22) return x;
  // An integer of at most 7 digits divided (or multiplied) by an exact power of
  // ten is correctly rounded: the nearest double to the decimal.
  if (scale >= 0) return std::nearbyint(x * kPowers[scale]) / kPowers[scale];
  return std::nearbyint(x / kPowers[-scale]) * kPowers[-scale];
}

}  // namespace kv::analyzer::marks
