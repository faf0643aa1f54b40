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

// Names of tables and columns that come from the store, the catalog or the
// user. A plain name stands as it is: only letters, digits and "_" (every
// character above ASCII counts as a letter, as SQLite counts it), not
// starting with a digit, and not a keyword of SQLite or the dialect's
// True / False.
bool hasPlainNameCharacters(std::string_view name);  // the first two rules
bool isPlainSqlName(std::string_view name);          // all three

// The name as it stands in a statement: itself when plain, else in
// brackets, so a blank, quote, "-", ";" or keyword in it is part of the
// name. Throws KvError 5 for an empty name and for one holding "]", which no
// bracket can hold (the engine refuses such names too).
std::string sqlName(std::string_view name);

}  // namespace kv
