/*
 * Converts between character positions and byte offsets by treating each byte that is not a
 * continuation byte as the start of a character.
 */
#include "common/text/utf8_chars.h"

namespace kv {
namespace {

bool isContinuationByte(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

// Never returns 0, so a loop stepping by the result always advances, even on a stray byte.
std::size_t utf8SequenceBytes(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

std::size_t utf8CharCount(std::string_view text) {
  std::size_t count = 0;
  for (unsigned char b : text)
    if (!isContinuationByte(b)) ++count;
  return count;
}

std::size_t utf8ByteOffset(std::string_view text, std::size_t charPos) {
  std::size_t offset = 0;
  for (std::size_t pos = 1; pos < charPos && offset < text.size(); ++pos) {
    ++offset;
    while (offset < text.size() && isContinuationByte(static_cast<unsigned char>(text[offset]))) ++offset;
  }
  return offset;
}

std::string_view utf8Mid(std::string_view text, std::size_t start, std::size_t count) {
  const std::size_t first = utf8ByteOffset(text, start);
  if (count == std::string_view::npos) return text.substr(first);
  const std::string_view rest = text.substr(first);
  // Position count + 1 is where the character after the wanted ones starts. For "aあb", start 2 and
  // count 1, rest is "あb" and the cut falls at byte 3.
  return rest.substr(0, utf8ByteOffset(rest, count + 1));
}

}  // namespace kv
