#pragma once
// Character positions in UTF-8 texts. The suite's texts count positions in
// characters, 1-based (the first character is position 1), so a Japanese
// character is one position whatever its byte length. These helpers turn
// such positions into byte offsets and back.

#include <cstddef>
#include <string_view>

namespace kv {

// Bytes of the UTF-8 sequence that starts with lead (1 for a stray byte).
std::size_t utf8SequenceBytes(unsigned char lead);

// Number of characters (code points) in the text.
std::size_t utf8CharCount(std::string_view text);

// Byte offset of the 1-based character position charPos; text.size() when
// the position lies past the end. Position 0 is read as 1.
std::size_t utf8ByteOffset(std::string_view text, std::size_t charPos);

// The characters from the 1-based position start, at most count of them
// (all the rest when count is npos); empty when start lies past the end.
std::string_view utf8Mid(std::string_view text, std::size_t start,
                         std::size_t count = std::string_view::npos);

}  // namespace kv
