/*
 * Rewrites statements from the engine's SQL dialect into SQLite's, and helps callers recognise and
 * quote plain table names. The statement is split into tokens, each with its own output text;
 * rules replace or empty single outputs, and joining them in order gives the result. Rules look at
 * neighbouring tokens with spaces left out, so spacing rarely matters to them. A token that no
 * rule touches comes out as it was read.
 */
#include "common/db/dialect.h"

#include <optional>
#include <vector>

#include "common/db/sql_tokens.h"

namespace kv::db {
namespace {

std::string quoteText(std::string_view text) {
  std::string out = "'";
  for (char c : text) {
    out.push_back(c);
    if (c == '\'') out.push_back('\'');
  }
  return out + "'";
}

struct LikePattern {
  std::string pattern;
  bool glob = false;          // the pattern needs GLOB (digits or character lists)
  bool needsEscape = false;   // LIKE pattern with escaped % or _
};

// An engine Like pattern: * any run, ? one character, # one digit, [list] and
// [!list] character lists; [*], [?], [#] and [[] stand for the character itself.
LikePattern translateLikePattern(const std::string& p) {
  // One pattern can use only one operator, so this pass settles LIKE or GLOB before anything is
  // written. A list of one character closes at i + 2 and needs no GLOB: "[#]" stays LIKE, while
  // "[ab]" closes at i + 3 and forces GLOB. Jumping to the bracket's end keeps a "#" inside a list
  // from counting as a digit mark.
  bool needsGlob = false;
  for (size_t i = 0; i < p.size(); ++i) {
    if (p[i] == '#') needsGlob = true;
    if (p[i] == '[') {
      const size_t close = p.find(']', i + 1);
      if (close == std::string::npos) break;
      if (close != i + 2) needsGlob = true;
      i = close;
    }
  }

  LikePattern out;
  out.glob = needsGlob;
  for (size_t i = 0; i < p.size(); ++i) {
    const char c = p[i];
    if (c == '[') {
      const size_t close = p.find(']', i + 1);
      if (close == std::string::npos) {  // a lone "[" is itself
        out.pattern += needsGlob ? "[[]" : "[";
        continue;
      }
      std::string list = p.substr(i + 1, close - i - 1);
      i = close;
      if (list.size() == 1) {  // [*] and friends: the character itself
        const char lit = list[0];
        if (needsGlob) {
          // GLOB has no escape character, so its special characters stay in brackets; others, such
          // as "#", stand bare. "[*]#" becomes "[*][0-9]".
          out.pattern += (lit == '*' || lit == '?' || lit == '[') ? "[" + list + "]" : list;
        } else if (lit == '%' || lit == '_' || lit == '\\') {
          out.pattern += '\\';
          out.pattern += lit;
          out.needsEscape = true;
        } else {
          out.pattern += lit;
        }
        continue;
      }
      // Only GLOB patterns get here, since the first pass chose GLOB for every list that is not
      // one character long. "[!a-c]" becomes "[^a-c]"; "[!]" was already handled above as a
      // literal exclamation mark.
      if (!list.empty() && list[0] == '!') list[0] = '^';
      out.pattern += "[" + list + "]";
      continue;
    }
    if (needsGlob) {
      if (c == '#')
        out.pattern += "[0-9]";
      else
        out.pattern += c;  // * and ? mean the same in GLOB
      continue;
    }
    // LIKE's own special characters are literals in the engine's pattern, so they are escaped:
    // "50%*" becomes "50\%%".
    switch (c) {
      case '*': out.pattern += '%'; break;
      case '?': out.pattern += '_'; break;
      case '%':
      case '_':
      case '\\':
        out.pattern += '\\';
        out.pattern += c;
        out.needsEscape = true;
        break;
      default: out.pattern += c;
    }
  }
  return out;
}

// out_[i] always belongs to tokens_[i], and significant_ holds the indices of the tokens that are
// not spaces. Rules drop text by clearing its string, never by erasing an element, which would
// shift every later index.
class Translator {
 public:
  explicit Translator(std::string_view sql) : tokens_(tokenizeSql(sql)), out_(tokens_.size()) {
    for (size_t i = 0; i < tokens_.size(); ++i) {
      out_[i] = std::string(tokens_[i].text);
      if (tokens_[i].kind != SqlTokenKind::Space) significant_.push_back(i);
    }
  }

