#pragma once
// The fixed-width fields of the viewer's text outputs. Widths in bytes are
// bytes of the code page 932 form (half-width 1, full-width 2), the unit the
// receiving tools align by.

#include <cstddef>
#include <string>
#include <string_view>

namespace kv::favorites {

// The value written with a number format ("##0.0", "#0.0", "#0", "000.0",
// "00": as many decimals as the format has after its point, halves away from
// zero, and at least as many integer digits as it has "0"s before the
// point), then padded on the left with blanks to width characters; a longer
// text is not cut.
std::string numberField(double value, std::size_t width, std::string_view format);

// The horse name followed by full-width blanks up to 9 characters in all; a
// longer name is written whole.
std::string horseNameField(std::string_view name);

// The text cut to at most bytes bytes without splitting a character, then
// padded with blanks to exactly bytes bytes.
std::string bytesField(std::string_view text, std::size_t bytes);

}  // namespace kv::favorites
