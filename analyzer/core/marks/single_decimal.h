#pragma once
// A single-precision number as the tables keep it: the value its decimal text
// reads as, that is the float rounded to 7 significant digits (12.345678f is
// kept as 12.34568, 0.1f as 0.1, not as 0.100000001490116). Cheap enough for
// fifty values per row over a million rows (no text is formatted).

namespace kv::analyzer::marks {

double singleDecimal(float value);

}  // namespace kv::analyzer::marks
