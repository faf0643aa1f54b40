// funSqlCreateUma: the base statement of a pair-bet analysis, one row per
// runner that may be bought, ordered by race and horse number.

#include "analyzer/core/conditions/where_builder.h"
#include "analyzer/core/query/builder_step.h"
#include "analyzer/core/query/query_builder.h"

namespace kv::analyzer {
namespace {

constexpr std::string_view kProcedure = "funSqlCreateUma";

std::string pairBetStatement(const AnalyzerState& state, std::string select, const std::string& where) {
  const std::string from = query::addCatalogJoins(state.catalog, query::kFromCore, select, where);
  std::string statement = select + " FROM " + from;
  if (!where.empty()) statement += " WHERE " + where;
  statement += " ORDER BY D番組データ.レースキー,D競走馬データ.馬番";
  return query::finishAnalysisStatement(state.catalog, statement);
}

// The OR of the stored WHERE texts of a favorite (or of a group).
std::string favoriteWhere(const AnalyzerState& state, const std::string& name, bool group) {
  std::string where;
  query::runBuilderStep(kProcedure, [&] { where = funFavoWhere(state, group, name, false, "", ""); });
  return where;
}

}  // namespace

std::string funSqlCreateUma(const AnalyzerState& state, const AnalysisWindowModel& window, int kind) {
  std::string select = "SELECT " + query::pairBetColumns();
  std::string where;
  if (kind == 1 || kind == 3)
    where = funWhere(state, window, true);
  else if (kind == 2)
    where = favoriteWhere(state, window.txtJiku, window.chkJikuGroup);
  else if (kind == 0)
    where = favoriteWhere(state, window.txtFavorite, window.chkFavoGroup);
  std::string unusedOrder;  // pair bets are always read in race order
  query::runBuilderStep(kProcedure, [&] { subKeySql(state.catalog, window, unusedOrder, select); });
  return pairBetStatement(state, std::move(select), where);
}

std::string funSqlCreateUma(const AnalyzerState& state, const PairBetWindowModel& window, int kind) {
  std::string where;
  if (kind == 0) where = favoriteWhere(state, window.txtFavorite[0], window.chkFavoGroup[0]);
  return pairBetStatement(state, "SELECT " + query::pairBetColumns(), where);
}

}  // namespace kv::analyzer
