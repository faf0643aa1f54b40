#pragma once
// The aggregation keys of a pair-bet scan read from one statement: for each
// key its raw value and label (funRangeName with the window's range text,
// kind "9" labelled by the value itself), and the group's key text, the
// labels joined without separator.

#include <array>
#include <string>
#include <vector>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/engine/range_name.h"
#include "analyzer/core/engine/runner_row.h"
#include "analyzer/core/pairbet/cls_umaren.h"

namespace kv::analyzer {

class PairKeyReader {
 public:
  // names/ranges: the keys in slot order (at most kUmarenMaxKeys). A key
  // whose column the statement lacks is reported under `procedure` and
  // reads as Null.
  PairKeyReader(AnalyzerState& state, const std::vector<std::string>& names, const std::vector<std::string>& ranges,
                const RunnerRow& row, const char* procedure);

  int count() const { return static_cast<int>(keys_.size()); }
  // Reads the keys of the current row.
  void read(const RunnerRow& row);
  const db::Value* values() const { return values_.data(); }
  const std::string* labels() const { return labels_.data(); }
  const std::string& keyText() const { return keyText_; }

 private:
  struct Key {
    int column = -1;
    RangeLabeler labeler;
  };
  std::vector<Key> keys_;
  std::array<db::Value, kUmarenMaxKeys> values_{};
  std::array<std::string, kUmarenMaxKeys> labels_{};
  std::string keyText_;
};

}  // namespace kv::analyzer
