#pragma once
// Values placed inside SQL text literals. Names and values the user typed go
// between single quotes with every apostrophe doubled, so an apostrophe in a
// horse name or a favorite name is data and can never end the literal.

#include <string>
#include <string_view>

namespace kv {

// The text with every "'" doubled (no quotes added).
std::string sqlEscaped(std::string_view text);

// "'" + sqlEscaped(text) + "'".
std::string sqlQuoted(std::string_view text);

}  // namespace kv