  std::string run() {
    if (significant_.empty()) return {};
    const SqlToken& first = tokens_[significant_[0]];
    // This runs before the loop so that the tokens it clears no longer equal their source text and
    // are passed over there.
    if (first.isWord("DELETE")) dropDeleteTarget();
    const bool ddl = first.isWord("CREATE") || first.isWord("ALTER");

    for (size_t s = 0; s < significant_.size(); ++s) {
      const size_t i = significant_[s];
      const SqlToken& t = tokens_[i];
      if (out_[i] != t.text) continue;  // rewritten with the word before it (a Like pattern)
      if (t.kind == SqlTokenKind::QuotedText) {
        out_[i] = quoteText(unquoteText(t));
      } else if (t.kind == SqlTokenKind::Word) {
        translateWord(s, ddl);
      } else if (t.isSymbol('&')) {
        out_[i] = "||";  // the engine joins texts with "&"
      } else if (t.isSymbol('/')) {
        // The engine's "/" always divides as floating point (7/2 is 3.5);
        // SQLite divides whole numbers as integers. "*1.0/" keeps the
        // precedence and associativity of "/".
        out_[i] = "*1.0/";
      }
    }

    std::string sql;
    for (const auto& part : out_) sql += part;
    return sql;
  }

 private:
  // Gives null past the last token, so rules can look ahead without a bounds check of their own.
  const SqlToken* sig(size_t s) const { return s < significant_.size() ? &tokens_[significant_[s]] : nullptr; }

  // DELETE * FROM t and DELETE t.* FROM t name the table twice; SQLite wants
  // only DELETE FROM t.
  void dropDeleteTarget() {
    if (!sig(1) || sig(1)->isWord("FROM")) return;
    // Depth is counted so that a FROM inside parentheses is not taken for the statement's own.
    int depth = 0;
    for (size_t s = 1; s < significant_.size(); ++s) {
      const SqlToken& t = *sig(s);
      if (t.isSymbol('(')) ++depth;
      if (t.isSymbol(')')) --depth;
      if (depth == 0 && t.isWord("FROM")) {
        // "DELETE * FROM t" loses everything between the two keywords, then gets one space back to
        // keep them apart: "DELETE FROM t".
        for (size_t i = significant_[0] + 1; i < significant_[s]; ++i) out_[i].clear();
        out_[significant_[0] + 1] = " ";
        return;
      }
    }
  }

  void translateWord(size_t s, bool ddl) {
    const size_t i = significant_[s];
    const SqlToken& t = tokens_[i];
    const SqlToken* prev = s > 0 ? sig(s - 1) : nullptr;
    const SqlToken* next = sig(s + 1);
    // A word beside a dot is part of a name, so t.True stays a column and does not become -1.
    const bool qualified = (prev && prev->isSymbol('.')) || (next && next->isSymbol('.'));
    // The parenthesis tells the function Left( from the keyword in LEFT JOIN, which must stay as
    // it is.
    const bool call = next && next->isSymbol('(');

    std::string word(t.text);
    if (call && word.size() > 1 && word.back() == '$') word.pop_back();  // Mid$( is Mid(

    // Built from the shortened word, so that Left$( matches LEFT below and becomes kv_left too.
    SqlToken plain{SqlTokenKind::Word, word};
    if (!qualified && !call && plain.isWord("TRUE")) {
      out_[i] = "-1";
    } else if (!qualified && !call && plain.isWord("FALSE")) {
      out_[i] = "0";
    } else if (call && plain.isWord("LEFT")) {
      out_[i] = "kv_left";
    } else if (call && plain.isWord("RIGHT")) {
      out_[i] = "kv_right";
    } else if (plain.isWord("LIKE") && next &&
               (next->kind == SqlTokenKind::Text || next->kind == SqlTokenKind::QuotedText)) {
      // Only a literal pattern can be rewritten here; Like with a parameter or a column after it
      // keeps its text.
      translateLike(s);
    } else if (ddl) {
      translateTypeWord(s);
    } else if (word.size() != t.text.size()) {
      out_[i] = word;
    }
  }

