/*
 * Converts field values to text and to numbers, choosing by the alternative the variant holds.
 * Doubles share numberText, so they read the same wherever they are formatted. Null becomes an
 * empty text, but no number at all.
 */
#include "common/db/value.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kv::db {

std::string numberText(double d) {
  if (d == 0) return "0";  // also turns -0 into "0"
  char buf[40];
  // Fifteen digits hide binary residue: 0.1 + 0.2 gives "0.3". From 1e15 on, %g switches to an
  // exponent.
  std::snprintf(buf, sizeof buf, "%.15g", d);
  std::string s = buf;
  if (auto e = s.find('e'); e != std::string::npos) s[e] = 'E';
  return s;
}

std::string toText(const Value& v) {
  if (const auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (const auto* d = std::get_if<double>(&v)) return numberText(*d);
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  return {};
}

std::optional<double> toNumber(const Value& v) {
  // Beyond 2^53 in magnitude, a whole number may be rounded here.
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (const auto* d = std::get_if<double>(&v)) return *d;
  const auto* s = std::get_if<std::string>(&v);
  if (!s) return std::nullopt;

  // Blanks around the number are allowed, anything else is not; hexadecimal,
  // "inf" and "nan" are not numbers to the engine.
  const size_t first = s->find_first_not_of(" \t");
  if (first == std::string::npos) return std::nullopt;
  const size_t last = s->find_last_not_of(" \t");
  const std::string body = s->substr(first, last - first + 1);
  // strtod alone would accept "0x1F"; the "x" stops it here.
  for (char c : body)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E'))
      return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const double d = std::strtod(body.c_str(), &end);
  // "1-2" passes the character test, but strtod stops after "1". "1e999" sets ERANGE.
  if (end != body.c_str() + body.size() || errno == ERANGE) return std::nullopt;
  return d;
}

std::string dateTimeText(std::time_t t) {
  std::tm tm{};
  // localtime_r fills the local tm, so concurrent calls share no result buffer.
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y/%m/%d %H:%M:%S", &tm);
  return buf;
}

}  // namespace kv::db
