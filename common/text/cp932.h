#pragma once
// Code page 932 (the Windows flavour of Shift_JIS) at the edges of the
// program: files and hand-offs are CP932 bytes with CR LF line ends, every
// text inside the program is UTF-8.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// CP932 bytes to UTF-8; nothing when the bytes are not valid CP932.
std::optional<std::string> cp932ToUtf8(std::string_view bytes);

// UTF-8 to CP932 bytes. A character CP932 cannot hold becomes "?", as the
// Windows conversion does.
std::string utf8ToCp932(std::string_view utf8);

// The first character of a UTF-8 text that CP932 cannot hold (it would be
// written as "?"), or nothing when every character has a CP932 form.
std::optional<std::string> firstCharacterNotInCp932(std::string_view utf8);

// Width of a text in CP932 bytes (half-width 1, full-width 2): the unit in
// which fixed-width reports and buffer limits are measured.
std::size_t cp932Width(std::string_view utf8);

// The longest prefix of a UTF-8 text whose CP932 form fits in maxBytes,
// never splitting a character.
std::string cp932Truncate(std::string_view utf8, std::size_t maxBytes);

// Reads a CP932 text file into UTF-8 lines (CR LF, LF or CR end a line; the
// ends are not kept). Throws FileError naming the file when it cannot be read,
// and the file and line when a line is not valid CP932.
std::vector<std::string> readCp932Lines(const std::string& path);

// Writes UTF-8 lines as CP932 with CR LF after every line, replacing the file.
// Throws FileError naming the file when it cannot be written.
void writeCp932Lines(const std::string& path, const std::vector<std::string>& lines);

// Whole-file helpers for texts that are not line lists.
std::string readFileBytes(const std::string& path);
void writeFileBytes(const std::string& path, std::string_view bytes);

}  // namespace kv
