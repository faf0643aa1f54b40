#pragma once
// A field value as the database layer hands it out: Null, a whole number,
// a floating-point number or a text (UTF-8).

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <variant>

namespace kv::db {

struct Null {
  bool operator==(const Null&) const = default;
};

using Value = std::variant<Null, std::int64_t, double, std::string>;

inline bool isNull(const Value& v) { return std::holds_alternative<Null>(v); }

// Text of a value as the original engine's string conversion gives it:
// Null -> "", whole numbers without decimals, doubles in shortest form
// ("3.4", "100"), texts unchanged.
std::string toText(const Value& v);

// Number of a value: Null -> nothing, a text that is not a number -> nothing.
std::optional<double> toNumber(const Value& v);

// A double in the engine's text form: up to 15 significant digits, no
// trailing zeros, exponent as "1E+15" (toText of a double).
std::string numberText(double d);

// A point in time as date-time columns hold it: local time,
// "yyyy/mm/dd hh:nn:ss" (sorts and compares as text).
std::string dateTimeText(std::time_t t);

// The flag values stored in BIT columns: true is -1, as the original engine
// stored it, so a flag written by one statement is found by another.
inline constexpr std::int64_t kTrue = -1;
inline constexpr std::int64_t kFalse = 0;

}  // namespace kv::db
