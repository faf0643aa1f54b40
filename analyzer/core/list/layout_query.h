#pragma once
// The statements of a named list layout (rows of 一覧表示設定 under one
// 設定名): the layout query (one column per layout row, then the race key),
// and its completion for one listed run.

#include <string>
#include <vector>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/model/analysis_window_model.h"

namespace kv::analyzer {

struct LayoutQuery {
  std::string sql;              // the layout query, without WHERE
  std::vector<double> widths;   // 1-based (entry 0 unused): サイズ per layout column, 0 for Null
  std::vector<std::string> unknownItems;  // layout items the catalog does not know, in layout order
};

// funIchiranSql: reads the layout from the store and builds its query. A
// layout without rows gives the race-key column alone. An item the catalog
// does not know is logged under "funIchiranSql" with its name, left out
// (with its width entry) and listed in unknownItems. The layout name is
// data: an apostrophe in it is escaped.
LayoutQuery funIchiranSql(AnalyzerState& state, AnalysisWindowModel& window, const std::string& layoutName);

// List-row completion: the layout query narrowed to one run by its race key,
// result key (競走成績キー) and horse number, with the [JOIN] key texts of the
// tables the select list names. The values are escaped as SQL literals.
std::string funIchiranRowSql(const Catalog& catalog, const std::string& layoutQuery, const std::string& raceKey,
                             const std::string& resultKey, const std::string& horseNumber);

}  // namespace kv::analyzer
