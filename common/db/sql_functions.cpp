/*
 * Implements scalar SQL functions as SQLite callbacks and registers them from one table. Arguments
 * pass through shared converters: textOf for text, numberOf for numbers, countOf for positions and
 * lengths. Positions count UTF-8 characters, and byteOffset and charCount translate between those
 * and bytes. A callback reports failure by setting an error on the context and returning at once;
 * when countOf yields nothing it has already set that error, so its callers just return.
 */
#include "common/db/sql_functions.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "common/db/value.h"

namespace kv::db {
namespace {

constexpr const char* kInvalidArgument = "プロシージャの呼び出し、または引数が不正です。";
constexpr const char* kTypeMismatch = "型が一致しません。";

bool isNullArg(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// The text of an argument as the engine converts it (numbers without
// trailing zeros).
std::string textOf(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return std::to_string(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return numberText(sqlite3_value_double(v));
    case SQLITE_NULL: return {};
    default: {
      // The byte count is taken after the text call, which may convert the value; using it keeps
      // any embedded zero bytes.
      const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
      return text ? std::string(text, static_cast<size_t>(sqlite3_value_bytes(v))) : std::string();
    }
  }
}

// The number of an argument; nothing for a text that is not a number.
std::optional<double> numberOf(sqlite3_value* v) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return static_cast<double>(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return sqlite3_value_double(v);
    case SQLITE_NULL: return std::nullopt;
    // Blobs take this path too, as their bytes read as text.
    default: return toNumber(Value(textOf(v)));
  }
}

// Whole-number argument (start, length); fails the call when it is not one.
std::optional<std::int64_t> countOf(sqlite3_context* ctx, sqlite3_value* v) {
  // Null also ends up as a type mismatch here, so callers that want another outcome test for Null
  // first.
  auto n = numberOf(v);
  if (!n) {
    sqlite3_result_error(ctx, kTypeMismatch, -1);
    return std::nullopt;
  }
  // Halves round away from zero, so 2.5 becomes 3, unlike fnCWhole, which gives 2.
  return static_cast<std::int64_t>(std::llround(*n));
}

// Byte offset of character `chars` (0-based) of a UTF-8 text, or its size.
size_t byteOffset(std::string_view s, std::int64_t chars) {
  // For "aあb" and 2 characters, i goes to 1 and then past the three bytes of あ to 4. A count of
  // zero or less gives 0, and one beyond the end gives the size, so the result is always valid for
  // substr.
  size_t i = 0;
  for (; i < s.size() && chars > 0; --chars) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

// Counts the bytes that start a character: "aあ" has four bytes, two of them continuation bytes,
// hence 2.
std::int64_t charCount(std::string_view s) {
  std::int64_t n = 0;
  for (char c : s)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

void resultText(sqlite3_context* ctx, const std::string& s) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes; callers pass strings that are gone once the
  // callback returns.
  sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// A whole number as an integer when it fits, else as a double.
void resultWhole(sqlite3_context* ctx, double d) {
  // The bounds lie just inside the 64-bit range, so the cast cannot overflow.
  if (d >= -9.2e18 && d <= 9.2e18)
    sqlite3_result_int64(ctx, static_cast<std::int64_t>(d));
  else
    sqlite3_result_double(ctx, d);
}

void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (isNullArg(argv[0]) || isNullArg(argv[1]) || (argc > 2 && isNullArg(argv[2]))) return sqlite3_result_null(ctx);
  const std::string s = textOf(argv[0]);
  auto start = countOf(ctx, argv[1]);
  if (!start) return;
  if (*start < 1) return sqlite3_result_error(ctx, kInvalidArgument, -1);
  // mid("abcdef", 2, 3) gives from = 1 and to = 1 + 3 = 4, hence "bcd". A start beyond the text
  // gives from = size and an empty result, not an error.
  const size_t from = byteOffset(s, *start - 1);
  size_t to = s.size();
  if (argc > 2) {
    auto length = countOf(ctx, argv[2]);
    if (!length) return;
    if (*length < 0) return sqlite3_result_error(ctx, kInvalidArgument, -1);
    // The length is measured from the start position, so one that runs past the end stops at the
    // end.
    to = from + byteOffset(std::string_view(s).substr(from), *length);
  }
  resultText(ctx, s.substr(from, to - from));
}

void fnLeft(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNullArg(argv[0]) || isNullArg(argv[1])) return sqlite3_result_null(ctx);
  const std::string s = textOf(argv[0]);
  auto n = countOf(ctx, argv[1]);
  if (!n) return;
  if (*n < 0) return sqlite3_result_error(ctx, kInvalidArgument, -1);
  // An n larger than the text yields the whole text.
  resultText(ctx, s.substr(0, byteOffset(s, *n)));
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNullArg(argv[0]) || isNullArg(argv[1])) return sqlite3_result_null(ctx);
  const std::string s = textOf(argv[0]);
  auto n = countOf(ctx, argv[1]);
  if (!n) return;
  if (*n < 0) return sqlite3_result_error(ctx, kInvalidArgument, -1);
  // right("abcde", 2) skips 5 - 2 = 3 characters and returns "de"; the lower bound of 0 covers an
  // n longer than the text.
  const std::int64_t skip = std::max<std::int64_t>(0, charCount(s) - *n);
  resultText(ctx, s.substr(byteOffset(s, skip)));
}

// The rounding function is a template parameter because the callback signature SQLite expects
// leaves no room for an extra argument.
template <double (*Round)(double)>
void fnWholePart(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNullArg(argv[0])) return sqlite3_result_null(ctx);
  // Integers are already whole, and a trip through double would lose digits beyond 2^53.
  if (sqlite3_value_type(argv[0]) == SQLITE_INTEGER) return sqlite3_result_int64(ctx, sqlite3_value_int64(argv[0]));
  auto n = numberOf(argv[0]);
  if (!n) return sqlite3_result_error(ctx, kTypeMismatch, -1);
  resultWhole(ctx, Round(*n));
}

