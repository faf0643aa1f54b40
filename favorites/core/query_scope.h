#pragma once
// What one run of the today's-favorites generator covers: today's card or
// one past race day, optionally one race, and the viewer's filters.

#include <string>

namespace kv::favorites {

enum class DateMode { Today, PastDate };

struct QueryScope {
  // One race key (8 characters) or empty for every race. Deletion and query
  // agree in both date modes: only rows of this race are deleted, and every
  // query is limited to this race (in past-date mode to this race on the
  // chosen date).
  std::string raceKey;
  DateMode dateMode = DateMode::Today;
  // The chosen day as "yyyy/mm/dd", past-date mode only.
  std::string chosenDate;
  // The viewer's card filters (empty: none). The date filter limits the
  // query in today mode only; past-date mode takes chosenDate instead.
  std::string date;    // yyyymmdd
  std::string course;  // two-digit course code
  std::string race;    // two-digit race number

  bool isPastDate() const { return dateMode == DateMode::PastDate; }
};

// The chosen "yyyy/mm/dd" as eight digits: characters 1-4, 6-7 and 9-10
// (whatever stands there; a shorter text gives what it has).
std::string eightDigitDate(const std::string& chosenDate);

}  // namespace kv::favorites
