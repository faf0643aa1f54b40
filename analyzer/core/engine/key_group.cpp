/*
 * Splits rows sorted by the keys into groups and names each group. startGroup must run first:
 * breaksAt compares a row with the labels it stored, and addValues adds to the sums it cleared.
 * breaksAt has to see a row before addValues does, or the closing average would include a row of
 * the next group. Labels come from one RangeLabeler per key, behind a cache of the last value, and
 * labelAverages finishes the last group, which no row closes.
 */
#include "analyzer/core/engine/key_group.h"

#include <cstdlib>

#include "common/errors.h"
#include "common/grid/cell_number_text.h"
#include "common/log/error_logger.h"
#include "common/db/db_errors.h"

namespace kv::analyzer {
namespace {

// The number at the start of a text, as far as it reads as one ("50" of
// "50 件"); 0 when it starts with no number.
long leadingNumber(const std::string& text) { return std::strtol(text.c_str(), nullptr, 10); }

}  // namespace

KeyGroup::KeyGroup(AnalyzerState& state, const AnalysisWindowModel& window, const RunnerRow& row) {
  for (int slot = 0; slot < kKeySlots; ++slot)
    if (!window.txtKomoku[static_cast<std::size_t>(slot)].empty())
      names_.push_back(window.txtKomoku[static_cast<std::size_t>(slot)]);
  labels_.resize(names_.size());
  for (std::size_t i = 0; i < names_.size(); ++i) {
    const std::string& range = window.txtRange[i];
    Key key;
    key.column = row.columnIndex(names_[i]);
    if (key.column < 0)
      errorLogger().error(ErrorInfo{err::kFieldNotFound, "このコレクションには項目がありません。(" + names_[i] + ")"}, "subKekkaHyouji");
    key.averaged = range.starts_with("9");
    // "9,5" gives a size of 5, so breaksAt closes the group once 5 runs are in. Without a size it
    // is 0, and then every row breaks.
    if (key.averaged) key.groupSize = range.size() > 2 ? leadingNumber(range.substr(2)) : 0;
    key.summed = !range.empty() && static_cast<unsigned char>(range[0]) >= '2';
    keys_.push_back(key);
    labelers_.emplace_back(state, names_[i], range, false);
  }
}

std::string KeyGroup::averageLabel(const Key& key, long groupRuns) const {
  return groupRuns == 0 ? std::string() : formatFixedPlaces(static_cast<double>(key.sum) / groupRuns, 2);
}

// Returns a reference to the cached label, which the next call for the same key may overwrite;
// startGroup therefore keeps its own copy in labels_.
const std::string& KeyGroup::labelOf(std::size_t i, const RunnerRow& row) {
  Key& key = keys_[i];
  if (key.column < 0) {
    if (!key.hasLast) key.lastLabel = labelers_[i].label(db::Null{});
    key.hasLast = true;
    return key.lastLabel;
  }
  const int type = row.columnType(key.column);
  // The storage class must match first, because an integer 1 and a text "1" are remembered in
  // different fields.
  if (key.hasLast && type == key.lastType) {
    switch (type) {
      case SQLITE_NULL: return key.lastLabel;
      case SQLITE_INTEGER:
        if (row.integerAt(key.column) == key.lastInteger) return key.lastLabel;
        break;
      case SQLITE_FLOAT:
        if (row.realAt(key.column) == key.lastReal) return key.lastLabel;
        break;
      default:
        if (row.textAt(key.column) == key.lastText) return key.lastLabel;
    }
  }
  key.hasLast = true;
  key.lastType = type;
  if (type == SQLITE_INTEGER) key.lastInteger = row.integerAt(key.column);
  if (type == SQLITE_FLOAT) key.lastReal = row.realAt(key.column);
  if (type == SQLITE_TEXT || type == SQLITE_BLOB) key.lastText.assign(row.textAt(key.column));
  key.lastLabel = labelers_[i].label(row.value(key.column));
  return key.lastLabel;
}

void KeyGroup::startGroup(const RunnerRow& row) {
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    labels_[i] = labelOf(i, row);
    keys_[i].sum = 0;
  }
}

bool KeyGroup::breaksAt(const RunnerRow& row, long groupRuns) {
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    Key& key = keys_[i];
    if (key.averaged) {
      if (groupRuns >= key.groupSize) {
        labels_[i] = averageLabel(key, groupRuns);
        return true;
      }
    } else if (labelOf(i, row) != labels_[i]) {
      return true;
    }
  }
  return false;
}

void KeyGroup::addValues(const RunnerRow& row) {
  for (Key& key : keys_) {
    if (!key.summed || key.column < 0) continue;
    if (row.columnType(key.column) == SQLITE_NULL) continue;
    const auto number = row.numberAt(key.column);
    if (!number) {
      errorLogger().error(ErrorInfo{err::kTypeMismatch, "型が一致しません。"}, "subKekkaHyouji");
      continue;
    }
    // The sum is rounded to single precision after each row, so 16777216 + 1 stays 16777216;
    // rounding once at the end could give another average.
    key.sum = static_cast<float>(static_cast<double>(key.sum) + *number);
  }
}

void KeyGroup::labelAverages(long groupRuns) {
  for (std::size_t i = 0; i < keys_.size(); ++i)
    if (keys_[i].averaged) labels_[i] = averageLabel(keys_[i], groupRuns);
}

}  // namespace kv::analyzer
