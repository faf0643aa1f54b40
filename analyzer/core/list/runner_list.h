#pragma once
// The runner list vaSpread4, the built-in layout "配当のみ（デフォルト）":
// one row per counted run with 開催日, 開催場所, Ｒ, 馬番, 馬名, 着順, 単配当,
// 複配当, レースキー, 競走成績キー.

#include <memory>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/engine/range_name.h"
#include "analyzer/core/engine/runner_row.h"
#include "analyzer/core/model/analysis_window_model.h"
#include "common/grid/grid.h"

namespace kv::analyzer {

inline constexpr long kRunnerListColumns = 10;
inline constexpr long kRunnerListHorseNumberColumn = 4;
inline constexpr long kRunnerListRaceKeyColumn = 9;
inline constexpr long kRunnerListResultKeyColumn = 10;
// Rows the list keeps when the window's chkSeigen is ticked.
inline constexpr long kRunnerListLimit = 2000;

// Writes the list for one scan; prepared once so that appending a row costs
// no catalog searches.
class RunnerListWriter {
 public:
  RunnerListWriter(AnalyzerState& state, Grid& list);

  // Titles, widths and cell kinds; empties the list.
  void writeHeader();
  // Appends the run of the current row.
  void append(const RunnerRow& row);

 private:
  // Column col of row r: the label of the row's column `column`.
  void putLabel(long col, long r, RangeLabeler& labeler, const RunnerRow& row, int column);

  Grid* list_;
  RangeLabeler course_, raceNumber_, horseNumber_, horseName_, finish_;
  std::string scratch_;
};

// subIchiranSet: header (rowFlag false) or one appended run (rowFlag true).
void subIchiranSet(AnalyzerState& state, bool rowFlag, const RunnerRow* row, Grid& list, AnalysisWindowModel& window);

}  // namespace kv::analyzer
