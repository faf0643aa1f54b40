#include "common/grid/cell_number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace kv {
namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
constexpr int kSignificantDigits = 15;
constexpr int kMaxFastPlaces = 15;

// |value| * 10^places rounded half away from zero, when plain double
// arithmetic is sure to agree with rounding the 15-digit decimal form: the
// decimal form differs from the double by at most 5e-15 relative, so a
// fraction further than 1e-14 * |scaled| from one half decides the same way.
std::optional<std::int64_t> scaledMagnitudeFast(double value, int places) {
  const double magnitude = std::fabs(value);
  if (places < 0 || places > kMaxFastPlaces) return std::nullopt;
  const double scaled = magnitude * kPowersOfTen[places];
  if (!(scaled < 1e15)) return std::nullopt;
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (fraction == 0) return static_cast<std::int64_t>(whole);
  if (std::fabs(fraction - 0.5) <= 1e-14 * std::fmax(scaled, 1.0)) return std::nullopt;
  return static_cast<std::int64_t>(fraction > 0.5 ? whole + 1 : whole);
}

// Digits of a non-negative integer with a decimal point before the last
// `places` of them ("1234", 2 -> "12.34"; "5", 2 -> "0.05").
std::string insertPoint(std::string digits, int places) {
  if (places == 0) return digits;
  if (static_cast<int>(digits.size()) <= places) digits.insert(0, places + 1 - digits.size(), '0');
  digits.insert(digits.size() - places, 1, '.');
  return digits;
}

// The slow, exact path: round the 15 significant digits as decimal text.
std::string fixedMagnitudeSlow(double magnitude, int places) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.*e", kSignificantDigits - 1, magnitude);
  // buffer: d.dddddddddddddde±XX
  std::string digits;
  digits.reserve(kSignificantDigits);
  const char* p = buffer;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits.push_back(*p);
  const int exponent = std::atoi(p + 1);

  // Keep the digits down to the last decimal place; what remains, read as an
  // integer, is the magnitude times 10^places.
  const int keep = exponent + 1 + places;
  if (keep < 0) return insertPoint("0", places);
  if (keep < static_cast<int>(digits.size())) {
    const bool roundUp = digits[keep] >= '5';
    digits.resize(keep);
    if (roundUp) {
      int i = keep - 1;
      for (; i >= 0 && digits[i] == '9'; --i) digits[i] = '0';
      if (i >= 0)
        ++digits[i];
      else
        digits.insert(0, 1, '1');
    }
  } else {
    digits.append(keep - digits.size(), '0');
  }
  // Only a zero magnitude leaves leading zeros here ("000").
  const std::size_t firstNonZero = digits.find_first_not_of('0');
  digits.erase(0, firstNonZero == std::string::npos ? digits.size() : firstNonZero);
  return insertPoint(digits.empty() ? "0" : digits, places);
}

bool isZeroText(const std::string& text) { return text.find_first_not_of("0.") == std::string::npos; }

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string formatFixedPlaces(double value, int places) {
  if (!std::isfinite(value)) return formatGeneralNumber(value);
  std::string text;
  if (const auto scaled = scaledMagnitudeFast(value, places)) {
    text = insertPoint(std::to_string(*scaled), places);
  } else {
    text = fixedMagnitudeSlow(std::fabs(value), places);
  }
  if (std::signbit(value) && !isZeroText(text)) text.insert(0, 1, '-');
  return text;
}

double roundHalfAwayFromZero(double value, int places) {
  if (!std::isfinite(value)) return value;
  double magnitude;
  if (const auto scaled = scaledMagnitudeFast(value, places)) {
    magnitude = static_cast<double>(*scaled) / kPowersOfTen[places];
  } else {
    magnitude = std::strtod(fixedMagnitudeSlow(std::fabs(value), places).c_str(), nullptr);
  }
  if (magnitude == 0) return 0.0;
  return std::signbit(value) ? -magnitude : magnitude;
}

std::string formatGeneralNumber(double value) {
  if (value == 0) return "0";
  if (std::fabs(value) < 1e15 && value == std::trunc(value)) return std::to_string(static_cast<std::int64_t>(value));
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.*g", kSignificantDigits, value);
  std::string text = buffer;
  const std::size_t e = text.find('e');
  if (e != std::string::npos) text[e] = 'E';
  return text;
}

std::optional<double> parseCellNumber(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  text = text.substr(begin, end - begin);

  // Check the whole shape first: from_chars alone would take "inf", "nan"
  // and hexadecimal forms, and stop early at anything else.
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  const std::size_t numberBegin = i;
  std::size_t digits = 0;
  for (; i < text.size() && isDigit(text[i]); ++i) ++digits;
  if (i < text.size() && text[i] == '.')
    for (++i; i < text.size() && isDigit(text[i]); ++i) ++digits;
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;

  double value = 0;
  const char* first = text.data() + numberBegin;
  const auto result = std::from_chars(first, text.data() + text.size(), value);
  if (result.ec != std::errc() || !std::isfinite(value)) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace kv
