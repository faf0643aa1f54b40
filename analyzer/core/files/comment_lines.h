#pragma once
// The comment of a condition text. Every line of the text ends with CR LF, so
// a line break typed into the comment must never reach the text as one: it
// would end the comment there and start a line of its own (in an export
// file, a line "T000,…" would start another favorite).
//
// A comment without line breaks is the one line "K005," + comment, as the
// suite has always written it. A comment with line breaks (CR LF, LF alone
// or CR alone, kept as typed) is written as "K005," + its first line, for
// readers that know only K005, then "K010," + the whole comment with "%"
// written "%25", CR "%0D" and LF "%0A". Older texts never hold K010, so they
// read as before.

#include <string>
#include <string_view>
#include <vector>

namespace kv::analyzer {

inline constexpr const char* kCommentTag = "K005";
inline constexpr const char* kEscapedCommentTag = "K010";

// The lines that carry the comment, without their line ends.
std::vector<std::string> commentLines(std::string_view comment);

// The comment of a K010 line's value (the text after "K010,"); a "%" not
// followed by one of the three codes stays as it is.
std::string unescapedComment(std::string_view value);

}  // namespace kv::analyzer
