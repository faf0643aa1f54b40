#pragma once
// The aggregation keys of an analysis window as SQL: the ORDER BY text and
// the extra columns of the select list.

#include <string>

#include "analyzer/core/model/analysis_window_model.h"
#include "common/catalog/catalog.h"

namespace kv::analyzer {

// For each non-empty txtKomoku(i), i = 0 … 19 (prefix per splitRunPrefix,
// expression per runExpression): orderBy gets " ORDER BY " + expression for
// i = 0 and "," + expression for any other i; select gets
// "," + expression + " AS " + txtKomoku(i) unless it already holds
// expression + " AS " + txtKomoku(i). Both are appended to, so running it
// twice over the same select adds each column once.
// Throws KvError 5 for a key whose item the catalog does not know; the
// calling builder reports it.
void subKeySql(const Catalog& catalog, const AnalysisWindowModel& window, std::string& orderBy,
               std::string& select);

}  // namespace kv::analyzer
