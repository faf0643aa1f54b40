// funSqlCreateUmaRace: the partner runners of one axis runner, within its race.

#include "analyzer/core/conditions/where_builder.h"
#include "analyzer/core/query/builder_step.h"
#include "analyzer/core/query/query_builder.h"
#include "common/db/sql_literal.h"

namespace kv::analyzer {
namespace {

// Failures of the partner statement are filed with the base statement's.
constexpr std::string_view kProcedure = "funSqlCreateUma";

// A failure in funFavoWhere is logged and leaves the text empty, which partnerStatement reads as
// no further condition.
std::string favoriteWhere(const AnalyzerState& state, const std::string& name, bool group) {
  std::string where;
  query::runBuilderStep(kProcedure, [&] { where = funFavoWhere(state, group, name, false, "", ""); });
  return where;
}

// Builds the WHERE text in three layers: the race and the excluded axis runner, the race key of
// the catalog tables in use, then the caller's condition. The joins are worked out last, from the
// finished select and WHERE texts.
std::string partnerStatement(const AnalyzerState& state, const std::string& select, const std::string& otherWhere,
                             const std::string& orderBy, std::string_view raceKey, std::string_view horseNo) {
  const Catalog& catalog = state.catalog;
  // Both values go between quotes below, so they are escaped first. PartnerStatement relies on
  // these quoted literals when it swaps its markers for parameters.
  const std::string k = sqlEscaped(raceKey);
  const std::string u = sqlEscaped(horseNo);
  std::string where = "D番組データ.レースキー ='" + k + "'" + " AND D競走馬データ.レースキー = '" + k +
                      "' AND D競走馬データ.馬番<>'" + u + "'" + " AND D成績データ.レースキー = '" + k +
                      "' AND D成績データ.馬番<>'" + u + "'" + " AND D払戻情報データ.レースキー = '" + k + "'";
  // Joined tables keyed by race are narrowed to the race as well; only the
  // race-key part of their template applies to a whole race.
  for (int i = 1; i <= catalog.intJoinCount && i < static_cast<int>(catalog.strJoinTable.size()) &&
                  i < static_cast<int>(catalog.strJoinKey.size());
       ++i) {
    const std::string& table = catalog.strJoinTable[static_cast<std::size_t>(i)];
    const std::string& key = catalog.strJoinKey[static_cast<std::size_t>(i)];
    if (table.empty() || key.empty()) continue;
    // A table named in neither text gets no restriction. The restriction would itself name the
    // table in the WHERE text, which addCatalogJoins searches, and so pull in a join nobody needs.
    if (otherWhere.find(table) == std::string::npos && select.find(table) == std::string::npos) continue;
    if (const std::string restriction = query::raceKeyOnlyJoinKey(key, raceKey); !restriction.empty())
      where += " AND " + restriction;
  }
  where += otherWhere.empty() ? std::string(" ") : " AND " + otherWhere;

  const std::string from = query::addCatalogJoins(catalog, query::kFromCore, select, where);
  return query::finishAnalysisStatement(catalog, select + " FROM " + from + " WHERE " + where + orderBy);
}

}  // namespace

// Kinds other than 2 and 3 leave otherWhere empty, so the partners are all the other runners of
// the race.
std::string funSqlCreateUmaRace(const AnalyzerState& state, const AnalysisWindowModel& window,
                                std::string_view raceKey, std::string_view horseNo, int kind) {
  std::string select = "SELECT " + query::partnerColumns();
  std::string otherWhere;
  if (kind == 2)
    otherWhere = funWhere(state, window, true);
  else if (kind == 3)
    otherWhere = favoriteWhere(state, window.txtJiku, window.chkJikuGroup);
  std::string orderBy;
  // Runs before partnerStatement because it can add key columns to select, and the tables those
  // columns name decide which catalog joins are needed.
  query::runBuilderStep(kProcedure, [&] { subKeySql(state.catalog, window, orderBy, select); });
  return partnerStatement(state, select, otherWhere, orderBy, raceKey, horseNo);
}

std::string funSqlCreateUmaRace(const AnalyzerState& state, const PairBetWindowModel& window,
                                std::string_view raceKey, std::string_view horseNo, int kind) {
  std::string otherWhere;
  // Index 1 is the partners' favorite; the base statement takes index 0 for the axis.
  if (kind == 0) otherWhere = favoriteWhere(state, window.txtFavorite[1], window.chkFavoGroup[1]);
  return partnerStatement(state, "SELECT " + query::partnerColumns(), otherWhere, "", raceKey, horseNo);
}

}  // namespace kv::analyzer