double floorOf(double d) { return std::floor(d); }
double truncOf(double d) { return std::trunc(d); }

// The truth of a value as the engine tests a condition: Null is false.
std::optional<bool> truthOf(sqlite3_value* v) {
  if (isNullArg(v)) return false;
  auto n = numberOf(v);
  // A text that is not a number has no truth value, and fnIif turns that into a type mismatch.
  if (!n) return std::nullopt;
  return *n != 0;
}

void fnIif(sqlite3_context* ctx, int, sqlite3_value** argv) {
  auto truth = truthOf(argv[0]);
  if (!truth) return sqlite3_result_error(ctx, kTypeMismatch, -1);
  // SQLite has evaluated both branches before the call, so an error in the branch not chosen still
  // fails the statement.
  sqlite3_result_value(ctx, *truth ? argv[1] : argv[2]);
}

void fnNz(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  // Handing back the value itself keeps its type; an integer stays an integer.
  if (!isNullArg(argv[0])) return sqlite3_result_value(ctx, argv[0]);
  if (argc > 1) return sqlite3_result_value(ctx, argv[1]);
  sqlite3_result_text(ctx, "", 0, SQLITE_STATIC);
}

void fnIsNull(sqlite3_context* ctx, int, sqlite3_value** argv) {
  sqlite3_result_int64(ctx, isNullArg(argv[0]) ? kTrue : kFalse);
}

