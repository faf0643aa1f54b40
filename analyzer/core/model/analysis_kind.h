#pragma once
// The analysis kinds of an analysis window: the option chosen in its
// optSyurui, which decides the statement the engine runs. Each window has its
// own; the numbers are those condition files write on their MODE line.

#include <array>

namespace kv::analyzer {

enum class AnalysisKind : int {
  SingleHorse = 0,      // "単複分析": win and place statistics (funSqlCreate2)
  PairBox = 1,          // "馬連ＢＯＸ分析": pairs among the runners meeting the conditions
  PairPartnerFlow = 2,  // "馬連流し相手分析": axis from txtJiku, partners meet the conditions
  PairAxisFlow = 3,     // "馬連流し軸馬分析": axis meets the conditions, partners from txtJiku
};

inline constexpr AnalysisKind kLastAnalysisKind = AnalysisKind::PairAxisFlow;

inline constexpr std::array<const char*, 4> kAnalysisKindCaptions = {"単複分析", "馬連ＢＯＸ分析", "馬連流し相手分析",
                                                                      "馬連流し軸馬分析"};

inline constexpr bool isPairBetKind(AnalysisKind kind) { return kind != AnalysisKind::SingleHorse; }

}  // namespace kv::analyzer
