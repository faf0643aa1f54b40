/*
 * Converts loosely written text to a double and reports no errors. Text with a radix prefix goes
 * to radixValue; other text is copied into a compact form, blanks removed and exponent marks
 * unified, that strtod can parse.
 */
#include "analyzer/core/files/numeric_value.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace kv::analyzer {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// "&H…" (hexadecimal) and "&O…" (octal) prefixes read as whole numbers.
double radixValue(std::string_view digits, int radix) {
  // Summing in a double keeps long digit strings from wrapping as an integer would. "1F" in base
  // 16 gives 1, then 1 * 16 + 15 = 31.
  double value = 0;
  for (char c : digits) {
    if (isBlank(c)) continue;
    int d;
    if (c >= '0' && c <= '9')
      d = c - '0';
    else if (c >= 'a' && c <= 'f')
      d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      d = c - 'A' + 10;
    else
      break;
    // Octal "18" stops at the 8 and yields 1.
    if (d >= radix) break;
    value = value * radix + d;
  }
  return value;
}

}  // namespace

double numericValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && isBlank(text[i])) ++i;
  if (i + 1 < text.size() && text[i] == '&') {
    const char r = text[i + 1];
    if (r == 'H' || r == 'h') return radixValue(text.substr(i + 2), 16);
    if (r == 'O' || r == 'o') return radixValue(text.substr(i + 2), 8);
  }

  // Gather the characters of the number, blanks dropped, then let strtod
  // read the longest valid prefix of that.
  std::string compact;
  bool digits = false, point = false, exponent = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (isBlank(c)) continue;
    // A sign is taken at the start or right after the exponent mark: "1E-3" keeps its minus, while
    // "1-3" ends there and gives 1.
    if ((c == '+' || c == '-') && (compact.empty() || compact.back() == 'E')) {
      compact.push_back(c);
    } else if (c >= '0' && c <= '9') {
      compact.push_back(c);
      digits = true;
    } else if (c == '.' && !point && !exponent) {
      compact.push_back(c);
      point = true;
    } else if ((c == 'E' || c == 'e' || c == 'D' || c == 'd') && digits && !exponent) {
      // strtod knows no D exponent, so "1D2" is passed on as "1E2" and gives 100.
      compact.push_back('E');
      exponent = true;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  char* end = nullptr;
  const double value = std::strtod(compact.c_str(), &end);
  // "1E999" overflows to infinity in strtod and comes back as 0.
  return std::isfinite(value) ? value : 0;
}

std::string leadingBlankNumber(long value) {
  return value >= 0 ? " " + std::to_string(value) : std::to_string(value);
}

}  // namespace kv::analyzer