// Val: the number at the start of the text; blanks anywhere are skipped,
// reading stops at the first character that cannot continue the number.
double valOf(const std::string& text) {
  // Builds a cleaned copy for strtod. "1 2.5e" collects "12.5E", loses the dangling E below, and
  // gives 12.5.
  std::string digits;
  bool seenDigit = false, seenPoint = false, seenExponent = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    // A sign counts only at the very start or right after the exponent letter, so "12-3" stops at
    // 12.
    if ((c == '+' || c == '-') && (digits.empty() || digits.back() == 'E')) {
      digits.push_back(c);
    } else if (c >= '0' && c <= '9') {
      digits.push_back(c);
      seenDigit = true;
    } else if (c == '.' && !seenPoint && !seenExponent) {
      digits.push_back(c);
      seenPoint = true;
    } else if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') && seenDigit && !seenExponent) {
      // D is accepted as an exponent letter and stored as E, the form strtod understands: "1d3"
      // becomes "1E3", 1000. Without an earlier digit the letter ends the scan.
      digits.push_back('E');
      seenExponent = true;
    } else {
      break;
    }
  }
  while (!digits.empty() && (digits.back() == 'E' || digits.back() == '+' || digits.back() == '-')) digits.pop_back();
  // Covers texts such as "-." that collected characters but no digit.
  if (!seenDigit) return 0;
  return std::strtod(digits.c_str(), nullptr);
}

void fnVal(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNullArg(argv[0])) return sqlite3_result_null(ctx);
  // The result is a double even for a whole number such as "12".
  sqlite3_result_double(ctx, valOf(textOf(argv[0])));
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNullArg(argv[0])) return sqlite3_result_null(ctx);
  // A number is measured by its text, so len(120) is 3.
  sqlite3_result_int64(ctx, charCount(textOf(argv[0])));
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// InStr([start,] s1, s2[, compare]): position (1-based, in characters) of s2
// in s1 from start; compare 0 is binary, otherwise letters match in either
// case (the engine's text comparison, the default in queries).
void fnInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  // Index of the searched text in argv. With three or more arguments the first is the start
  // position and the texts move up by one, so three arguments never mean (s1, s2, compare).
  int first = 0;
  std::int64_t start = 1;
  if (argc >= 3) {
    if (isNullArg(argv[0])) return sqlite3_result_error(ctx, kInvalidArgument, -1);
    auto s = countOf(ctx, argv[0]);
    if (!s) return;
    if (*s < 1) return sqlite3_result_error(ctx, kInvalidArgument, -1);
    start = *s;
    first = 1;
  }
  if (isNullArg(argv[first]) || isNullArg(argv[first + 1])) return sqlite3_result_null(ctx);
  bool textCompare = true;
  if (argc == 4) {
    // A Null compare mode is not tested for earlier, so countOf fails it as a type mismatch.
    auto mode = countOf(ctx, argv[3]);
    if (!mode) return;
    textCompare = *mode != 0;
  }
  const std::string hay = textOf(argv[first]);
  const std::string needle = textOf(argv[first + 1]);
  const std::int64_t length = charCount(hay);
  // The order of these three tests settles the empty cases: an empty searched text gives 0 even
  // for an empty needle, while otherwise an empty needle is found at start, even when start lies
  // past the end.
  if (hay.empty()) return sqlite3_result_int64(ctx, 0);
  if (start > length) return sqlite3_result_int64(ctx, needle.empty() ? start : 0);
  if (needle.empty()) return sqlite3_result_int64(ctx, start);

  // instr(4, "abcabc", "C") scans from byte 3, matches at byte 5, and returns 5 + 1 = 6: the
  // result counts from the beginning of the text, not from start.
  const size_t from = byteOffset(hay, start - 1);
  // Adding on the left avoids an unsigned wrap-around when the needle is longer than the searched
  // text.
  for (size_t i = from; i + needle.size() <= hay.size(); ++i) {
    if ((static_cast<unsigned char>(hay[i]) & 0xC0) == 0x80) continue;  // not at a character start
    bool match = true;
    for (size_t k = 0; k < needle.size() && match; ++k)
      match = textCompare ? asciiLower(hay[i + k]) == asciiLower(needle[k]) : hay[i + k] == needle[k];
    if (match) return sqlite3_result_int64(ctx, charCount(std::string_view(hay).substr(0, i)) + 1);
  }
  sqlite3_result_int64(ctx, 0);
}

