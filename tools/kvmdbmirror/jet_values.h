#pragma once
// Numbers and dates as the Jet engines store them, turned into the values
// the mirror keeps.

#include <cstdint>
#include <optional>
#include <string>

namespace kv::mdbmirror {

// A date-time is a double: whole days since 1899-12-30, and the time of day
// as the fraction. Before that day the whole part counts back while the
// fraction still runs forward (-1.25 is 1899-12-29 06:00). The text is
// "yyyy/mm/dd hh:nn:ss", rounded to the second, so that text order is time
// order; a time-only value reads "1899/12/30 hh:nn:ss". Nothing for a value
// that is not a finite date of years 1 to 9999.
std::optional<std::string> jetDateText(double stored);

// A SINGLE as the double a reader expects: the shortest decimal that gives
// back the same float (3.4f is 3.4, not 3.4000000953674316).
double singleAsDouble(float stored);

// CURRENCY is a 64-bit count of ten-thousandths.
double currencyAsDouble(std::int64_t stored);

}  // namespace kv::mdbmirror
