#pragma once
// Splitting a file's bytes into lines before they are decoded, so a reader
// can decode (and report) one line at a time and a rewrite can keep the lines
// it does not touch byte for byte.

#include <string>
#include <string_view>
#include <vector>

namespace kv {

// The lines of bytes; CR LF, LF or CR end a line and are not kept. A last
// line without an end is kept; an empty input gives no lines.
std::vector<std::string> splitRawLines(std::string_view bytes);

}  // namespace kv
