#pragma once
// The mark statistics tables: subMarkBunseki turns every runner's marks and
// indices into estimated rates and writes them, one row per runner, to
// 本日の印別成績 (today's card) or 過去の印別成績 (all past races), with the
// ten per-race standing columns. Only today's table is registered in
// Sアドイン項目管理, through which outside add-ins offer its columns.
//
// A run replaces its table as a whole: the rows are written into a work
// table in one transaction, which then takes the table's place (and, today,
// its registry rows) in a second one; when a statement fails, the table is
// left as it was before the run. A runner without a
// usable m (基準オッズ missing or 0.1) or with incomplete jockey rates
// (騎手期待単勝率 present, 連対率 or 3着内率 missing) gets no row at all; the
// run's log entry (a notice under "subMarkBunseki") says how many were left
// out and names the first of them.

#include <optional>
#include <string>
#include <vector>

#include "analyzer/core/analyzer_state.h"
#include "common/ui/ui.h"

namespace kv::analyzer::marks {

struct MarkRunResult {
  bool ok = false;
  std::string table;
  long written = 0;                            // rows of the table
  long skippedNoBaseOdds = 0;                  // runners without a usable m
  long skippedIncompleteJockey = 0;            // runners whose jockey rates are incomplete
  std::vector<std::string> skippedResultKeys;  // the first kMaxNamedSkips of them, in query order
  std::string logText;                         // the notice written at the end of the run
};

inline constexpr std::size_t kMaxNamedSkips = 10;

// subMarkBunseki: builds 本日の印別成績 when today is set, else 過去の印別成績.
// Shows the progress window; does not test its cancel flag. Failures are
// reported under "subMarkBunseki" and give ok false.
MarkRunResult subMarkBunseki(AnalyzerState& state, Ui& ui, bool today);

// The menu commands: "本日の印別成績作成" runs today's build; "過去の印別成績作成"
// first asks "過去の印別成績を全作成します。よろしいですか？" (Yes / No).
// Nothing when the question was answered No.
MarkRunResult mnuMarkSeiseki(AnalyzerState& state, Ui& ui);
std::optional<MarkRunResult> mnuMarkSeisekiOld(AnalyzerState& state, Ui& ui);

}  // namespace kv::analyzer::marks
