#include "tools/kvracegen/race_calendar.h"

#include <algorithm>
#include <array>
#include <map>

#include "tools/kvracegen/civil_date.h"

namespace kv::racegen {

namespace {

// Courses of each meeting block: the eastern main course, the western main
// course and, most of the year, a local course.
const std::array<std::vector<std::string>, 13> kBlocks = {{
    {"06", "08", "07"},  // January
    {"05", "08", "10"},
    {"06", "09", "07"},
    {"06", "09", "03"},
    {"05", "08", "04"},
    {"05", "09", "02"},
    {"03", "07", "02"},  // summer: local courses only
    {"04", "10", "01"},
    {"06", "09"},
    {"05", "08", "04"},
    {"05", "08", "03"},
    {"06", "09", "07"},
    {"06", "09", "07"},  // December
}};

int firstWeekendDay(int year) {
  // Racing starts on the first Saturday on or after 4 January.
  int d = dayNumber({year, 1, 4});
  while (weekday(d) != 6) ++d;
  return d;
}

}  // namespace

std::vector<RaceDay> buildCalendar(int firstYear, int today) {
  std::vector<RaceDay> days;
  const int todayYear = civilDate(today).year;
  for (int year = firstYear; year <= todayYear; ++year) {
    std::map<std::string, int> meetingsOfCourse;
    const int lastDay = std::min(dayNumber({year, 12, 28}), today);
    int previousBlock = -1;
    for (int saturday = firstWeekendDay(year), weekend = 0; saturday <= lastDay; saturday += 7, ++weekend) {
      const int block = std::min(weekend / 4, 12);
      const auto& codes = kBlocks[block];
      if (block != previousBlock) {
        for (const auto& c : codes) ++meetingsOfCourse[c];
        previousBlock = block;
      }
      const int weekendInBlock = block < 12 ? weekend % 4 : weekend - 48;
      for (int offset = 0; offset < 2; ++offset) {
        const int d = saturday + offset;
        if (d > lastDay) break;
        RaceDay rd;
        rd.day = d;
        rd.year = year;
        rd.block = block;
        rd.sunday = offset == 1;
        rd.today = d == today;
        for (const auto& c : codes) rd.courses.push_back({c, meetingsOfCourse[c], weekendInBlock * 2 + offset + 1});
        days.push_back(rd);
      }
    }
  }
  if (days.empty() || days.back().day != today) {
    // A today that is not a weekend still gets its card, in the courses of
    // the last meeting.
    RaceDay rd = days.empty() ? RaceDay{} : days.back();
    const bool newYear = rd.year != todayYear;
    rd.day = today;
    rd.year = todayYear;
    rd.sunday = weekday(today) == 0;
    rd.today = true;
    for (auto& c : rd.courses) {
      c.meeting = newYear ? 1 : c.meeting;
      c.meetingDay = newYear ? 1 : std::min(c.meetingDay + 1, 12);
    }
    if (rd.courses.empty()) rd.courses = {{"06", 1, 1}, {"09", 1, 1}};
    days.push_back(rd);
  }
  return days;
}

}  // namespace kv::racegen
