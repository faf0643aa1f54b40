/*
 * Finds the key columns once in the constructor, then refills the same values, labels and joined
 * key text on each read(), so what values(), labels() and keyText() return holds only until the
 * next read().
 */
#include "analyzer/core/pairbet/pair_key_reader.h"

#include "common/errors.h"
#include "common/log/error_logger.h"
#include "common/db/db_errors.h"

namespace kv::analyzer {

PairKeyReader::PairKeyReader(AnalyzerState& state, const std::vector<std::string>& names,
                             const std::vector<std::string>& ranges, const RunnerRow& row, const char* procedure) {
  const std::size_t count = std::min<std::size_t>(names.size(), kUmarenMaxKeys);
  keys_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& range = i < ranges.size() ? ranges[i] : std::string();
    const int column = row.columnIndex(names[i]);
    if (column < 0)
      errorLogger().error(ErrorInfo{err::kFieldNotFound, "このコレクションには項目がありません。(" + names[i] + ")"}, procedure);
    // A missing column still takes its slot, with a negative column, so slot i keeps belonging to
    // names[i].
    keys_.push_back(Key{column, RangeLabeler(state, names[i], range, false)});
  }
}

void PairKeyReader::read(const RunnerRow& row) {
  keyText_.clear();
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    Key& key = keys_[i];
    values_[i] = key.column < 0 ? db::Value(db::Null{}) : row.value(key.column);
    labels_[i] = key.labeler.label(values_[i]);
    keyText_ += labels_[i];
  }
}

}  // namespace kv::analyzer
