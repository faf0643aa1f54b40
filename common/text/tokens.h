#pragma once
// Token readers for the comma lists and "&" lists of the condition texts and
// catalog values, and the file title of a path.
//
// Positions are 1-based character positions (a Japanese character counts as
// one), so a position handed back by one call can be passed to the next.

#include <string>
#include <string_view>

namespace kv {

// The field of text that starts at position, ending at the first ",", CR or
// LF (not included). Sets position just after that delimiter, or to
// length + 1 when the text ends first. When position lies past the end, gives
// empty text and leaves position unchanged. A position below 1 is read as 1.
//   "a,b": "a" (position 3), "b" (position 4), "" (position 4)
std::string GetToken(std::string_view text, int& position);

// As GetToken, but the only delimiter is "&" and blanks (" ") are dropped
// from the field: "前走 & ２走前" gives "前走", then "２走前".
std::string GetAmpToken(std::string_view text, int& position);

// The file name of a path without folder and extension: everything up to the
// last "\" or "/" goes, then everything up to the last ":", then the rest is cut
// before its first ".". "C:\data\a.b.kvb" and "/data/a.b.kvb" give "a".
std::string GetFileTitle(std::string_view path);

}  // namespace kv
