#pragma once
// Calendar dates as day numbers (days since 1970-01-01), with the texts the
// race tables store: "yyyymmdd" keys and "yyyy/mm/dd hh:nn:ss" date-times.

#include <string>

namespace kv::racegen {

struct CivilDate {
  int year = 1970;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
};

int dayNumber(const CivilDate& date);
CivilDate civilDate(int dayNumber);
// 0 = Sunday … 6 = Saturday.
int weekday(int dayNumber);

// "20241222"
std::string dateKey(int dayNumber);
// "2024/12/22 15:40:00"
std::string dateTimeText(int dayNumber, int minutesAfterMidnight);
// Reads "yyyymmdd"; false when the text is not such a date.
bool parseDateKey(const std::string& text, int& dayNumberOut);

}  // namespace kv::racegen
