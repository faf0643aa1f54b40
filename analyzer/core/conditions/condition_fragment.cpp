/*
 * Turns the value text of one condition row into SQL and appends it to a WHERE text. subWhereAdd
 * splits the value into fields and picks a builder, first by target, then by the item's Type. The
 * builder returns a Fragment, which carries its text and whether it needs parentheses or is to be
 * dropped. Plain previous-run targets pass that text through funZensou, and joining comes last, so
 * a row that throws a KvError leaves the caller's WHERE text as it was.
 */
#include "analyzer/core/conditions/condition_fragment.h"

#include "analyzer/core/conditions/condition_columns.h"
#include "analyzer/core/conditions/value_fields.h"
#include "common/catalog/renaming.h"
#include "common/db/sql_literal.h"
#include "common/db/value.h"
#include "common/errors.h"
#include "common/text/number_text.h"
#include "common/text/tokens.h"
#include "common/text/utf8_chars.h"

namespace kv::analyzer {
namespace {

struct Fragment {
  std::string text;
  bool parenthesised = false;  // appended as "(" + text + ")"
  // Set when a Type 0 row selects no code; without it the row would leave an empty pair of
  // parentheses in the WHERE text.
  bool skip = false;           // nothing is appended (not even " AND ")
};

// Type 0: the ticked codes, or with the other-than entry ("99999") ticked,
// everything but the unticked codes.
Fragment checkListFragment(const std::string& key, std::string_view data, const ValueFields& value) {
  // Pairs a code from the Data list with the row's flag at the same position.
  struct Entry {
    std::string code;
    std::string flag;
  };
  std::vector<Entry> entries;
  int dataPosition = 1;
  // Field i belongs to Data entry i. The first empty field ends the list, so flags must stand
  // without gaps.
  for (std::size_t i = 0; !value[i].empty(); ++i)
    entries.push_back({entryCode(GetToken(data, dataPosition)), value[i]});

  // The whole list is searched before any text is built, because the other-than entry may stand
  // anywhere and changes the operator, the joiner and the flag looked for.
  bool negated = false;
  for (const Entry& entry : entries)
    if (entry.code == "99999" && entry.flag == "1") negated = true;

  std::string text;
  for (const Entry& entry : entries) {
    // With codes 1, 2, 99999 and flags 1, 0, 1 the row is negated and only code 2 carries "0",
    // giving key <> '2'. The entry 99999 drops out by itself, since its own flag is "1".
    if (entry.flag != (negated ? "0" : "1")) continue;
    if (!text.empty()) text += negated ? " AND " : " OR ";
    text += key + (negated ? " <> " : " = ") + sqlQuoted(entry.code);
  }
  // Parenthesised because several codes may be joined by OR, which binds weaker than the AND in
  // front of the fragment.
  return {text, true, text.empty()};
}

// Both ends are inclusive. The key is repeated as plain text, so it may be any SQL expression.
std::string quotedRange(const std::string& key, std::string_view from, std::string_view to) {
  return key + " >= " + sqlQuoted(from) + " AND " + key + " <= " + sqlQuoted(to);
}

// A number that stands unquoted in the WHERE text: ASCII digits with an
// optional sign, decimal point and exponent, blanks around allowed. Anything
// else (a word, a quote, a second expression) would run as SQL, so it is
// refused instead.
bool isPlainNumber(std::string_view text) {
  std::size_t i = 0;
  // Moves the shared position i past a run of digits and returns its length, so the caller can
  // tell a missing number from a present one.
  const auto digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i - start;
  };
  while (i < text.size() && text[i] == ' ') ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // Digits before and after the point count together: "5." and ".5" pass, while "." and an empty
  // text fail.
  std::size_t mantissa = digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // An exponent needs at least one digit, so "1e" and "1e+" are refused.
    if (digits() == 0) return false;
  }
  while (i < text.size() && text[i] == ' ') ++i;
  // Text left over means a second expression: "1 OR 1" stops at the "O" and is refused.
  return i == text.size();
}

// The text itself when it is a plain number; throws KvError 13 otherwise.
std::string unquotedNumber(std::string_view text) {
  // The text is returned as typed, blanks included, and not reformatted.
  if (!isPlainNumber(text))
    throw KvError(err::kTypeMismatch, "型が一致しません。(数値ではない値 \"" + std::string(text) + "\")");
  return std::string(text);
}

