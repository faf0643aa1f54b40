#pragma once
// The pair-bet analyses: 馬連, ワイド, 馬単 and ３連複 (枠連 where 馬連 was not
// sold) bought as BOX or flow over the runners of the analysis statements.
// Everything runs on the user-interface thread; the scans let pending events
// run before each base row and stop when the progress window's cancel flag
// is set (false, grids as far as written).

#include <string>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/model/analysis_window_model.h"
#include "analyzer/core/model/pair_bet_window_model.h"
#include "common/ui/ui.h"

namespace kv::analyzer {

// Buffered runners per race (BOX) or partners per axis (flow).
inline constexpr int kPairBetMaxRunners = 18;

// subKekkaHyoujiUma2: the pair analysis of the analysis window over
// `statement` (funSqlCreateUma of kind 1 BOX, 2 partner flow or 3 axis
// flow). Groups by the key slots (at most 6: more are reported and the
// first 6 used), writes one row per bet and group into vaSpread2 (sorted by
// the hidden key values, then the bet order; the key count in its Tag and in
// the window's keyColumnCount) and the counted runners into vaSpread4. A
// single-horse kind is refused (KvError 5, logged). False when
// the statement gives no row (message unless silent), fails, or is
// cancelled. Failing steps — a 19th runner of a race, a 19th partner of an
// axis, a partner statement that fails — are reported under
// "subKekkaHyoujiUma2" and the scan goes on.
bool subKekkaHyoujiUma2(AnalyzerState& state, AnalysisWindowModel& window, Ui& ui, const std::string& statement,
                        AnalysisKind kind, bool silent);

// subBunsekiUmaren: the pair-bet window's analysis command: "分析中です" in the
// progress window, the base statement (funSqlCreateUma, kind 0) counted by
// subKekkaHyoujiUma, the progress window closed. Failures are reported under
// "subBunseki".
bool subBunsekiUmaren(AnalyzerState& state, PairBetWindowModel& window, Ui& ui);

// subKekkaHyoujiUma: the pair-bet window's count, without keys and without
// runner list: optSyurui 0 flows from the runners of txtFavorite(0) to the
// partners of txtFavorite(1); 1 buys the BOX of the runners of
// txtFavorite(0). Writes one 11-column row per bet into vaSpread2.
// Failing steps are reported under "subKekkaHyoujiUma".
bool subKekkaHyoujiUma(AnalyzerState& state, PairBetWindowModel& window, Ui& ui, const std::string& statement);

}  // namespace kv::analyzer
