#pragma once
// The analysis kinds (intBunsekiMode): the option chosen in the analysis
// window's optSyurui, which decides the statement the engine runs.

#include <array>

namespace kv::analyzer {

inline constexpr int kSingleHorseAnalysis = 0;  // funSqlCreate2
inline constexpr int kPairBoxAnalysis = 1;      // pairs among the runners meeting the conditions
inline constexpr int kPairPartnerAnalysis = 2;  // axis from txtJiku, partners meet the conditions
inline constexpr int kPairAxisAnalysis = 3;     // axis meets the conditions, partners from txtJiku

inline constexpr std::array<const char*, 4> kAnalysisKindCaptions = {"単複分析", "馬連ＢＯＸ分析", "馬連流し相手分析",
                                                                      "馬連流し軸馬分析"};

}  // namespace kv::analyzer
