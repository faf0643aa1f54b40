/*
 * Builds the SQL texts and slot column names of the aggregated favorites' tables, and strips
 * column padding.
 */
#include "analyzer/core/syukei/syukei_tables.h"

namespace kv::analyzer::syukei {

std::string keyColumn(int i) { return "集計KEY" + std::to_string(i); }
std::string rangeColumn(int i) { return "集計RANGE" + std::to_string(i); }

std::string syukeiCreateStatement() {
  std::string columns = "名称 CHAR(50),";
  for (int i = 1; i <= 20; ++i) columns += keyColumn(i) + " CHAR(20)," + rangeColumn(i) + " CHAR(50),";
  columns.pop_back();  // the last comma
  return std::string("CREATE TABLE ") + kSyukeiTable + " (" + columns + ")";
}

// Column order matters: the insert in syukei_today.cpp goes by position, four identifying columns
// and then the ten of kStatisticsColumns.
std::string todayCreateStatement(const std::string& name) {
  return "CREATE TABLE " + kTodayPrefix + name + " (" + "レースキー CHAR(8)," + "馬番 CHAR(2)," +
         "競走成績キー CHAR(16)," + "馬名 CHAR(18)," + "総件数 LONG," + "[１着件数] LONG," + "[２着件数] LONG," +
         "[３着件数] LONG," + "着外件数 LONG," + "勝率 SINGLE," + "連対率 SINGLE," + "複勝率 SINGLE," +
         "単回収率 SINGLE," + "複回収率 SINGLE)";
}

// Only ' ' counts as a blank. "  ab " gives first 2, last 3, length 2; a text of blanks gives "".
std::string trimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

}  // namespace kv::analyzer::syukei
