/*
 * Builds a WHERE text from the favorites stored under a name or a group name. The stored
 * conditions are read from the database and joined by OR; at race level they then move into a
 * subquery that selects the keys of races with matching runners, optionally limited by how many
 * match. The overload taking the state supplies its catalog and main database.
 */
#include "analyzer/core/conditions/favorite_where.h"

#include <algorithm>
#include <cctype>

#include "common/catalog/renaming.h"
#include "common/db/sql_literal.h"
#include "common/db/value.h"
#include "common/errors.h"

namespace kv::analyzer {
namespace {

// Leaves its parenthesis open; funFavoWhere closes it after the GROUP BY and HAVING parts.
constexpr const char* kRaceFilterOpening = "T番組データ.レースキー in (select D番組データ.レースキー";

// The runs and results of a race, payouts and results left-joined so that a
// favorite's runner counts even before its race has results.
constexpr const char* kRaceFilterJoins =
    "((D番組データ "
    "INNER JOIN D競走馬データ ON D番組データ.レースキー = D競走馬データ.レースキー) "
    "LEFT JOIN D払戻情報データ ON D番組データ.レースキー = D払戻情報データ.レースキー) "
    "LEFT JOIN D成績データ ON D競走馬データ.競走成績キー = D成績データ.競走成績キー ";

// The HAVING parts come from fixed lists in the window; a condition file may
// hold anything, so only list values reach the SQL text.
void requireHavingChoice(std::string_view op, std::string_view count) {
  // An empty operator is valid and means no HAVING part. An empty count passes the digit test too.
  const bool opOk = op.empty() || op == ">" || op == "<" || op == "=";
  const bool countOk = std::all_of(count.begin(), count.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  if (!opOk || !countOk)
    throw KvError(err::kInvalidCall, "プロシージャの呼び出し、または引数が不正です。(該当件数の条件 \"" +
                                         std::string(op) + std::string(count) + "\")");
}

}  // namespace

std::string funFavoWhere(const Catalog& catalog, db::Connection& store, bool group, std::string_view name,
                         bool raceLevel, std::string_view havingOperator, std::string_view havingCount,
                         long* favoritesFound) {
  // Checked before the database is read, and only at race level, where the two texts enter the
  // SQL.
  if (raceLevel) requireHavingChoice(havingOperator, havingCount);
  const std::string sql = std::string("select * from お気に入り where ") + (group ? "グループ名" : "名称") + " = " +
                          sqlQuoted(name);
  std::string text;
  long rows = 0;
  {
    auto favorites = store.openSnapshot(sql);
    for (; !favorites->eof(); favorites->MoveNext()) {
      if (!text.empty()) text += " OR ";
      // Each stored condition gets its own parentheses, so an OR inside one cannot mix with its
      // neighbours.
      text += "(" + favorites->text("ＷＨＥＲＥ文") + ")";
      ++rows;
    }
  }
  // A null pointer means the caller does not want the count.
  if (favoritesFound) *favoritesFound = rows;

  if (raceLevel) {
    std::string joins = kRaceFilterJoins;
    // Entries are used from index 1, and each round extends the joins of the round before. The
    // size tests stop the loop if either list is shorter than intJoinCount.
    for (int i = 1; i <= catalog.intJoinCount && i < static_cast<int>(catalog.strJoinTable.size()) &&
                    i < static_cast<int>(catalog.strJoinLink.size());
         ++i)
      joins = funJoinAdd(joins, kRaceFilterOpening, text, catalog.strJoinTable[static_cast<std::size_t>(i)],
                         catalog.strJoinLink[static_cast<std::size_t>(i)]);
    std::string filter = std::string(kRaceFilterOpening) + " FROM " + joins + " WHERE " + text +
                         " group by D番組データ.レースキー";
    // Counts the matching runners of each race: ">" with "2" keeps races with three or more.
    if (!havingOperator.empty())
      filter += " HAVING COUNT(D競走馬データ.馬番) " + std::string(havingOperator) + std::string(havingCount);
    text = filter + ")";
  }
  // Several favorites are wrapped once more, so a caller can put AND in front without splitting
  // the OR chain.
  return rows > 1 ? "(" + text + ")" : text;
}

std::string funFavoWhere(const AnalyzerState& state, bool group, std::string_view name, bool raceLevel,
                         std::string_view havingOperator, std::string_view havingCount, long* favoritesFound) {
  return funFavoWhere(state.catalog, requireDbMain(state), group, name, raceLevel, havingOperator, havingCount,
                      favoritesFound);
}

}  // namespace kv::analyzer
