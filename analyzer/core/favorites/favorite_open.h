#pragma once
// Opening a favorite, or every favorite of a group, into new analysis windows.

#include <memory>
#include <vector>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/favorites/favorite_dialog_values.h"
#include "analyzer/core/model/analysis_window_model.h"

namespace kv::analyzer {

// subFavoOpen, after the dialog in open mode chose values.strFavoName (or
// kAllGroup with values.strFavoGroup): one new window per favorite, in the
// store's order, each with the favorite's condition text, its comment and
// author (" " when Null) and its name as caption. Nothing is written to the
// store. Store failures throw (SqlError).
std::vector<std::unique_ptr<AnalysisWindowModel>> subFavoOpen(AnalyzerState& state,
                                                              const FavoriteDialogValues& values);

}  // namespace kv::analyzer
