/*
 * Turns values and names into pieces of SQL text. Values are quoted by doubling apostrophes; names
 * stay bare when they can and go into square brackets otherwise.
 */
#include "common/db/sql_literal.h"

#include <sqlite3.h>

#include <algorithm>

#include "common/errors.h"

namespace kv {

std::string sqlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    out.push_back(c);
    // O'Brien becomes O''Brien, which SQL reads as one apostrophe inside the literal.
    if (c == '\'') out.push_back('\'');
  }
  return out;
}

std::string sqlQuoted(std::string_view text) { return "'" + sqlEscaped(text) + "'"; }

bool hasPlainNameCharacters(std::string_view name) {
  if (name.empty() || (name.front() >= '0' && name.front() <= '9')) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    // Every byte of a non-ASCII character is 0x80 or above, so Japanese names count as plain.
    return u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  });
}

bool isPlainSqlName(std::string_view name) {
  if (!hasPlainNameCharacters(name)) return false;
  // The check ignores case and takes a length, so the view needs no terminating zero.
  if (sqlite3_keyword_check(name.data(), static_cast<int>(name.size()))) return false;
  std::string lower(name);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return lower != "true" && lower != "false";  // the dialect's flag words
}

std::string sqlName(std::string_view name) {
  if (isPlainSqlName(name)) return std::string(name);
  if (name.empty()) throw KvError(err::kInvalidCall, "プロシージャの呼び出し、または引数が不正です。(名前がありません)");
  // A bracketed name ends at the first "]", so such a name cannot be written this way. A keyword
  // such as order simply becomes [order].
  if (name.find(']') != std::string_view::npos)
    throw KvError(err::kInvalidCall, "名前に「]」は使えません: " + std::string(name));
  return "[" + std::string(name) + "]";
}

}  // namespace kv
