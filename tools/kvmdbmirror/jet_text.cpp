#include "tools/kvmdbmirror/jet_text.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

namespace kv::mdbmirror {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Writes one character as UTF-8 at p; returns the end.
char* putUtf8(char32_t cp, char* p) {
  if (cp < 0x80) {
    *p++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *p++ = static_cast<char>(0xC0 | (cp >> 6));
    *p++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *p++ = static_cast<char>(0xE0 | (cp >> 12));
    *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *p++ = static_cast<char>(0xF0 | (cp >> 18));
    *p++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *p++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *p++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
  return p;
}

void appendUtf8(char32_t cp, std::string& out) {
  char buffer[4];
  out.append(buffer, static_cast<size_t>(putUtf8(cp, buffer) - buffer));
}

// Joins UTF-16 code units into characters written at a cursor: a high
// surrogate waits for the low one that must follow it.
class Utf16Writer {
 public:
  explicit Utf16Writer(char* cursor) : p_(cursor) {}

  void unit(char16_t u) {
    if (u < 0x80 && !high_) {
      *p_++ = static_cast<char>(u);
      return;
    }
    if (u >= 0xDC00 && u <= 0xDFFF) {
      if (high_) {
        p_ = putUtf8(0x10000 + ((static_cast<char32_t>(high_ - 0xD800) << 10) | (u - 0xDC00)), p_);
        high_ = 0;
      } else {
        p_ = putUtf8(kReplacement, p_);
      }
      return;
    }
    finish();
    if (u >= 0xD800 && u <= 0xDBFF)
      high_ = u;
    else
      p_ = putUtf8(u, p_);
  }

  // Ends the text (a high surrogate left waiting is replaced); returns the end.
  char* finish() {
    if (high_) p_ = putUtf8(kReplacement, p_);
    high_ = 0;
    return p_;
  }

 private:
  char* p_;
  char16_t high_ = 0;
};

bool isAscii(std::string_view s) {
  for (unsigned char c : s)
    if (c >= 0x80) return false;
  return true;
}

// One CP932 converter for the program's life (iconv_open is not cheap and
// every text value passes through here).
class Cp932Converter {
 public:
  Cp932Converter() : cd_(iconv_open("UTF-8", "CP932")) {}
  ~Cp932Converter() {
    if (valid()) iconv_close(cd_);
  }
  Cp932Converter(const Cp932Converter&) = delete;
  Cp932Converter& operator=(const Cp932Converter&) = delete;
  bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  void append(std::string_view bytes, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char buffer[1024];
    while (inLeft > 0) {
      char* outPtr = buffer;
      size_t outLeft = sizeof buffer;
      size_t rc = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
      out.append(buffer, static_cast<size_t>(outPtr - buffer));
      if (rc != static_cast<size_t>(-1) || errno == E2BIG) continue;
      // An invalid or cut-off sequence: mark it and go on with the next byte.
      appendUtf8(kReplacement, out);
      ++in;
      --inLeft;
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
  }

 private:
  iconv_t cd_;
};

}  // namespace

void appendJet4Text(std::string_view stored, std::string& out) {
  const auto* p = reinterpret_cast<const unsigned char*>(stored.data());
  const size_t n = stored.size();
  // Every stored byte gives at most three bytes of UTF-8 (a one-byte unit
  // up to 0xFF gives two, a two-byte unit up to three, a pair four).
  const size_t start = out.size();
  out.resize(start + 3 * n);
  Utf16Writer writer(out.data() + start);
  if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
    bool oneByte = true;
    size_t i = 2;
    while (i < n) {
      if (p[i] == 0) {
        oneByte = !oneByte;
        ++i;
      } else if (oneByte) {
        writer.unit(p[i]);
        ++i;
      } else if (i + 1 < n) {
        writer.unit(static_cast<char16_t>(p[i] | (p[i + 1] << 8)));
        i += 2;
      } else {
        break;  // half a unit at the end: nothing to decode
      }
    }
  } else {
    for (size_t i = 0; i + 1 < n; i += 2) writer.unit(static_cast<char16_t>(p[i] | (p[i + 1] << 8)));
  }
  out.resize(static_cast<size_t>(writer.finish() - out.data()));
}

void appendJet3Text(std::string_view stored, std::string& out) {
  if (isAscii(stored)) {
    out.append(stored);
    return;
  }
  static Cp932Converter converter;
  if (converter.valid()) {
    converter.append(stored, out);
    return;
  }
  for (unsigned char c : stored) appendUtf8(c < 0x80 ? c : kReplacement, out);
}

}  // namespace kv::mdbmirror
