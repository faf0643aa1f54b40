/*
 * Cuts a statement into tokens in one left-to-right pass. The first character picks the kind, and
 * each branch moves the index past at least one character, so the loop ends and no byte is
 * dropped. Tokens are views into the caller's text, which must outlive them; unquoteText returns a
 * copy that no longer depends on it.
 */
#include "common/db/sql_tokens.h"

#include <cctype>
#include <string>

namespace kv::db {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

bool isWordChar(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 0x80 || std::isalnum(u) || c == '_';
}

// End of a quoted run starting at `open` (the quote itself), a doubled quote
// standing for one.
size_t quotedEnd(std::string_view sql, size_t open, char quote) {
  size_t i = open + 1;
  while (i < sql.size()) {
    if (sql[i] == quote) {
      // In 'a''b' the pair at indexes 2 and 3 is stepped over whole, so the run ends after the
      // quote at 5 and not at 2.
      if (i + 1 < sql.size() && sql[i + 1] == quote) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return sql.size();
}

}  // namespace

bool SqlToken::isWord(std::string_view upperWord) const {
  if (kind != SqlTokenKind::Word || text.size() != upperWord.size()) return false;
  // Only the token's side is raised to capitals, so upperWord must already be in capitals to
  // match.
  for (size_t i = 0; i < text.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != upperWord[i]) return false;
  return true;
}

std::vector<SqlToken> tokenizeSql(std::string_view sql) {
  std::vector<SqlToken> tokens;
  size_t i = 0;
  while (i < sql.size()) {
    const size_t start = i;
    const char c = sql[i];
    SqlTokenKind kind;
    if (isBlank(c)) {
      kind = SqlTokenKind::Space;
      while (i < sql.size() && isBlank(sql[i])) ++i;
    } else if (isWordChar(c)) {
      kind = SqlTokenKind::Word;
      while (i < sql.size() && isWordChar(sql[i])) ++i;
      // Takes one "$" directly after a word: "Mid$(" gives "Mid$" and "(", while a "$" elsewhere
      // becomes a Symbol.
      if (i < sql.size() && sql[i] == '$') ++i;
    } else if (c == '\'') {
      kind = SqlTokenKind::Text;
      i = quotedEnd(sql, i, '\'');
    } else if (c == '"') {
      kind = SqlTokenKind::QuotedText;
      i = quotedEnd(sql, i, '"');
    } else if (c == '[') {
      kind = SqlTokenKind::BracketName;
      const size_t close = sql.find(']', i);
      i = close == std::string_view::npos ? sql.size() : close + 1;
    } else {
      kind = SqlTokenKind::Symbol;
      ++i;
    }
    tokens.push_back({kind, sql.substr(start, i - start)});
  }
  return tokens;
}

std::string unquoteText(const SqlToken& token) {
  std::string_view t = token.text;
  if (t.empty()) return {};
  const char quote = t.front();
  t.remove_prefix(1);
  // An unterminated token may have no closing quote to drop.
  if (!t.empty() && t.back() == quote) t.remove_suffix(1);
  std::string out;
  out.reserve(t.size());
  for (size_t i = 0; i < t.size(); ++i) {
    out.push_back(t[i]);
    // Skips the second quote of a pair after the first was copied.
    if (t[i] == quote && i + 1 < t.size() && t[i + 1] == quote) ++i;
  }
  return out;
}

}  // namespace kv::db