  void translateLike(size_t s) {
    const size_t likeIndex = significant_[s];
    const size_t patternIndex = significant_[s + 1];
    const LikePattern p = translateLikePattern(unquoteText(tokens_[patternIndex]));
    if (p.glob) out_[likeIndex] = "GLOB";
    out_[patternIndex] = quoteText(p.pattern);
    // The clause must follow the pattern directly, so it shares that token's output. It never
    // meets GLOB, because needsEscape is set only for LIKE patterns.
    if (p.needsEscape) out_[patternIndex] += " ESCAPE '\\'";
  }

  // In a column definition: CHAR 255 -> CHAR(255); MEMO -> LONGTEXT.
  void translateTypeWord(size_t s) {
    const size_t i = significant_[s];
    const SqlToken& t = tokens_[i];
    const SqlToken* next = sig(s + 1);
    const bool textType = t.isWord("CHAR") || t.isWord("TEXT") || t.isWord("VARCHAR");
    // The last test requires exactly one token between type and length, the one cleared below.
    // "CHAR(255)" has a symbol next and is left alone.
    if (textType && next && next->kind == SqlTokenKind::Word && isDigits(next->text) && i + 2 == significant_[s + 1]) {
      out_[i] = std::string(t.text) + "(" + std::string(next->text) + ")";
      out_[i + 1].clear();
      out_[significant_[s + 1]].clear();
      return;
    }
    if (t.isWord("MEMO") && isTypePosition(s)) out_[i] = "LONGTEXT";
  }

  // The word at s follows a column name that starts a column definition.
  bool isTypePosition(size_t s) const {
    // In "(id LONG, note MEMO)" the word before MEMO is the name note and the one before that a
    // comma, so MEMO is a type. In "(MEMO LONG)" it follows the parenthesis directly and stays a
    // column name.
    if (s < 2) return false;
    const SqlToken& name = *sig(s - 1);
    const SqlToken& before = *sig(s - 2);
    return name.isName() &&
           (before.isSymbol('(') || before.isSymbol(',') || before.isWord("COLUMN") || before.isWord("ADD"));
  }

  static bool isDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
      if (c < '0' || c > '9') return false;
    return true;
  }

  std::vector<SqlToken> tokens_;
  std::vector<std::string> out_;
  std::vector<size_t> significant_;
};

}  // namespace

std::string translateSql(std::string_view sql) { return Translator(sql).run(); }

std::string bareTableName(std::string_view sqlOrTable) {
  // An empty result means that the text is not a single name: "SELECT * FROM t" has several
  // tokens, while "[My Table]" gives My Table. openSnapshot() relies on this to tell a query from
  // a table.
  std::vector<SqlToken> tokens = tokenizeSql(sqlOrTable);
  const SqlToken* only = nullptr;
  for (const auto& t : tokens) {
    if (t.kind == SqlTokenKind::Space) continue;
    if (only) return {};
    only = &t;
  }
  if (!only) return {};
  if (only->kind == SqlTokenKind::BracketName) {
    std::string_view name = only->text.substr(1);
    if (!name.empty() && name.back() == ']') name.remove_suffix(1);
    return std::string(name);
  }
  if (only->kind != SqlTokenKind::Word) return {};
  return std::string(only->text);
}

// An inner double quote is doubled so that it cannot end the identifier early: a"b becomes "a""b".
std::string quoteIdentifier(std::string_view name) {
  std::string out = "\"";
  for (char c : name) {
    out.push_back(c);
    if (c == '"') out.push_back('"');
  }
  return out + "\"";
}

}  // namespace kv::db
