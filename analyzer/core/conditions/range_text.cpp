/*
 * Turns the text form of an aggregation range into a kind and its arguments, and builds the group
 * labels for intervals and bounds. effectiveRangeText picks the text in force and parseRange
 * splits it, leaving the arguments as strings. Conversion waits until number() or bounds() is
 * called, so a malformed number throws there and not while parsing. Both label functions format
 * their limits through rangeNumberText.
 */
#include "analyzer/core/conditions/range_text.h"

#include <cmath>
#include <cstdio>

#include "analyzer/core/conditions/run_prefix.h"
#include "common/db/value.h"
#include "common/errors.h"
#include "common/text/tokens.h"
#include "common/text/utf8_chars.h"

namespace kv::analyzer {
namespace {

double numberOf(const std::string& token) {
  const auto number = db::toNumber(db::Value(token));
  if (!number) throw KvError(err::kTypeMismatch, "型が一致しません。(集計範囲 \"" + token + "\")");
  return *number;
}

}  // namespace

double AggregationRange::number() const {
  if (args.empty()) throw KvError(err::kTypeMismatch, "型が一致しません。(集計範囲 \"" + kind + "\")");
  return numberOf(args.front());
}

std::vector<double> AggregationRange::bounds() const {
  std::vector<double> values;
  values.reserve(args.size());
  for (const std::string& arg : args) values.push_back(numberOf(arg));
  return values;
}

AggregationRange parseRange(std::string_view rangeText) {
  AggregationRange range;
  // Positions count characters from 1, not bytes, so the end comes from utf8CharCount and the rest
  // of a statement from utf8Mid.
  const int end = static_cast<int>(utf8CharCount(rangeText));
  int position = 1;
  range.kind = GetToken(rangeText, position);
  if (range.kind == "4") {
    if (position <= end) range.args.push_back(GetToken(rangeText, position));
    if (position <= end) range.lookupStatement = std::string(utf8Mid(rangeText, static_cast<std::size_t>(position)));
    return range;
  }
  // The list ends at the first empty token (a trailing line break gives one).
  while (position <= end) {
    std::string token = GetToken(rangeText, position);
    if (token.empty()) break;
    range.args.push_back(std::move(token));
  }
  return range;
}

std::string effectiveRangeText(const Catalog& catalog, std::string_view keyText, std::string_view slotRange) {
  if (!slotRange.empty()) return std::string(slotRange);
  // The run prefix is dropped first, so a previous-run key takes the same default range as the
  // plain item.
  const auto index = catalog.itemIndex(cond::splitRunPrefix(keyText).item);
  if (!index || *index < 0 || static_cast<std::size_t>(*index) >= catalog.strRange.size()) return {};
  return catalog.strRange[static_cast<std::size_t>(*index)];
}

std::string rangeNumberText(float value) {
  // Also catches negative zero, which "%.7g" would print as "-0".
  if (value == 0) return "0";
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  std::string text = buffer;
  if (const auto e = text.find('e'); e != std::string::npos) text[e] = 'E';
  return text;
}

std::string intervalLabel(std::optional<double> value, float width) {
  if (width == 0) throw KvError(err::kDivisionByZero, "0 で除算しました。");
  const double v = value.value_or(0.0);
  // Rounding down keeps negative values in the right interval: -3 with width 5 gives floor(-0.6) =
  // -1, so lower is -5 and the label "-5～0".
  const double lower = std::floor(v / width) * width;
  return rangeNumberText(static_cast<float>(lower)) + "～" + rangeNumberText(static_cast<float>(lower + width));
}

std::string boundsLabel(std::optional<double> value, const std::vector<double>& bounds) {
  if (!value || bounds.empty()) return {};
  const auto text = [](double bound) { return rangeNumberText(static_cast<float>(bound)); };
  if (bounds.size() == 1) return text(bounds.front()) + "～";
  if (*value < bounds.front()) return "～" + text(bounds.front());
  for (std::size_t i = 0; i + 1 < bounds.size(); ++i)
    if (bounds[i] <= *value && *value < bounds[i + 1]) return text(bounds[i]) + "～" + text(bounds[i + 1]);
  // With ascending bounds this is the case of a value at or above the last one: for 1200 and 1600,
  // 1700 gives "1600～".
  return text(bounds.back()) + "～";
}

}  // namespace kv::analyzer
