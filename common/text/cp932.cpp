/*
 * Converts between UTF-8 and CP932, with whole-file and line-by-line reading and writing on top.
 * Two per-thread iconv converters do the work, and pure ASCII text skips them. The directions
 * treat bad input differently: cp932ToUtf8 gives up and returns nothing, while utf8ToCp932 puts
 * "?" for what it cannot map and goes on, relying on convert to stop exactly at the offending
 * byte.
 */
#include "common/text/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

#include "common/errors.h"

namespace kv {
namespace {

// One converter per direction and thread; iconv_open is not free and the
// analyzer converts many short texts.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts one character sequence; returns false at the first byte that
  // cannot be converted, leaving in/inLeft pointing at it.
  bool convert(const char*& in, size_t& inLeft, std::string& out) {
    // Resets the conversion state, because the converter is reused and an earlier call may have
    // stopped midway.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buffer[1024];
    while (inLeft > 0) {
      char* outPtr = buffer;
      size_t outLeft = sizeof buffer;
      size_t rc = iconv(cd_, const_cast<char**>(&in), &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<size_t>(outPtr - buffer));
      // E2BIG only means that buffer is full: its content is already in out and in has moved on,
      // so the loop continues. Other errors end the conversion, including a character cut off at
      // the end.
      if (rc == static_cast<size_t>(-1) && errno != E2BIG) return false;
    }
    return true;
  }

 private:
  iconv_t cd_;
};

// thread_local because one iconv descriptor must not be used by two threads at once.
Converter& fromCp932() {
  thread_local Converter c("UTF-8", "CP932");
  return c;
}
Converter& toCp932() {
  thread_local Converter c("CP932", "UTF-8");
  return c;
}

// Length of the UTF-8 sequence that starts with byte b.
size_t utf8SequenceLength(unsigned char b) {
  if (b < 0x80) return 1;
  if ((b >> 5) == 0x6) return 2;
  if ((b >> 4) == 0xE) return 3;
  if ((b >> 3) == 0x1E) return 4;
  // A stray continuation byte counts as one, so callers still move forward on malformed text.
  return 1;
}

bool isAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

}  // namespace

std::optional<std::string> cp932ToUtf8(std::string_view bytes) {
  if (isAscii(bytes)) return std::string(bytes);
  Converter& c = fromCp932();
  if (!c.valid()) return std::nullopt;
  const char* in = bytes.data();
  size_t left = bytes.size();
  std::string out;
  // Two CP932 bytes commonly become three in UTF-8. This is only a starting size; half-width kana
  // grow from one byte to three.
  out.reserve(bytes.size() * 3 / 2);
  if (!c.convert(in, left, out)) return std::nullopt;
  return out;
}

std::string utf8ToCp932(std::string_view utf8) {
  if (isAscii(utf8)) return std::string(utf8);
  Converter& c = toCp932();
  std::string out;
  out.reserve(utf8.size());
  const char* in = utf8.data();
  size_t left = utf8.size();
  while (left > 0) {
    if (c.convert(in, left, out)) break;
    // Skip the character that has no CP932 form and put "?" in its place.
    size_t skip = std::min(left, utf8SequenceLength(static_cast<unsigned char>(*in)));
    in += skip;
    left -= skip;
    out.push_back('?');
  }
  return out;
}

std::optional<std::string> firstCharacterNotInCp932(std::string_view utf8) {
  if (isAscii(utf8)) return std::nullopt;
  Converter& c = toCp932();
  std::string unused;
  const char* in = utf8.data();
  size_t left = utf8.size();
  if (c.convert(in, left, unused)) return std::nullopt;
  return std::string(in, std::min(left, utf8SequenceLength(static_cast<unsigned char>(*in))));
}

// A character without a CP932 form counts as one byte, the "?" it would become; "aあ" gives 1 + 2 =
// 3.
std::size_t cp932Width(std::string_view utf8) {
  std::size_t width = 0;
  for (size_t i = 0; i < utf8.size();) {
    size_t n = utf8SequenceLength(static_cast<unsigned char>(utf8[i]));
    width += utf8ToCp932(utf8.substr(i, n)).size();
    i += n;
  }
  return width;
}

// The limit is in CP932 bytes, but the result is UTF-8 and can be longer. With "aあい" and a limit
// of 4, a and あ use 3 and い would make 5, so "aあ" is returned.
std::string cp932Truncate(std::string_view utf8, std::size_t maxBytes) {
  std::size_t width = 0;
  size_t i = 0;
  while (i < utf8.size()) {
    size_t n = utf8SequenceLength(static_cast<unsigned char>(utf8[i]));
    size_t w = n == 1 ? 1 : utf8ToCp932(utf8.substr(i, n)).size();
    if (width + w > maxBytes) break;
    width += w;
    i += n;
  }
  return std::string(utf8.substr(0, i));
}

std::string readFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw FileError(err::kFileNotFound, "ファイルが見つかりません", path);
  std::ostringstream ss;
  ss << in.rdbuf();
  // Only the state of in is tested: an empty file sets the fail bit on ss, and that must still
  // give "".
  if (in.bad()) throw FileError(err::kPathAccess, "ファイルを読めません", path);
  return ss.str();
}

void writeFileBytes(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw FileError(err::kPathAccess, "ファイルに書き込めません", path);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a write error that shows only then is caught by the check
  // below.
  out.close();
  if (!out) throw FileError(err::kPathAccess, "ファイルに書き込めません", path);
}

std::vector<std::string> readCp932Lines(const std::string& path) {
  const std::string bytes = readFileBytes(path);
  std::vector<std::string> lines;
  size_t start = 0;
  auto take = [&](size_t end) {
    auto line = cp932ToUtf8(std::string_view(bytes).substr(start, end - start));
    if (!line)
      throw FileError(err::kTypeMismatch, "Shift_JIS (CP932) として読めない文字があります", path,
                      static_cast<int>(lines.size() + 1));
    lines.push_back(std::move(*line));
  };
  // Raw bytes can be scanned before decoding, since the second byte of a CP932 character is never
  // CR or LF.
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' || bytes[i] == '\n') {
      take(i);
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  // Text after the last line break is still a line, but a break at the very end adds no empty one.
  // "a\r\n\r\nb" gives "a", "" and "b".
  if (start < bytes.size()) take(bytes.size());
  return lines;
}

// The last line gets its CRLF too, and an empty list writes an empty file.
void writeCp932Lines(const std::string& path, const std::vector<std::string>& lines) {
  std::string bytes;
  for (const auto& line : lines) {
    bytes += utf8ToCp932(line);
    bytes += "\r\n";
  }
  writeFileBytes(path, bytes);
}

}  // namespace kv
