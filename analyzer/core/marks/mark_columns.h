#pragma once
// The columns of the mark statistics tables (本日の印別成績, 過去の印別成績):
// four runner columns, the 50 rate columns and the ten per-race standing
// columns, in table order. Outside add-ins read these tables by column name.

#include <array>
#include <string>

namespace kv::analyzer::marks {

inline constexpr const char* kTodayMarkTable = "本日の印別成績";
inline constexpr const char* kPastMarkTable = "過去の印別成績";

inline constexpr int kRateColumnCount = 50;
inline constexpr int kStandingColumnCount = 10;

// Index of each rate column among the 50.
namespace rate {
inline constexpr int kBase = 0;  // 基準勝率, 基準連対率, 基準複勝率, 基準２着率, 基準３着率
inline constexpr int kQpt = 5;   // each source: 勝率, 連対率, 複勝率, ２着率, ３着率, 勝率差
inline constexpr int kInfo = 11;
inline constexpr int kTenkai = 17;
inline constexpr int kPaddock = 23;
inline constexpr int kOdds = 29;
inline constexpr int kJockey = 35;     // 騎手２着率, 騎手３着率, 騎手勝率差
inline constexpr int kTotal = 38;      // 総合 勝率 … 勝率差
inline constexpr int kLateTotal = 44;  // 直前総合 勝率 … 勝率差
// Offsets inside a six-column source block.
inline constexpr int kWin = 0, kTop2 = 1, kTop3 = 2, kSecond = 3, kThird = 4, kWinDiff = 5;
}  // namespace rate

// The 50 rate column names in table order.
const std::array<std::string, kRateColumnCount>& markRateColumns();

// The ten standing columns: the rate column each ranks (index among the 50)
// and its name (the ranked column + "順位"), in the order they are added.
struct StandingColumn {
  int rateIndex;
  std::string name;
};
const std::array<StandingColumn, kStandingColumnCount>& markStandingColumns();

// "CREATE TABLE " + table + " (…)": the runner columns, the rate columns as
// SINGLE, the standing columns as INTEGER and the primary key (レースキー,馬番).
std::string markCreateStatement(const std::string& table);

}  // namespace kv::analyzer::marks
