// funSqlCreate2: the single-horse analysis statement.

#include "analyzer/core/conditions/where_builder.h"
#include "analyzer/core/query/builder_step.h"
#include "analyzer/core/query/query_builder.h"

namespace kv::analyzer {

// Puts the statement together as plain text and renames tables only at the end, so the select
// list, joins, WHERE and ORDER BY are all renamed alike.
std::string funSqlCreate2(const AnalyzerState& state, const AnalysisWindowModel& window) {
  static constexpr std::string_view kProcedure = "funSqlCreate2";
  std::string select = "SELECT " + query::singleHorseColumns();
  std::string from = query::kFromCore;
  const std::string where = funWhere(state, window, true);
  std::string orderBy;
  // Must come before the joins are added, since key columns put into select may name further
  // catalog tables. If it fails before setting orderBy, the race key order below applies.
  query::runBuilderStep(kProcedure, [&] { subKeySql(state.catalog, window, orderBy, select); });
  from = query::addCatalogJoins(state.catalog, std::move(from), select, where);

  std::string statement = select + " FROM " + from;
  if (!where.empty()) statement += " WHERE " + where;
  // Without keys the scan counts races by consecutive race keys.
  statement += orderBy.empty() ? std::string(" ORDER BY D番組データ.レースキー") : orderBy;
  return query::finishAnalysisStatement(state.catalog, statement);
}

}  // namespace kv::analyzer
