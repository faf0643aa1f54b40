/*
 * Builds the SELECT for a named layout and, separately, narrows such a query to a single run.
 * funIchiranSql collects columns and widths from the stored rows, appends the race key, then has
 * the joins derived from the finished select list. funIchiranRowSql appends its WHERE to that
 * text, so the query passed in must not have one yet.
 */
#include "analyzer/core/list/layout_query.h"

#include <optional>

#include "analyzer/core/conditions/run_prefix.h"
#include "analyzer/core/query/builder_step.h"
#include "analyzer/core/query/query_parts.h"
#include "common/catalog/renaming.h"
#include "common/db/sql_literal.h"
#include "common/errors.h"

namespace kv::analyzer {
namespace {

constexpr const char* kProcedure = "funIchiranSql";
// Has no trailing comma: it closes the select list, and every item before it ends in one. It also
// keeps the SELECT valid when the layout has no usable items.
constexpr const char* kRaceKeyColumn = "D番組データ.レースキー AS レースキー ";

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The expression of a layout item: its catalog key, moved to the run its
// prefix names, or this run minus that run for a comparison prefix.
// Nothing when the catalog does not know the item.
std::optional<std::string> itemExpression(const Catalog& catalog, const std::string& item) {
  const cond::PrefixedItem split = cond::splitRunPrefix(item);
  const auto index = catalog.itemIndex(split.item);
  // The index is checked against strKey as well, since it is used to subscript that list.
  if (!index || static_cast<std::size_t>(*index) >= catalog.strKey.size()) return std::nullopt;
  return cond::runExpression(catalog, catalog.strKey[static_cast<std::size_t>(*index)], split.target);
}

}  // namespace

LayoutQuery funIchiranSql(AnalyzerState& state, AnalysisWindowModel&, const std::string& layoutName) {
  LayoutQuery query;
  query.widths.push_back(0);  // entry 0 unused
  std::string select = "SELECT ";
  query::runBuilderStep(kProcedure, [&] {
    requireDbMain(state);
    auto layout = state.dbMain->openSnapshot("SELECT 項目名,サイズ FROM 一覧表示設定 WHERE 設定名=" +
                                             sqlQuoted(layoutName) + " ORDER BY 表示順");
    for (; !layout->eof(); layout->MoveNext()) {
      const std::string item = trimmed(db::toText(layout->field(0)));
      const double width = db::toNumber(layout->field(1)).value_or(0);
      // Each item has its own step, so an unknown one does not end the loop. Items 馬名 (80), an
      // unknown one and 着順 (40) give widths {0, 80, 40} and one entry in unknownItems.
      query::runBuilderStep(kProcedure, [&] {
        const std::optional<std::string> expression = itemExpression(state.catalog, item);
        if (!expression) {
          query.unknownItems.push_back(item);
          throw KvError(err::kInvalidCall, "一覧表示設定「" + layoutName + "」の項目「" + item + "」は項目ファイルにありません。");
        }
        // Column and width are added together, after the expression has succeeded, so widths[c]
        // keeps belonging to column c.
        select += *expression + " AS " + sqlName(item) + ",";
        query.widths.push_back(width);
      });
    }
    layout->Close();
  });
  select += kRaceKeyColumn;
  std::string from = query::kFromCore;
  // Must follow the completed select list, which is passed in to determine the joins. If the call
  // throws, from still holds the core tables.
  query::runBuilderStep(kProcedure, [&] { from = query::addCatalogJoins(state.catalog, from, select, ""); });
  // Assigned before the conversion below, so sql is already filled if that step throws.
  query.sql = select + " FROM " + from;
  query::runBuilderStep(kProcedure, [&] { query.sql = funThisToData(state.catalog, query.sql); });
  return query;
}

std::string funIchiranRowSql(const Catalog& catalog, const std::string& layoutQuery, const std::string& raceKey,
                             const std::string& resultKey, const std::string& horseNumber) {
  const std::string k = sqlEscaped(raceKey);
  std::string sql = layoutQuery + " WHERE D番組データ.レースキー = '" + k + "'" + " AND D競走馬データ.レースキー = '" + k +
                    "'" + " AND D競走馬データ.馬番 = '" + sqlEscaped(horseNumber) + "'" +
                    " AND D成績データ.競走成績キー = '" + sqlEscaped(resultKey) + "'" +
                    " AND D払戻情報データ.レースキー = '" + k + "'";
  // The joined tables are those the select list names.
  const std::size_t from = layoutQuery.find(" FROM ");
  // Cuts the text just after the first " FROM " (6 characters), so tables named only in the FROM
  // clause do not count as selected. Without that marker the whole text is searched.
  const std::string_view head = std::string_view(layoutQuery).substr(0, from == std::string::npos ? std::string::npos
                                                                                                  : from + 6);
  // Join entries count from 1, and the size checks keep a count larger than either list from
  // reading past its end.
  for (int i = 1; i <= catalog.intJoinCount && i < static_cast<int>(catalog.strJoinTable.size()) &&
                  i < static_cast<int>(catalog.strJoinKey.size());
       ++i) {
    const std::string& table = catalog.strJoinTable[static_cast<std::size_t>(i)];
    const std::string& key = catalog.strJoinKey[static_cast<std::size_t>(i)];
    // A condition on a table that is not joined would make the statement invalid, so such entries
    // are skipped, as are those lacking a table or key.
    if (key.empty() || table.empty() || head.find(table) == std::string_view::npos) continue;
    sql += " AND " + query::fillJoinKey(key, raceKey, resultKey, horseNumber);
  }
  return sql;
}

}  // namespace kv::analyzer
