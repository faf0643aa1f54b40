#include "common/db/sql_literal.h"

namespace kv {

std::string sqlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    out.push_back(c);
    if (c == '\'') out.push_back('\'');
  }
  return out;
}

std::string sqlQuoted(std::string_view text) { return "'" + sqlEscaped(text) + "'"; }

}  // namespace kv
