#pragma once
// The analysis statements built from a window: the single-horse analysis,
// the pair-bet base statement and the partners of one axis runner. Pure text
// builders: none of them runs its statement. Each reports a failing step to
// the error logger under its own name ("funSqlCreate2", "funSqlCreateUma")
// and goes on, so it always returns a text.

#include <string>
#include <string_view>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/model/analysis_window_model.h"
#include "analyzer/core/model/pair_bet_window_model.h"
#include "analyzer/core/query/query_parts.h"

namespace kv::analyzer {

// The single-horse analysis: runner rows with payouts, results and odds,
// WHERE from funWhere (with "$" stripped), the key columns, ordered by the
// keys or else by D番組データ.レースキー (the race counting relies on it).
std::string funSqlCreate2(const AnalyzerState& state, const AnalysisWindowModel& window);

// The pair-bet base statement of an analysis window, kind 1 … 3 (1 BOX and
// 3 axis from the conditions, 2 axis from the favorite in txtJiku; 0 the
// window's favorite link txtFavorite): key columns added, ordered by race
// key and horse number.
std::string funSqlCreateUma(const AnalyzerState& state, const AnalysisWindowModel& window, int kind);
// The same for the pair-bet window (called with kind 0: txtFavorite(0)).
std::string funSqlCreateUma(const AnalyzerState& state, const PairBetWindowModel& window, int kind);

// The partners of axis runner horseNo in race raceKey (texts as the base
// statement gave them): kind 0 from txtFavorite(1) of the pair-bet window,
// 2 the conditions, 3 the favorite in txtJiku, 1 every other runner (as kind
// 0 on the analysis window, which has no partner favorite). With keys on the
// analysis window the partners come sorted by them. Failures are reported
// under "funSqlCreateUma".
std::string funSqlCreateUmaRace(const AnalyzerState& state, const AnalysisWindowModel& window,
                                std::string_view raceKey, std::string_view horseNo, int kind);
std::string funSqlCreateUmaRace(const AnalyzerState& state, const PairBetWindowModel& window,
                                std::string_view raceKey, std::string_view horseNo, int kind);

}  // namespace kv::analyzer
