#pragma once
// Race days: every Saturday and Sunday of the simulated seasons, grouped in
// meetings of four weekends. Each meeting runs two or three courses, as the
// racing calendar rotates them through the year.

#include <string>
#include <vector>

namespace kv::racegen {

struct CourseDay {
  std::string courseCode;
  int meeting = 1;      // 開催回 of the course in the year
  int meetingDay = 1;   // 開催日目 within the meeting
};

struct RaceDay {
  int day = 0;          // day number
  int year = 0;
  int block = 0;        // meeting block of the year, 0-12
  bool sunday = false;
  bool today = false;   // today's card
  std::vector<CourseDay> courses;
};

// The race days from 1 January of the first season to `today`, which is
// always the last day (today's card) even when it is not a weekend.
std::vector<RaceDay> buildCalendar(int firstYear, int today);

}  // namespace kv::racegen
