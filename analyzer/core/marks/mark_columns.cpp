/*
 * Builds the column names of the mark statistics tables and the CREATE TABLE text made from them.
 * The rate names are generated in the order that the indexes in namespace rate assume, and the
 * standing columns find their ranked rate through those indexes, so names and indexes must change
 * together. Both lists are built on first use and then shared.
 */
#include "analyzer/core/marks/mark_columns.h"

namespace kv::analyzer::marks {

const std::array<std::string, kRateColumnCount>& markRateColumns() {
  static const std::array<std::string, kRateColumnCount> columns = [] {
    std::array<std::string, kRateColumnCount> c;
    // The loops below fill the array exactly: 5 base names, 5 × 6 source names, 3 jockey names and
    // 2 × 6 totals make 50. A further name needs a larger kRateColumnCount.
    std::size_t i = 0;
    for (const char* rate : {"勝率", "連対率", "複勝率", "２着率", "３着率"}) c[i++] = std::string("基準") + rate;
    for (const char* source : {"ＱＰＴ", "情報", "展開", "パドック", "オッズ"})
      for (const char* rate : {"勝率", "連対率", "複勝率", "２着率", "３着率", "勝率差"})
        c[i++] = std::string(source) + rate;
    for (const char* rate : {"２着率", "３着率", "勝率差"}) c[i++] = std::string("騎手") + rate;
    for (const char* total : {"総合", "直前総合"})
      for (const char* rate : {"勝率", "連対率", "複勝率", "２着率", "３着率", "勝率差"})
        c[i++] = std::string(total) + rate;
    return c;
  }();
  return columns;
}

const std::array<StandingColumn, kStandingColumnCount>& markStandingColumns() {
  static const std::array<StandingColumn, kStandingColumnCount> columns = [] {
    // The jockey block has only three columns, so its win difference is at offset 2; kWinDiff
    // would give 35 + 5 = 40, a column of the total block.
    const int ranked[kStandingColumnCount] = {rate::kTotal + rate::kWin,       rate::kLateTotal + rate::kWin,
                                              rate::kQpt + rate::kWinDiff,     rate::kInfo + rate::kWinDiff,
                                              rate::kTenkai + rate::kWinDiff,  rate::kJockey + 2,
                                              rate::kPaddock + rate::kWinDiff, rate::kOdds + rate::kWinDiff,
                                              rate::kTotal + rate::kWinDiff,   rate::kLateTotal + rate::kWinDiff};
    std::array<StandingColumn, kStandingColumnCount> c;
    for (int i = 0; i < kStandingColumnCount; ++i)
      c[static_cast<std::size_t>(i)] = {ranked[i], markRateColumns()[static_cast<std::size_t>(ranked[i])] + "順位"};
    return c;
  }();
  return columns;
}

std::string markCreateStatement(const std::string& table) {
  std::string sql = "CREATE TABLE " + table + " (" + "レースキー CHAR(8)," + "馬番 CHAR(2)," +
                    "競走成績キー CHAR(16)," + "馬名 CHAR(18),";
  for (const std::string& column : markRateColumns()) sql += column + " SINGLE,";
  for (const StandingColumn& standing : markStandingColumns()) sql += standing.name + " INTEGER,";
  // Every column above ends in a comma, so the constraint has to come last.
  return sql + "CONSTRAINT PRIKEY PRIMARY KEY (レースキー,馬番))";
}

}  // namespace kv::analyzer::marks
