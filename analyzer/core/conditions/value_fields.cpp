/*
 * Splits condition value texts into fields, list parts and code/label pairs; the fields are cut
 * once in the constructor and then read by index.
 */
#include "analyzer/core/conditions/value_fields.h"

#include "common/errors.h"
#include "common/text/number_text.h"
#include "common/text/tokens.h"
#include "common/text/utf8_chars.h"

namespace kv::analyzer {

ValueFields::ValueFields(std::string_view valueText) {
  const int end = static_cast<int>(utf8CharCount(valueText));
  int position = 1;
  while (position <= end) fields_.push_back(GetToken(valueText, position));
}

const std::string& ValueFields::operator[](std::size_t i) const {
  // A static string gives the past-the-end case something to refer to that outlives the call.
  static const std::string empty;
  return i < fields_.size() ? fields_[i] : empty;
}

std::vector<std::string> plusSeparated(std::string_view field) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t plus = field.find('+', start);
    // Empty parts are kept, so "01++02" gives "01", "" and "02"; the part after the last plus ends
    // the loop.
    parts.emplace_back(field.substr(start, plus == std::string_view::npos ? std::string_view::npos : plus - start));
    if (plus == std::string_view::npos) return parts;
    start = plus + 1;
  }
}

namespace {

// The first colon separates code from label, so a label may itself contain colons: "1:a:b" splits
// into "1" and "a:b".
std::size_t colonOf(std::string_view entry) {
  const std::size_t colon = entry.find(':');
  if (colon == std::string_view::npos)
    throw KvError(err::kInvalidCall, "プロシージャの呼び出し、または引数が不正です。(選択肢 \"" + std::string(entry) +
                                         "\" に \":\" がありません)");
  return colon;
}

}  // namespace

std::string entryCode(std::string_view entry) { return std::string(entry.substr(0, colonOf(entry))); }

std::string entryLabel(std::string_view entry) { return std::string(entry.substr(colonOf(entry) + 1)); }

int listIndex(std::string_view field) { return toInt16(field); }

}  // namespace kv::analyzer
