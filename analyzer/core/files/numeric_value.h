#pragma once
// Numbers read from the fields of condition texts the way the files'
// original writer read them back: leniently. Blanks are skipped anywhere, a
// sign, digits, a decimal fraction and an exponent are read as far as they
// go ("12abc" is 12, " 1 2" is 12, "&H1F" is 31), and a text with no number
// at its start is 0. Used where a field's "numeric value" is wanted; where a
// field must be a number to count as one, parseCellNumber decides.

#include <string>
#include <string_view>

namespace kv::analyzer {

double numericValue(std::string_view text);

// The leading-blank form of a whole number: " 0", " 12", "-3".
std::string leadingBlankNumber(long value);

}  // namespace kv::analyzer
