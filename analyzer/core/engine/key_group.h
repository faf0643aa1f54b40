#pragma once
// The aggregation keys of one scan: for each filled key slot its name, its
// labelling and the running state of its current group (label, value sum).

#include <cstdint>
#include <string>
#include <vector>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/engine/range_name.h"
#include "analyzer/core/engine/runner_row.h"
#include "analyzer/core/model/analysis_window_model.h"

namespace kv::analyzer {

class KeyGroup {
 public:
  // Keys from the non-empty slots txtKomoku(0 … 19); key i uses txtRange(i).
  // A key whose column the statement lacks is reported under
  // "subKekkaHyouji" and reads as Null.
  KeyGroup(AnalyzerState& state, const AnalysisWindowModel& window, const RunnerRow& row);

  std::size_t count() const { return names_.size(); }
  const std::vector<std::string>& names() const { return names_; }
  const std::vector<std::string>& labels() const { return labels_; }

  // Labels of every key from the row; the value sums start again.
  void startGroup(const RunnerRow& row);
  // True when the row closes the current group (the first key that breaks
  // decides); a kind "9" key that breaks gets its average as label.
  bool breaksAt(const RunnerRow& row, long groupRuns);
  // Adds the row's key values to the sums of keys ranged by kind "2" or above.
  void addValues(const RunnerRow& row);
  // Labels every kind "9" key with its group average (after the last row).
  void labelAverages(long groupRuns);

 private:
  struct Key {
    int column = -1;        // result column, -1 when missing
    bool averaged = false;  // kind "9": groups of groupSize runs labelled by their average
    long groupSize = 0;
    bool summed = false;    // range text starting at "2" or above
    float sum = 0;          // S_i, single precision
    // The last value labelled and its label: rows come sorted by the keys,
    // so most rows repeat the value of the row before.
    bool hasLast = false;
    int lastType = 0;
    std::int64_t lastInteger = 0;
    double lastReal = 0;
    std::string lastText;
    std::string lastLabel;
  };

  // The label of the row's value of key i.
  const std::string& labelOf(std::size_t i, const RunnerRow& row);
  std::string averageLabel(const Key& key, long groupRuns) const;

  std::vector<std::string> names_;
  std::vector<std::string> labels_;
  std::vector<Key> keys_;
  std::vector<RangeLabeler> labelers_;
};

}  // namespace kv::analyzer
