/*
 * Checks a range text by splitting it at commas, taking the first field as the kind and applying
 * that kind's rules to the rest. Number fields must be numeric from end to end. The result is a
 * bool; a refusal also puts its reason in the caller's error string, which stays untouched on
 * success.
 */
#pragma once
// A small reader of aggregation-range texts, for checking the catalog's
// Range= values: "0", "1", "2,width", "3,b1,…,bn" (ascending, at most 50),
// "9,count" and "4,width,lookup statement with @DATA".

#include <string>
#include <vector>

namespace kv::racegen::test {

// The fields of a comma list (CR and LF also end a field).
inline std::vector<std::string> splitCommas(const std::string& text) {
  std::vector<std::string> fields;
  // Empty text has no fields at all, whereas "2," has two, the second empty.
  if (text.empty()) return fields;
  std::string field;
  for (char c : text) {
    if (c == ',' || c == '\r' || c == '\n') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(field);
  return fields;
}

// value may be changed even when the result is false: "12px" stores 12 and then fails the length
// test.
inline bool readNumber(const std::string& text, double& value) {
  try {
    std::size_t used = 0;
    value = std::stod(text, &used);
    // stod stops quietly at the first character it cannot use, so the consumed length must equal
    // the whole text.
    return used == text.size();
  } catch (...) {
    return false;
  }
}

inline bool parseRangeText(const std::string& text, std::string& error) {
  const auto f = splitCommas(text);
  if (f.empty()) return error = "empty range", false;
  const std::string& kind = f[0];
  double value = 0.0;
  if (kind == "0" || kind == "1") {
    if (f.size() != 1) return error = "kind " + kind + " takes no values", false;
    return true;
  }
  if (kind == "2") {
    if (f.size() != 2 || !readNumber(f[1], value)) return error = "kind 2 needs one width", false;
    if (value <= 0) return error = "width " + f[1] + " is not above zero", false;
    return true;
  }
  if (kind == "3") {
    // The kind itself is a field, so 50 bounds make 51 fields.
    if (f.size() < 2 || f.size() > 51) return error = "kind 3 needs 1 to 50 bounds", false;
    double previous = 0.0;
    for (std::size_t i = 1; i < f.size(); ++i) {
      if (!readNumber(f[i], value)) return error = "bound " + f[i] + " is not a number", false;
      // The first bound has nothing to be compared with and may be negative; equal neighbours
      // fail, so "3,10,20,20" stops at the second 20.
      if (i > 1 && value <= previous) return error = "bounds not ascending at " + f[i], false;
      previous = value;
    }
    return true;
  }
  if (kind == "9") {
    if (f.size() != 2 || !readNumber(f[1], value)) return error = "kind 9 needs one count", false;
    if (value <= 0) return error = "count " + f[1] + " is not above zero", false;
    return true;
  }
  if (kind == "4") {
    if (f.size() != 3 || !readNumber(f[1], value) || value <= 0 || f[2].find("@DATA") == std::string::npos)
      return error = "kind 4 needs a width and a statement with @DATA", false;
    return true;
  }
  return error = "unknown range kind " + kind, false;
}

}  // namespace kv::racegen::test
