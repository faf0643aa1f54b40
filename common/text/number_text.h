#pragma once
// Numbers written as text in the suite's settings and catalog files. A value
// is read the way the files' authors expect from Windows tools: blanks around
// it are ignored, a sign and a decimal fraction are allowed, and a fraction is
// rounded to the nearest whole number, halves to the even one (2.5 -> 2,
// 3.5 -> 4). Anything else is not a number.

#include <cstdint>
#include <string_view>

#include "common/errors.h"

namespace kv {

// The value as a 16-bit integer. Throws KvError 13 (型が一致しません) when the
// text is not a number and KvError 6 (オーバーフローしました) when it does not fit.
std::int16_t toInt16(std::string_view text);

// The same for a 32-bit integer.
std::int32_t toInt32(std::string_view text);

}  // namespace kv
