#pragma once
// The WHERE text of an analysis window's condition set: the favorite
// reference first, then every unmasked condition row of vaSpread3.
// Also gathers the other condition builders for their callers.

#include <string>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/conditions/condition_columns.h"
#include "analyzer/core/conditions/condition_display.h"
#include "analyzer/core/conditions/condition_fragment.h"
#include "analyzer/core/conditions/favorite_where.h"
#include "analyzer/core/conditions/key_sql.h"
#include "analyzer/core/model/analysis_window_model.h"

namespace kv::analyzer {

// The WHERE text without the word WHERE; "" when there is no condition.
// Extended rows are appended in parentheses, without their "$" marks when
// stripDollar is true (queries, exports) and with them when false (favorites,
// whose text funDataToThis later renames). Any error (an unknown item name,
// an unreadable value text, a failing favorite lookup) is written to the
// error logger under "funWhere" and gives "", as for a set without
// conditions.
std::string funWhere(const AnalyzerState& state, const AnalysisWindowModel& window, bool stripDollar);

}  // namespace kv::analyzer
