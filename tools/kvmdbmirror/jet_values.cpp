/*
 * Decodes dates, floats and currency with no shared state. A date is split into a day number and
 * seconds of the day, the day is moved to the 1970 epoch, and civilFromDays works out the calendar
 * date. The two number conversions stand alone.
 */
#include "tools/kvmdbmirror/jet_values.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kv::mdbmirror {
namespace {

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civilFromDays(std::int64_t z, int& y, int& m, int& d) {
  // Counts from 0000-03-01, so a leap day ends its counted year; January and February get the next
  // year at the end.
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const auto doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t year = static_cast<std::int64_t>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(year + (m <= 2));
}

constexpr std::int64_t kDaysFrom1899To1970 = 25569;
// 0001-01-01 and 9999-12-31 in the engine's day numbers.
constexpr double kFirstDay = -693593;
constexpr double kLastDay = 2958465;

}  // namespace

std::optional<std::string> jetDateText(double stored) {
  // A day of slack on both sides, since -693593.75 is still a time on the first day; the year
  // check below settles the edges.
  if (!std::isfinite(stored) || stored < kFirstDay - 1 || stored > kLastDay + 1) return std::nullopt;
  double whole = std::trunc(stored);
  auto days = static_cast<std::int64_t>(whole);
  auto seconds = static_cast<std::int64_t>(std::llround(std::fabs(stored - whole) * 86400.0));
  if (seconds >= 86400) {  // rounds up into the next day
    seconds -= 86400;
    ++days;
  }
  int y, m, d;
  civilFromDays(days - kDaysFrom1899To1970, y, m, d);
  if (y < 1 || y > 9999) return std::nullopt;
  char text[32];
  std::snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", y, m, d, static_cast<int>(seconds / 3600),
                static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
  return std::string(text);
}

double singleAsDouble(float stored) {
  if (!std::isfinite(stored)) return stored;
  char text[32];
  // With no precision given, to_chars writes the shortest digits that round-trip, but no
  // terminator, hence the spare byte.
  auto result = std::to_chars(text, text + sizeof text - 1, stored);
  *result.ptr = '\0';
  return std::strtod(text, nullptr);
}

double currencyAsDouble(std::int64_t stored) { return static_cast<double>(stored) / 10000.0; }

}  // namespace kv::mdbmirror
