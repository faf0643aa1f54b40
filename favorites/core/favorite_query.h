#pragma once
// The query that finds the runners of one favorite: a fixed select list and
// table chain in today's table names, the catalog joins the favorite's WHERE
// text needs, and the scope's limits; in past-date mode the finished text is
// turned into the past tables' names.

#include <string>
#include <string_view>
#include <vector>

#include "common/catalog/trimmed_catalog.h"
#include "favorites/core/query_scope.h"

namespace kv::favorites {

// Positions of the columns of the select list, in its order.
enum class MatchColumn : int {
  Date, Course, Race, RaceKey, ResultKey, HorseId, Number, HorseName, OverallMark, QptMark, InfoMark,
  JockeyMark, GekisouMark, BaseOdds, BasePopularity, LateOddsIndex, LatePaddockIndex, LateGearChange, Finish,
  Count
};

// "SELECT T番組データ.年月日 AS 年月日, … T成績データ.着順 AS 着順 ".
const std::string& matchSelectList();
// The select list that writes a favorite's rows in one statement: the values
// of T本日のお気に入り in its column order (matchInsertColumns()), taken
// from the same expressions as matchSelectList(), with the course name, the
// mark symbols and the payouts from the functions of runner_functions.h and
// the favorite's own columns as parameters ?9 … ?21. Only the columns that
// pass unchanged keep their names (AS …), so a WHERE text naming one of the
// others by its bare name is refused by the engine instead of meaning
// something else.
const std::string& matchInsertSelectList();
// "((T番組データ INNER JOIN T競走馬データ …) LEFT JOIN T払戻情報データ …) LEFT JOIN T成績データ … ".
const std::string& matchTableChain();

// A catalog join clause in today's names: the text up to and including its
// first "AS" (failing that its first "as") stays as written, so the past
// table a previous run is read from keeps its name; the rest is renamed from
// past to today's names ("$" is an ordinary character). Without either, the
// whole clause is renamed.
std::string prepareJoinClause(const TrimmedCatalog& catalog, std::string_view clause);

class FavoriteQueryBuilder {
 public:
  FavoriteQueryBuilder(const TrimmedCatalog& catalog, QueryScope scope);

  // The fixed chain with every join whose table the select list or the WHERE
  // text names (plain substring test), each added once, in catalog order.
  std::string tableExpression(std::string_view whereText) const;

  // The whole statement for one favorite's WHERE text (today's names).
  std::string query(std::string_view whereText) const;
  // The INSERT … SELECT that writes the favorite's rows: the same table
  // expression and conditions under matchInsertSelectList().
  std::string insertQuery(std::string_view whereText) const;

  // The payout row of one race ("?" for the race key), in the names the
  // date mode reads.
  std::string payoutQuery() const;

 private:
  std::string queryWith(const std::string& selectList, std::string_view whereText) const;
  // Today's names to past ones in past-date mode; unchanged in today mode.
  std::string inModeNames(std::string text) const;

  const TrimmedCatalog& catalog_;
  QueryScope scope_;
  std::vector<std::string> joinTables_;
  std::vector<std::string> preparedJoins_;
};

}  // namespace kv::favorites