std::string numericRange(const std::string& key, std::string_view from, std::string_view to) {
  return key + " >= " + unquotedNumber(from) + " AND " + key + " <=" + unquotedNumber(to);
}

// Type 5: one or several typed texts ("+", "＋" or a line break between
// them), equal to any or, with the not-flag, different from all.
Fragment textListFragment(const std::string& key, const ValueFields& value) {
  std::string_view text = value[0];
  while (text.starts_with(' ')) text.remove_prefix(1);
  while (text.ends_with(' ')) text.remove_suffix(1);
  const bool negated = value[1] == "1";
  // Ends with an opening quote. The loop writes inside this literal, and the quote appended after
  // the loop closes it.
  const std::string compare = key + (negated ? " <> " : " = ") + "'";
  // Closes the current literal and opens the next. For key K, "A+B" becomes K = 'A' OR K = 'B', or
  // with the not-flag K <> 'A' AND K <> 'B'.
  const std::string separator = std::string("'") + (negated ? " AND " : " OR ") + compare;

  static constexpr std::string_view kFullWidthPlus = "＋";
  Fragment fragment;
  fragment.text = compare;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A CR LF pair counts as one separator: the CR splits and the LF after it is dropped.
    if (c == '+' || c == '\r' || text.substr(i).starts_with(kFullWidthPlus)) {
      fragment.text += separator;
      fragment.parenthesised = true;
      // The full-width plus takes several bytes in UTF-8; the loop's own ++i covers one and this
      // step the rest.
      if (c != '+' && c != '\r') i += kFullWidthPlus.size() - 1;
    } else if (c == '\n') {
      continue;
    } else {
      fragment.text += c;
      // Doubling the apostrophe keeps it inside the literal instead of ending it.
      if (c == '\'') fragment.text += '\'';
    }
  }
  fragment.text += "'";
  return fragment;
}

// yyyy/mm/dd -> yyyymmdd by position.
std::string compactDate(std::string_view date) {
  // Positions count characters from 1, and the day is the last two characters: "2024/03/09" gives
  // 2024, 03 and 09, so 20240309. The separators are not checked.
  const std::size_t length = utf8CharCount(date);
  std::string text(utf8Mid(date, 1, 4));
  text += utf8Mid(date, 6, 2);
  text += length >= 2 ? utf8Mid(date, length - 1) : date;
  return text;
}

double numberOf(const std::string& field) {
  const auto number = db::toNumber(db::Value(field));
  if (!number) throw KvError(err::kTypeMismatch, "型が一致しません。(\"" + field + "\")");
  return *number;
}

// Type 7: picked values scaled by the multiplier in front of the Data list.
std::string scaledRange(const std::string& key, std::string_view data, const ValueFields& value) {
  // The first Data token is the multiplier: with 10, picked values 12 and 16 become the bounds 120
  // and 160, which are then quoted.
  int position = 1;
  const double multiplier = toInt16(GetToken(data, position));
  return quotedRange(key, db::numberText(numberOf(value[0]) * multiplier),
                     db::numberText(numberOf(value[1]) * multiplier));
}

// Type 9: codes picked in the search window, each tested against every
// column of the key.
Fragment multiColumnFragment(const std::string& key, const ValueFields& value) {
  // GetAmpToken advances position past each "&"-joined column until the key is used up.
  std::vector<std::string> columns;
  const int end = static_cast<int>(utf8CharCount(key));
  for (int position = 1; position <= end;) columns.push_back(GetAmpToken(key, position));
  // Keeps at least one column, so each code's parentheses hold a test even for an empty key.
  if (columns.empty()) columns.emplace_back();

  const bool negated = value[2] == "1";
  const bool all = value[3] == "1";
  const char* compare = negated ? " <> " : " = ";
  const char* columnJoiner = negated ? " AND " : " OR ";
  // The joiners follow De Morgan, so the not-flag gives the exact opposite. Key a&b with codes 1
  // and 2 gives (a = '1' OR b = '1') OR (a = '2' OR b = '2'); negated, all three joiners turn to
  // AND. With the all-flag the middle joiner is AND, or OR when negated.
  const char* valueJoiner = negated ? (all ? " OR " : " AND ") : (all ? " AND " : " OR ");

  const std::vector<std::string> codes = plusSeparated(value[1]);
  Fragment fragment;
  for (std::size_t c = 0; c < codes.size(); ++c) {
    if (c > 0) fragment.text += valueJoiner;
    fragment.text += "(";
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i > 0) fragment.text += columnJoiner;
      fragment.text += columns[i] + compare + sqlQuoted(codes[c]);
    }
    fragment.text += ")";
  }
  // Each code already has its own parentheses, so an outer pair is needed only for several codes.
  fragment.parenthesised = codes.size() > 1;
  return fragment;
}

