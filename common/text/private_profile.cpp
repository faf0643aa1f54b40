/*
 * Reads and changes single INI values by working on the file's raw byte lines. Both entry points
 * split the file with splitRawLines and have locate walk the lines. classify decodes each line
 * separately, so an undecodable line is passed over instead of failing the whole file. A read
 * returns the value locate found, without its quotes; a write replaces or inserts one encoded line
 * and writes the whole file again. Nothing is kept between calls.
 */
#include "common/text/private_profile.h"

#include <optional>
#include <vector>

#include "common/errors.h"
#include "common/settings/app_paths.h"
#include "common/text/cp932.h"
#include "common/text/raw_lines.h"

namespace kv {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Also used on undecoded bytes: CP932 trail bytes start at 0x40, so a space or tab byte is never
// half of a character.
std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (asciiLower(a[i]) != asciiLower(b[i])) return false;
  return true;
}

// What one line of the file is, decoded.
struct ProfileLine {
  enum class Kind { Other, Section, Key } kind = Kind::Other;
  std::string name;   // section or key name, trimmed
  std::string value;  // key lines: the value, trimmed
};

ProfileLine classify(std::string_view raw) {
  const std::optional<std::string> decoded = cp932ToUtf8(raw);
  if (!decoded) return {};
  const std::string_view line = trimBlanks(*decoded);
  if (line.empty() || line.front() == ';') return {};
  if (line.front() == '[') {
    const std::size_t close = line.find(']');
    // A header without "]" takes the rest of the line as its name: "[Main" and "[Main]" both give
    // "Main".
    const std::string_view name = line.substr(1, close == std::string_view::npos ? line.npos : close - 1);
    return {ProfileLine::Kind::Section, std::string(trimBlanks(name)), {}};
  }
  // The first "=" splits the line, so "a=b=c" is key "a" with value "b=c".
  const std::size_t equals = line.find('=');
  if (equals == std::string_view::npos) return {};
  return {ProfileLine::Kind::Key, std::string(trimBlanks(line.substr(0, equals))),
          std::string(trimBlanks(line.substr(equals + 1)))};
}

std::string withoutQuotes(std::string value) {
  // The length check keeps a lone quote from counting as both its own opening and closing quote.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
    return value.substr(1, value.size() - 2);
  return value;
}

// Where a key lives in the file: its section's header line, the line after
// the section's last non-blank line, and the key's own line.
struct KeyPlace {
  std::optional<std::size_t> sectionHeader;
  // Meaningful only when sectionHeader is set; a new key line is inserted at this index.
  std::size_t sectionContentEnd = 0;
  std::optional<std::size_t> keyLine;
  std::string value;
};

KeyPlace locate(const std::vector<std::string>& lines, std::string_view section, std::string_view key) {
  KeyPlace place;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const ProfileLine line = classify(lines[i]);
    if (!place.sectionHeader) {
      if (line.kind == ProfileLine::Kind::Section && equalsIgnoringAsciiCase(line.name, section)) {
        place.sectionHeader = i;
        place.sectionContentEnd = i + 1;
      }
      continue;
    }
    if (line.kind == ProfileLine::Kind::Section) break;  // only the first section of the name counts
    // Tests the raw line, not its kind, so comments and undecodable lines count as content. With
    // the header at 0, a key at 1, a blank line at 2 and the next section at 3, this ends as 2 and
    // a new key goes in before the blank line.
    if (!trimBlanks(lines[i]).empty()) place.sectionContentEnd = i + 1;
    // Keeps the first match, but the loop runs on to find the end of the section.
    if (line.kind == ProfileLine::Kind::Key && !place.keyLine && equalsIgnoringAsciiCase(line.name, key)) {
      place.keyLine = i;
      place.value = line.value;
    }
  }
  return place;
}

}  // namespace

std::string getPrivateProfileString(std::string_view section, std::string_view key,
                                    std::string_view defaultValue, const std::string& path) {
  if (!fileExists(path)) return std::string(defaultValue);
  std::string bytes;
  try {
    bytes = readFileBytes(path);
  } catch (const KvError&) {
    return std::string(defaultValue);
  }
  const KeyPlace place = locate(splitRawLines(bytes), section, key);
  // A key that is present with an empty value gives empty text, not the default.
  if (!place.keyLine) return std::string(defaultValue);
  return withoutQuotes(place.value);
}

bool writePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::string& path) {
  try {
    std::vector<std::string> lines;
    // For a missing file lines stays empty, so locate finds nothing and the last branch below
    // creates both header and key.
    if (fileExists(path)) lines = splitRawLines(readFileBytes(path));
    const std::string keyLine = utf8ToCp932(std::string(key) + "=" + std::string(value));
    const KeyPlace place = locate(lines, section, key);
    if (place.keyLine) {
      // The whole line is replaced, so the key takes the caller's spelling and old spacing or
      // quotes go.
      lines[*place.keyLine] = keyLine;
    } else if (place.sectionHeader) {
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(place.sectionContentEnd), keyLine);
    } else {
      lines.push_back(utf8ToCp932("[" + std::string(section) + "]"));
      lines.push_back(keyLine);
    }
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    writeFileBytes(path, bytes);
    return true;
  } catch (const KvError&) {
    return false;
  }
}

}  // namespace kv