template <bool Upper>
void fnCase(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNullArg(argv[0])) return sqlite3_result_null(ctx);
  std::string s = textOf(argv[0]);
  // Only ASCII letters change. The bytes of multi-byte characters are all 0x80 or above, so they
  // cannot be mistaken for letters, and the length stays the same.
  for (char& c : s) {
    if (Upper && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!Upper && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  resultText(ctx, s);
}

void fnCStr(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // The conversion functions fail on Null, whereas the text functions such as fnLen pass it on.
  if (isNullArg(argv[0])) return sqlite3_result_error(ctx, "Null の使い方が不正です。", -1);
  resultText(ctx, textOf(argv[0]));
}

// CLng / CInt round halves to the even neighbour, as the engine does.
template <std::int64_t Min, std::int64_t Max>
void fnCWhole(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNullArg(argv[0])) return sqlite3_result_error(ctx, "Null の使い方が不正です。", -1);
  auto n = numberOf(argv[0]);
  if (!n) return sqlite3_result_error(ctx, kTypeMismatch, -1);
  const double r = std::nearbyint(*n);  // default rounding mode: to nearest, ties to even
  // The range is tested after rounding and before the cast, which would be undefined out of range.
  // For cint, 32767.4 rounds to 32767 and passes, while 32767.5 rounds to the even 32768 and
  // overflows.
  if (r < static_cast<double>(Min) || r > static_cast<double>(Max))
    return sqlite3_result_error(ctx, "オーバーフローしました。", -1);
  sqlite3_result_int64(ctx, static_cast<std::int64_t>(r));
}

void fnCDbl(sqlite3_context* ctx, int, sqlite3_value** argv) {
  if (isNullArg(argv[0])) return sqlite3_result_error(ctx, "Null の使い方が不正です。", -1);
  auto n = numberOf(argv[0]);
  if (!n) return sqlite3_result_error(ctx, kTypeMismatch, -1);
  sqlite3_result_double(ctx, *n);
}

// argc is the exact number of arguments SQLite accepts for the entry, which is why the callbacks
// index argv without checking it.
struct FunctionDef {
  const char* name;
  int argc;
  void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

// SQLite chooses by name and argument count, so a function with optional arguments needs one row
// for each count; a callback serving several reads argc to tell them apart.
constexpr FunctionDef kFunctions[] = {
    {"mid", 2, fnMid},
    {"mid", 3, fnMid},
    {"kv_left", 2, fnLeft},
    {"kv_right", 2, fnRight},
    {"int", 1, fnWholePart<floorOf>},
    {"fix", 1, fnWholePart<truncOf>},
    {"iif", 3, fnIif},
    {"nz", 1, fnNz},
    {"nz", 2, fnNz},
    {"isnull", 1, fnIsNull},
    {"val", 1, fnVal},
    {"len", 1, fnLen},
    {"instr", 2, fnInstr},
    {"instr", 3, fnInstr},
    {"instr", 4, fnInstr},
    {"ucase", 1, fnCase<true>},
    {"lcase", 1, fnCase<false>},
    {"cstr", 1, fnCStr},
    {"clng", 1, fnCWhole<INT32_MIN, INT32_MAX>},
    {"cint", 1, fnCWhole<INT16_MIN, INT16_MAX>},
    {"cdbl", 1, fnCDbl},
};

}  // namespace

int registerSqlFunctions(sqlite3* db) {
  for (const auto& f : kFunctions) {
    // SQLITE_DETERMINISTIC lets SQLite reuse a result for equal arguments, so an entry must depend
    // on nothing but its arguments.
    const int rc = sqlite3_create_function_v2(db, f.name, f.argc, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.fn,
                                              nullptr, nullptr, nullptr);
    // Stops at the first failure; functions registered before it stay on the connection.
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

}  // namespace kv::db