// Checks the range before the caller uses the result as an array index; what names the list in the
// error text.
int indexInList(const std::string& field, int count, const char* what) {
  const int index = listIndex(field);
  if (index < 0 || index >= count)
    throw KvError(err::kSubscript,
                  std::string("インデックスが有効範囲にありません。(") + what + " \"" + field + "\")");
  return index;
}

// Targets 2, 4, 6, 8, 10: this run's column against that run's, with an
// optional amount added or taken away.
std::string comparisonFragment(const Catalog& catalog, const std::string& key, int type, const ValueFields& value,
                               int target) {
  const int op = indexInList(value[0], 6, "比較式");
  const int sign = indexInList(value[1], 3, "符号");
  const std::string compare = cond::kComparisonOperatorsSql[static_cast<std::size_t>(op)];
  const std::string previous = funZensou(catalog, key, target);
  // Sign 0 is the blank choice: the amount field is not read and may hold anything.
  if (sign == 0) return key + compare + previous;
  const std::string signText = sign == 1 ? " + " : " - ";
  const std::string amount = unquotedNumber(value[2]);
  // For Type 3 both columns go through INT before the amount is applied; the amount itself stays
  // outside.
  if (type == 3) return "INT(" + key + ")" + compare + "INT(" + previous + ")" + signText + amount;
  return key + compare + previous + signText + amount;
}

}  // namespace

void subWhereAdd(const Catalog& catalog, std::string& where, int itemIndex, std::string_view valueText,
                 int target) {
  // The three lists are read with the same index, so it must lie inside each of them.
  if (itemIndex < 0 || itemIndex >= static_cast<int>(catalog.strKey.size()) ||
      itemIndex >= static_cast<int>(catalog.intType.size()) || itemIndex >= static_cast<int>(catalog.strData.size()))
    throw KvError(err::kSubscript, "インデックスが有効範囲にありません。(条件項目 " + std::to_string(itemIndex) + ")");
  const auto item = static_cast<std::size_t>(itemIndex);
  const std::string& key = catalog.strKey[item];
  const std::string& data = catalog.strData[item];
  const int type = catalog.intType[item];
  const ValueFields value(valueText);

  Fragment fragment;
  if (cond::isComparisonTarget(target)) {
    fragment.text = comparisonFragment(catalog, key, type, value, target);
  } else {
    switch (type) {
      case 0: fragment = checkListFragment(key, data, value); break;
      case 1: case 3: fragment.text = quotedRange(key, value[0], value[1]); break;
      case 2: case 4: fragment.text = numericRange(key, value[0], value[1]); break;
      case 5: fragment = textListFragment(key, value); break;
      case 6: fragment.text = quotedRange(key, compactDate(value[0]), compactDate(value[1])); break;
      case 7: fragment.text = scaledRange(key, data, value); break;
      // Any third field other than "0", even an empty one, selects the null test, and the two
      // bounds are then not read.
      case 8: fragment.text = value[2] != "0" ? key + " Is Null" : numericRange(key, value[0], value[1]); break;
      case 9: fragment = multiColumnFragment(key, value); break;
      default: return;
    }
    // Must come before the joiner, or a dropped row would leave a dangling " AND ".
    if (fragment.skip) return;
    // Works on the finished condition, so the builders above need to know nothing of previous
    // runs.
    if (cond::isPreviousRunTarget(target)) fragment.text = funZensou(catalog, fragment.text, target);
  }
  if (!where.empty()) where += " AND ";
  // Without parentheses, A AND K = '1' OR K = '2' would let rows with K = '2' through whatever A
  // says.
  if (fragment.parenthesised)
    where += "(" + fragment.text + ")";
  else
    where += fragment.text;
}

}  // namespace kv::analyzer
