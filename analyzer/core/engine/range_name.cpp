/*
 * Turns a key's value into its group label in two stages: the constructor resolves the catalog
 * item, parses the range text and prepares what its kind needs, then label() applies that to one
 * value after another. labelOfText is a shortcut for texts that falls back to label() when the
 * kind has to compute something. A KvError is logged and leads to a plainer label instead of
 * ending the scan. Store look-ups are remembered, so labelling changes the object.
 */
#include "analyzer/core/engine/range_name.h"

#include "analyzer/core/conditions/run_prefix.h"
#include "common/db/sql_literal.h"
#include "common/errors.h"
#include "common/log/error_logger.h"
#include "common/text/tokens.h"
#include "common/text/utf8_chars.h"

namespace kv::analyzer {
namespace {

constexpr const char* kRotationItem = "ローテーション";
constexpr const char* kFirstStart = "初出走";

bool isEmptyValue(const db::Value& value) {
  if (db::isNull(value)) return true;
  const auto* text = std::get_if<std::string>(&value);
  return text && text->empty();
}

// Nothing for an empty value, the number otherwise; a text that is no number
// counts as empty, as the interval kinds read it.
std::optional<double> numberOrEmpty(const db::Value& value) {
  if (isEmptyValue(value)) return std::nullopt;
  return db::toNumber(value);
}

}  // namespace

RangeLabeler::RangeLabeler(AnalyzerState& state, const std::string& keyName, const std::string& rangeText,
                           bool listFlag)
    : state_(&state), listFlag_(listFlag) {
  const Catalog& catalog = state.catalog;
  const std::string item = cond::splitRunPrefix(keyName).item;
  isRotation_ = item == kRotationItem;
  const auto index = catalog.itemIndex(item);
  if (!index) return;  // an unknown item shows its values as they are: kind stays empty
  range_ = parseRange(effectiveRangeText(catalog, keyName, rangeText));
  if (range_.kind.empty()) range_.kind = "0";
  try {
    if (range_.kind == "1" && static_cast<std::size_t>(*index) < catalog.strData.size()) {
      int position = 1;
      const std::string& data = catalog.strData[static_cast<std::size_t>(*index)];
      const int end = static_cast<int>(utf8CharCount(data));
      while (position <= end) {
        const std::string entry = GetToken(data, position);
        const auto colon = entry.find(':');
        // The split is at the first colon, so "1:A:B" names code 1 as "A:B". emplace keeps the
        // first of duplicate codes, and an entry without a colon is dropped.
        if (colon != std::string::npos) codeNames_.emplace(entry.substr(0, colon), entry.substr(colon + 1));
      }
    } else if (range_.kind == "2" && !listFlag_) {
      step_ = static_cast<float>(range_.number());
    } else if (range_.kind == "3" && !listFlag_) {
      bounds_ = range_.bounds();
    } else if (range_.kind == "4" && !listFlag_) {
      pieceWidth_ = static_cast<long>(range_.number());
    }
  } catch (const KvError& e) {
    errorLogger().error(e, "funRangeName");
    range_.kind = "0";
  }
  const std::string& kind = range_.kind;
  // Worked out after the catch, which may have set the kind back to "0". Kinds 2 to 4 count as
  // text only under the list flag, just as label() treats them.
  labelsAsText_ = !(kind == "1" || (!listFlag_ && (kind == "2" || kind == "3" || kind == "4")));
}

std::string_view RangeLabeler::labelOfText(std::string_view text, std::string& scratch) {
  // An empty text needs label(), since a rotation key shows kFirstStart for it and kind 2 counts
  // it as 0.
  if (!text.empty()) {
    if (labelsAsText_) return text;
    if (range_.kind == "1") {
      const auto found = codeNames_.find(text);
      return found != codeNames_.end() ? std::string_view(found->second) : text;
    }
  }
  scratch = label(db::Value(std::string(text)));
  return scratch;
}

std::string RangeLabeler::label(const db::Value& value) {
  if (isEmptyValue(value)) {
    if (isRotation_) return kFirstStart;
    if (db::isNull(value)) return {};
  }
  const std::string& kind = range_.kind;
  if (kind == "1") {
    const auto found = codeNames_.find(db::toText(value));
    return found != codeNames_.end() ? found->second : db::toText(value);
  }
  if (!listFlag_) {
    try {
      if (kind == "2") return intervalLabel(numberOrEmpty(value), step_);
      if (kind == "3") return boundsLabel(numberOrEmpty(value), bounds_);
    } catch (const KvError& e) {
      errorLogger().error(e, "funRangeName");
      return db::toText(value);
    }
    if (kind == "4") {
      const std::string text = db::toText(value);
      // A width of 0 would never move start on, so the loop below would not end.
      if (pieceWidth_ < 1) return text;
      std::string names;
      const std::size_t length = utf8CharCount(text);
      bool first = true;
      for (std::size_t start = 1; start <= length; start += static_cast<std::size_t>(pieceWidth_)) {
        const auto name = lookUpPiece(std::string(utf8Mid(text, start, static_cast<std::size_t>(pieceWidth_))));
        if (!name) continue;
        // first is kept apart from names being empty, because a piece may have an empty name: ""
        // and "A" give ",A".
        names += (first ? "" : ",") + *name;
        first = false;
      }
      return names;
    }
  }
  return db::toText(value);
}

// The first field of the first row of the lookup statement for one piece
// (nothing when there is no row). The store does not change during a scan,
// so each piece is looked up once.
std::optional<std::string> RangeLabeler::lookUpPiece(const std::string& piece) {
  if (const auto known = lookedUp_.find(piece); known != lookedUp_.end()) return known->second;
  std::optional<std::string> name;
  try {
    std::string sql = range_.lookupStatement;
    if (const auto at = sql.find("@DATA"); at != std::string::npos) sql.replace(at, 5, sqlEscaped(piece));
    requireDbMain(*state_);
    auto record = state_->dbMain->openSnapshot(sql);
    if (!record->eof() && record->fieldCount() > 0) name = db::toText(record->field(0));
    record->Close();
  } catch (const KvError& e) {
    errorLogger().error(e, "funRangeName");
  }
  // A failed or rowless look-up is stored as nothing too, so a bad statement is logged once per
  // piece, not once per row, and label() leaves the piece out.
  lookedUp_.emplace(piece, name);
  return name;
}

// Builds a labeler for a single value, so each call parses the range again and forgets its
// look-ups; code that labels many rows should hold a RangeLabeler.
std::string funRangeName(AnalyzerState& state, const std::string& keyName, const db::Value& value, bool listFlag,
                         const std::string& rangeText) {
  return RangeLabeler(state, keyName, rangeText, listFlag).label(value);
}

}  // namespace kv::analyzer
