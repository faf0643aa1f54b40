#pragma once
// Creating an aggregated favorite from an analysis window that was analysed
// with aggregation keys: the result grid becomes a statistics table named by
// the favorite, the twenty key slots a row of 集計お気に入り, and today's table
// 「本日の」 + name is created (when missing) and registered with its ten
// statistics columns in Sアドイン項目管理.

#include <string>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/model/analysis_window_model.h"
#include "common/ui/ui.h"

namespace kv::analyzer::syukei {

enum class SyukeiAddOutcome {
  Created,      // every step succeeded
  NoResult,     // the window has no result ("分析実行を行ってから追加して下さい")
  NoKeys,       // analysed without keys
  Cancelled,    // no name given: nothing changed
  NameRefused,  // the name cannot be a table name: nothing changed
  Failed,       // a step failed (reported under "subSyukeiFavoAdd"); what was written stays
};

struct SyukeiAddResult {
  SyukeiAddOutcome outcome = SyukeiAddOutcome::Cancelled;
  std::string name;  // strFavoName: the name entered, trimmed
};

// The menu command "集計お気に入り作成" on the active analysis window: refuses a
// window without a result (fewer than 2 result columns) or analysed without
// keys (column 1 titled "総件数"), each with its message, then subSyukeiFavoAdd.
SyukeiAddResult mnuSyukeiFavoAdd(AnalyzerState& state, AnalysisWindowModel& window, Ui& ui);

// subSyukeiFavoAdd: asks for the name (the window's caption proposed), then
// creates or replaces the aggregated favorite, in one transaction. Statistics
// table: one column per result column, named by its title, SINGLE for a
// decimal cell in row 1, LONG for an integer cell, else CHAR(50); one row per
// result row holding the texts the cells show. A name that cannot be a table
// name is refused with a message before anything is changed. Clears the
// window's unsaved-changes flag.
SyukeiAddResult subSyukeiFavoAdd(AnalyzerState& state, AnalysisWindowModel& window, Ui& ui);

}  // namespace kv::analyzer::syukei
