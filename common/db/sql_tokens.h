#pragma once
// A small lexer for statements in the original engine's dialect. It only
// tells apart what the dialect translation and the record sets need: blanks,
// words (names, keywords, numbers; every byte above 0x7F counts as a name
// character, as SQLite counts it), quoted texts, [bracketed names] and single
// symbols. Concatenating the texts of all tokens gives the statement back.

#include <string_view>
#include <vector>

namespace kv::db {

enum class SqlTokenKind {
  Space,        // a run of ASCII blanks
  Word,         // name, keyword or number; may end in "$" (Mid$)
  Text,         // '...' with '' inside
  QuotedText,   // "..." with "" inside: a text in the engine's dialect
  BracketName,  // [name]
  Symbol,       // any other single character
};

struct SqlToken {
  SqlTokenKind kind;
  std::string_view text;

  bool isWord(std::string_view upperWord) const;  // case-insensitive for ASCII
  bool isSymbol(char c) const { return kind == SqlTokenKind::Symbol && text.size() == 1 && text[0] == c; }
  bool isName() const { return kind == SqlTokenKind::Word || kind == SqlTokenKind::BracketName; }
};

// The tokens of a statement. An unterminated quote or bracket runs to the end
// of the text (the engine then reports the statement as it stands).
std::vector<SqlToken> tokenizeSql(std::string_view sql);

// The contents of a quoted text token with its doubled quotes undone.
std::string unquoteText(const SqlToken& token);

}  // namespace kv::db
