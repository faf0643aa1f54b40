/*
 * Writes a comment as one or two tagged lines and decodes the escaped form. The first line carries
 * the text up to the first line break; a second one with the whole comment follows only if there
 * is a break.
 */
#include "analyzer/core/files/comment_lines.h"

namespace kv::analyzer {
namespace {

struct Escape {
  char plain;
  std::string_view code;
};
// The percent sign is escaped too, so a typed "%0D" becomes "%250D" and does not come back as a
// line break.
constexpr Escape kEscapes[] = {{'%', "%25"}, {'\r', "%0D"}, {'\n', "%0A"}};

}  // namespace

std::vector<std::string> commentLines(std::string_view comment) {
  const std::size_t lineBreak = comment.find_first_of("\r\n");
  std::vector<std::string> lines{std::string(kCommentTag) + "," + std::string(comment.substr(0, lineBreak))};
  if (lineBreak == std::string_view::npos) return lines;

  std::string escaped = std::string(kEscapedCommentTag) + ",";
  for (const char c : comment) {
    bool replaced = false;
    for (const Escape& e : kEscapes) {
      if (c != e.plain) continue;
      escaped += e.code;
      replaced = true;
      break;
    }
    if (!replaced) escaped += c;
  }
  lines.push_back(std::move(escaped));
  return lines;
}

// One pass, never rereading its output: "%250D" gives "%0D". Other percent sequences stay as they
// are.
std::string unescapedComment(std::string_view value) {
  std::string comment;
  comment.reserve(value.size());
  for (std::size_t i = 0; i < value.size();) {
    bool replaced = false;
    for (const Escape& e : kEscapes) {
      if (value.substr(i, e.code.size()) != e.code) continue;
      comment += e.plain;
      i += e.code.size();
      replaced = true;
      break;
    }
    if (!replaced) comment += value[i++];
  }
  return comment;
}

}  // namespace kv::analyzer
