#include "common/text/number_text.h"

#include <cmath>
#include <limits>
#include <optional>

#include "common/errors.h"

namespace kv {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of [sign] digits [. digits], or nothing when the text has any
// other shape. Returned as a double: whole numbers up to 2^53 are exact, far
// beyond the 32-bit range the callers accept.
std::optional<double> parseDecimal(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  text = text.substr(begin, end - begin);

  bool negative = false;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  double whole = 0;
  std::size_t digits = 0;
  for (; i < text.size() && isDigit(text[i]); ++i, ++digits) whole = whole * 10 + (text[i] - '0');
  double fraction = 0;
  if (i < text.size() && text[i] == '.') {
    double scale = 0.1;
    for (++i; i < text.size() && isDigit(text[i]); ++i, ++digits, scale /= 10) fraction += (text[i] - '0') * scale;
  }
  if (digits == 0 || i != text.size()) return std::nullopt;
  const double value = std::nearbyint(whole + fraction);  // default rounding: halves to even
  return negative ? -value : value;
}

template <typename Int>
Int toInt(std::string_view text) {
  const std::optional<double> value = parseDecimal(text);
  if (!value) throw KvError(err::kTypeMismatch, "型が一致しません。");
  if (*value < std::numeric_limits<Int>::min() || *value > std::numeric_limits<Int>::max())
    throw KvError(err::kOverflow, "オーバーフローしました。");
  return static_cast<Int>(*value);
}

}  // namespace

std::int16_t toInt16(std::string_view text) { return toInt<std::int16_t>(text); }

std::int32_t toInt32(std::string_view text) { return toInt<std::int32_t>(text); }

}  // namespace kv
