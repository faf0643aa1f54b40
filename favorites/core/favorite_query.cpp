/*
 * Writes the SQL that finds the runners matching one favorite, either to read them or to insert
 * them directly. The constructor prepares the catalog joins once; query() and insertQuery() then
 * pass their select list to queryWith(), which adds tables, the WHERE text and the scope's limits.
 * Everything is put together in today's names, and inModeNames() turns the finished text into the
 * past tables' names as the last step in past-date mode.
 */
#include "favorites/core/favorite_query.h"

#include <algorithm>

#include "common/catalog/renaming.h"
#include "common/db/sql_literal.h"
#include "favorites/core/match_writer.h"

namespace kv::favorites {

// Takes the digits by position and skips one separator after the year and one after the month, so
// 2024/01/05 gives 20240105. Text that ends early gives fewer digits instead of an exception:
// 2024/01 gives 202401.
std::string eightDigitDate(const std::string& chosenDate) {
  auto part = [&](std::size_t from, std::size_t count) {
    return from < chosenDate.size() ? chosenDate.substr(from, count) : std::string();
  };
  return part(0, 4) + part(5, 2) + part(8, 2);
}

// The columns from 基準オッズ to 着順, the same in the query and in the
// statement that writes its rows.
constexpr const char* kOddsToFinish =
    "T競走馬データ.基準オッズ AS 基準オッズ,"
    "T競走馬データ.基準人気順位 AS 基準人気順位,"
    "T直前情報データ.直前オッズ指数 AS 直前オッズ指数,"
    "T直前情報データ.直前パドック指数 AS 直前パドック指数,"
    "T直前情報データ.直前馬具変更情報 AS 直前馬具変更情報,"
    "T成績データ.着順 AS 着順";

// The columns must stay in the order of MatchColumn, whose values are their positions. Course and
// race are cut from the race key: 06241105 gives course 06 and race 05.
const std::string& matchSelectList() {
  static const std::string text = std::string("SELECT ") + "T番組データ.年月日 AS 年月日, " +
                                  "left(T番組データ.レースキー,2) AS 開催場所, " +
                                  "mid(T番組データ.レースキー,7,2) AS Ｒ, " +
                                  "T番組データ.レースキー AS レースキー, " +
                                  "T競走馬データ.競走成績キー AS 競走成績キー, " +
                                  "T競走馬データ.血統登録番号 AS 血統登録番号, " +
                                  "T競走馬データ.馬番 AS 馬番," + "T競走馬データ.馬名 AS 馬名," +
                                  "T競走馬データ.総合印 AS 総合印," + "T競走馬データ.ＱＰＴ印 AS ＱＰＴ印," +
                                  "T競走馬データ.情報印 AS 情報印," + "T競走馬データ.騎手印 AS 騎手印," +
                                  "T競走馬データ.激走印 AS 激走印," + kOddsToFinish + " ";
  return text;
}

// Eight columns come before the parameters, so each parameter's number is also its position in the
// list, 9 to 21. The marks follow in another order than in matchSelectList(), 騎手印 first and 総合印
// last, so the two lists cannot share that part.
const std::string& matchInsertSelectList() {
  static const std::string text = std::string("SELECT ") + "T番組データ.年月日 AS 年月日, " +
                                  "kv_favorite_course(left(T番組データ.レースキー,2)), " +
                                  "mid(T番組データ.レースキー,7,2) AS Ｒ, " +
                                  "T番組データ.レースキー AS レースキー, " +
                                  "T競走馬データ.競走成績キー AS 競走成績キー, " +
                                  "T競走馬データ.血統登録番号 AS 血統登録番号, " +
                                  "T競走馬データ.馬番 AS 馬番," + "T競走馬データ.馬名 AS 馬名," +
                                  "?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, " +
                                  "kv_favorite_mark(T競走馬データ.騎手印), kv_favorite_mark(T競走馬データ.情報印), " +
                                  "kv_favorite_mark(T競走馬データ.ＱＰＴ印), kv_favorite_mark(T競走馬データ.総合印), " +
                                  "kv_favorite_gekisou(T競走馬データ.激走印), " + kOddsToFinish + ", " +
                                  "kv_favorite_payout(0, T番組データ.レースキー, T競走馬データ.馬番), " +
                                  "kv_favorite_payout(1, T番組データ.レースキー, T競走馬データ.馬番) ";
  return text;
}

// The inner join leaves out races without runners, while the left joins keep runners that have no
// payout or result row yet; their 着順 is then null.
const std::string& matchTableChain() {
  static const std::string text =
      std::string("((T番組データ ") + "INNER JOIN T競走馬データ ON T番組データ.レースキー = T競走馬データ.レースキー) " +
      "LEFT JOIN T払戻情報データ ON T番組データ.レースキー = T払戻情報データ.レースキー) " +
      "LEFT JOIN T成績データ ON T競走馬データ.競走成績キー = T成績データ.競走成績キー ";
  return text;
}

// An upper-case AS anywhere wins over an earlier lower-case one. For LEFT JOIN X AS Y ON Z,
// everything through AS is kept and only Y ON Z goes through the renaming.
std::string prepareJoinClause(const TrimmedCatalog& catalog, std::string_view clause) {
  std::size_t as = clause.find("AS");
  if (as == std::string_view::npos) as = clause.find("as");
  if (as == std::string_view::npos) return funDataToThis(catalog, clause);
  const std::size_t kept = as + 2;
  return std::string(clause.substr(0, kept)) + funDataToThis(catalog, clause.substr(kept));
}

// Only a reference to the catalog is kept, so it must outlive the builder.
FavoriteQueryBuilder::FavoriteQueryBuilder(const TrimmedCatalog& catalog, QueryScope scope)
    : catalog_(catalog), scope_(std::move(scope)) {
  // The joins are the same for every favorite of a run: prepare them once.
  const int count = std::min({static_cast<int>(catalog.intJoinCount), static_cast<int>(catalog.strJoinTable.size()) - 1,
                              static_cast<int>(catalog.strJoinLink.size()) - 1});
  // Catalog entries are read from index 1, which is why the count is limited to each array's size
  // less one: a join count of 5 with arrays of 4 entries reads 1 to 3, and an empty array reads
  // none.
  for (int i = 1; i <= count; ++i) {
    joinTables_.push_back(catalog.strJoinTable[static_cast<std::size_t>(i)]);
    // Both vectors grow together, so one index finds a table and its clause.
    preparedJoins_.push_back(prepareJoinClause(catalog, catalog.strJoinLink[static_cast<std::size_t>(i)]));
  }
}

std::string FavoriteQueryBuilder::tableExpression(std::string_view whereText) const {
  // Serves insertQuery() too, because both select lists read the same tables; a table named only
  // in the insert list would get no join here. T直前情報データ is in both lists but not in the fixed
  // chain, so its join has to come from the catalog.
  const std::string& selectList = matchSelectList();
  std::string expression = matchTableChain();
  for (std::size_t i = 0; i < joinTables_.size(); ++i) {
    const std::string& table = joinTables_[i];
    // Only the select list and the WHERE text decide, never a clause added
    // before: a join's own text does not pull in another join.
    if (selectList.find(table) == std::string::npos && whereText.find(table) == std::string_view::npos) continue;
    // Several catalog tables can share one clause, and joining it twice would repeat its table
    // name in the statement.
    if (expression.find(preparedJoins_[i]) != std::string::npos) continue;
    // Brackets the whole expression so far, so each new join applies to the result of those before
    // it.
    expression = "(" + expression + ") " + preparedJoins_[i];
  }
  return expression;
}

std::string FavoriteQueryBuilder::query(std::string_view whereText) const {
  return queryWith(matchSelectList(), whereText);
}

std::string FavoriteQueryBuilder::insertQuery(std::string_view whereText) const {
  // The INSERT's own words stay out of the renaming of past-date mode.
  return matchInsertColumns() + queryWith(matchInsertSelectList(), whereText);
}

std::string FavoriteQueryBuilder::queryWith(const std::string& selectList, std::string_view whereText) const {
  std::string text = selectList + " FROM " + tableExpression(whereText) + " WHERE ";
  // Each part begins with AND, so this may run only after a condition has been written. The WHERE
  // text must therefore not be empty.
  auto cardFilters = [&] {
    if (!scope_.course.empty()) text += " AND left(T番組データ.レースキー,2) = " + sqlQuoted(scope_.course);
    if (!scope_.race.empty()) text += " AND right(T番組データ.レースキー,2) = " + sqlQuoted(scope_.race);
  };
  // The date condition is added in this mode even when a race key is given. The key already names
  // one race, so the course and race filters are used only without it.
  if (scope_.isPastDate()) {
    text += "T番組データ.年月日=" + sqlQuoted(eightDigitDate(scope_.chosenDate)) + " AND ";
    if (!scope_.raceKey.empty()) {
      text += "T番組データ.レースキー=" + sqlQuoted(scope_.raceKey) + " AND ";
      text += whereText;
    } else {
      text += whereText;
      cardFilters();
    }
    return inModeNames(std::move(text));
  }
  // With a race key in today mode, the date is left out as well as the course and race filters.
  if (!scope_.raceKey.empty()) {
    text += "T番組データ.レースキー=" + sqlQuoted(scope_.raceKey) + " AND ";
    text += whereText;
    return text;
  }
  text += whereText;
  // Unlike chosenDate, this date goes in without conversion, so it must already be in the form the
  // column holds.
  if (!scope_.date.empty()) text += " AND T番組データ.年月日=" + sqlQuoted(scope_.date);
  cardFilters();
  return text;
}

// The caller binds the race key to the single parameter.
std::string FavoriteQueryBuilder::payoutQuery() const {
  return inModeNames("select * from T払戻情報データ WHERE レースキー=?");
}

// Runs over the finished text, so names in the favorite's WHERE text and in the joins are
// converted together with the fixed parts.
std::string FavoriteQueryBuilder::inModeNames(std::string text) const {
  return scope_.isPastDate() ? funThisToData(catalog_, text) : text;
}

}  // namespace kv::favorites
