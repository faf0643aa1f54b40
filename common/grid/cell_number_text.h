#pragma once
// Numbers as grid cells show them, and texts read back as numbers.
//
// A double is first taken as the decimal number it stands for: its 15
// significant digits, the way the platform writes a double (so 1.005, held as
// 1.00499999999999989…, is the decimal 1.005, and 100 * 3 / 40 is 7.5). Then:
// - fixed places round that decimal half away from zero (0.125 -> "0.13",
//   -0.125 -> "-0.13", 1.005 -> "1.01", 0.5 at 0 places -> "1");
//   a result of zero never carries a minus sign (-0.04 at 1 place -> "0.0");
// - the general form writes up to 15 significant digits without trailing
//   zeros ("0.5", "12", "0.333333333333333"), and an exponent "1E+15",
//   "1E-05" outside 0.0001 <= |v| < 1e15.

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// The value shown with exactly `places` decimals (0 places: no point).
std::string formatFixedPlaces(double value, int places);

// The number formatFixedPlaces shows, as a double.
double roundHalfAwayFromZero(double value, int places);

// The general form above.
std::string formatGeneralNumber(double value);

// The number a text stands for: blanks around it, a sign, digits with an
// optional decimal fraction and an optional exponent ("12", "-0.5", ".5",
// "1E+15"). Nothing for any other text, "inf" and "nan" included.
std::optional<double> parseCellNumber(std::string_view text);

}  // namespace kv
