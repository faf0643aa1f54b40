#pragma once
// The temporary analysis windows the favorites commands read a favorite
// into, and the WHERE text a favorite keeps.

#include <cstdint>
#include <string>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/conditions/where_builder.h"
#include "analyzer/core/model/analysis_window_model.h"
#include "analyzer/core/model/new_analysis_window.h"
#include "common/db/recordset.h"

namespace kv::analyzer {

// The window's WHERE text in today's table names: buildWhereText keeping the
// "$" marks, then the catalog's past-to-today renaming. The text is "" when
// the window has no condition; a failure is logged and carried, never stored.
WhereText favoriteWhereText(const AnalyzerState& state, const AnalysisWindowModel& window);

// A text field of a record, or `whenNull` when the field is Null.
std::string fieldTextOr(const db::Recordset& row, const std::string& name, const std::string& whenNull);

// 色 of a record as the dialog and exports use it: Null reads as "no colour".
std::int32_t favoriteColor(const db::Recordset& row);

}  // namespace kv::analyzer
