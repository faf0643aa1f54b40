/*
 * Cuts fields out of list texts and the bare name out of a path. The token readers share
 * nextField, which turns the caller's character position into a byte offset, searches bytes, and
 * counts characters again to move the position on.
 */
#include "common/text/tokens.h"

#include "common/text/utf8_chars.h"

namespace kv {
namespace {

// The delimiters are ASCII, so a byte search finds them without ever
// stopping inside a multi-byte character.
std::string_view nextField(std::string_view text, int& position, std::string_view delimiters) {
  if (position < 1) position = 1;
  const std::size_t length = utf8CharCount(text);
  if (static_cast<std::size_t>(position) > length) return {};
  const std::size_t start = utf8ByteOffset(text, static_cast<std::size_t>(position));
  const std::size_t end = text.find_first_of(delimiters, start);
  if (end == std::string_view::npos) {
    position = static_cast<int>(length) + 1;
    return text.substr(start);
  }
  const std::string_view field = text.substr(start, end - start);
  // Counts characters, not bytes: in "前走&２走前" the field from position 1 has two characters, so the
  // position becomes 4.
  position += static_cast<int>(utf8CharCount(field)) + 1;
  return field;
}

}  // namespace

std::string GetToken(std::string_view text, int& position) {
  return std::string(nextField(text, position, ",\r\n"));
}

std::string GetAmpToken(std::string_view text, int& position) {
  std::string token;
  for (char c : nextField(text, position, "&"))
    if (c != ' ') token.push_back(c);
  return token;
}

std::string GetFileTitle(std::string_view path) {
  std::size_t begin = 0;
  // Colons are looked for only once no separator is left after begin, so the drive colon in "C:\a"
  // is already behind.
  for (;;) {
    if (std::size_t sep = path.find_first_of("\\/", begin); sep != std::string_view::npos) {
      begin = sep + 1;
    } else if (std::size_t colon = path.find(':', begin); colon != std::string_view::npos) {
      begin = colon + 1;
    } else {
      break;
    }
  }
  const std::string_view name = path.substr(begin);
  // Without a dot, find gives npos and the whole name is kept.
  return std::string(name.substr(0, name.find('.')));
}

}  // namespace kv
