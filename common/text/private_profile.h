#pragma once
// Private-profile INI files (VELK.INI, KVView.ini): "[section]" lines and
// "key=value" lines, code page 932 with CR LF, read and written the way the
// Windows profile functions do, so files shared with the data service's own
// programs read the same on both sides.

#include <string>
#include <string_view>

namespace kv {

// The value of key in section, or defaultValue when the file, the section or
// the key is missing. Section and key names compare without regard to ASCII
// case; blanks around the key and the value are ignored, and one pair of
// matching quotes around the value is removed. The first section of the name
// is the one searched, and the first line of the key in it wins. Lines whose
// bytes are not CP932 and ";" comment lines never match.
std::string getPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, const std::string& path);

// Sets key in section to value: the key's line is replaced by "key=value";
// a missing key is added after the last line of its section, a missing
// section is added at the end with the key; a missing file is created. Every
// other line is kept byte for byte (line ends become CR LF). Returns false
// when the file cannot be read or written.
bool writePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::string& path);

}  // namespace kv
