/*
 * Converts between dates and day numbers with integer arithmetic alone, and builds the text forms
 * on top of that. Both formatters go through civilDate, while parseDateKey uses the two
 * conversions against each other to reject impossible dates.
 */
#include "tools/kvracegen/civil_date.h"

#include <cstdio>

namespace kv::racegen {

// Proleptic Gregorian conversions after H. Hinnant's days_from_civil.
int dayNumber(const CivilDate& d) {
  // The computation's year starts in March, which puts the leap day last; January and February
  // count to the year before.
  const int y = d.year - (d.month <= 2 ? 1 : 0);
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int mp = d.month > 2 ? d.month - 3 : d.month + 9;
  const int doy = (153 * mp + 2) / 5 + d.day - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CivilDate civilDate(int z) {
  z += 719468;
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  CivilDate d;
  d.day = doy - (153 * mp + 2) / 5 + 1;
  d.month = mp < 10 ? mp + 3 : mp - 9;
  d.year = yoe + era * 400 + (d.month <= 2 ? 1 : 0);
  return d;
}

// Adding 11 keeps the result from going negative: day -1 gives 10 % 7 = 3, a Wednesday.
int weekday(int z) { return ((z % 7) + 11) % 7; }  // 1970-01-01 was a Thursday

std::string dateKey(int z) {
  const CivilDate d = civilDate(z);
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", d.year, d.month, d.day);
  return buffer;
}

std::string dateTimeText(int z, int minutes) {
  const CivilDate d = civilDate(z);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d/%02d/%02d %02d:%02d:00", d.year, d.month, d.day, minutes / 60,
                minutes % 60);
  return buffer;
}

bool parseDateKey(const std::string& text, int& out) {
  if (text.size() != 8) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  CivilDate d{std::stoi(text.substr(0, 4)), std::stoi(text.substr(4, 2)), std::stoi(text.substr(6, 2))};
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31) return false;
  out = dayNumber(d);
  // 20230230 comes back as 2 March, so the days differ and it is refused; out has been overwritten
  // by then.
  return civilDate(out).day == d.day;
}

}  // namespace kv::racegen
