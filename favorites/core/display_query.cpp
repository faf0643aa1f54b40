/*
 * Builds the SQL text behind the viewer from the window's filters and the shown items.
 * DisplayColumns turns each item into the real column name, buildDisplayQuery joins the select
 * list and conditions, and DisplayQuery adds one of two orders to the same text.
 */
#include "favorites/core/display_query.h"

#include "common/db/sql_literal.h"
#include "favorites/core/item_names.h"
#include "favorites/core/query_scope.h"

namespace kv::favorites {

DisplayColumns DisplayColumns::read(db::Connection& store) {
  return DisplayColumns(store.columnNames("T本日のお気に入り"), store.columnNames("お気に入り"));
}

std::string DisplayColumns::columnFor(const std::string& table, const std::string& item) const {
  // Any table name other than お気に入り is looked up among the columns of T本日のお気に入り.
  const std::vector<std::string>& names = table == "お気に入り" ? favorites_ : todaysFavorites_;
  const int index = findItemName(names, item);
  return index < 0 ? item : names[static_cast<std::size_t>(index)];
}

std::string DisplayQuery::text() const { return selectFromWhere + kDisplayOrder; }

std::string DisplayQuery::byFavoriteText() const { return selectFromWhere + kByFavoriteOrder; }

std::string boxDate(const std::string& digits) {
  // Only a length of eight is split, 20240105 into 2024/01/05; other text comes back unchanged.
  if (digits.size() != 8) return digits;
  return digits.substr(0, 4) + "/" + digits.substr(4, 2) + "/" + digits.substr(6, 2);
}

DisplayQuery buildDisplayQuery(const DisplayFilters& filters, const std::vector<DisplayItem>& shown,
                               const DisplayColumns& columns) {
  // The date condition is there even without filters, so each filter below can begin with AND.
  std::string where = "T本日のお気に入り.年月日 = " + sqlQuoted(eightDigitDate(filters.date));
  if (!filters.course.empty()) where += " AND T本日のお気に入り.開催場所=" + sqlQuoted(filters.course);
  if (!filters.race.empty()) where += " AND T本日のお気に入り.Ｒ=" + sqlQuoted(filters.race);
  if (!filters.group.empty()) where += " AND T本日のお気に入り.グループ名 =" + sqlQuoted(filters.group);
  if (!filters.name.empty()) where += " AND T本日のお気に入り.名称 =" + sqlQuoted(filters.name);
  if (!filters.author.empty()) where += " AND お気に入り.作者名 =" + sqlQuoted(filters.author);

  // The items are rows of the store: each name stands as a name (quoted
  // when it is not plain), never as SQL.
  std::string select = "SELECT レースキー,色";
  // The alias keeps the item's own spelling: item R reads column Ｒ but is titled R. レースキー and 色
  // stand first, so the first item becomes grid column 3 in fillGrid.
  for (const DisplayItem& item : shown)
    select += "," + sqlName(item.table) + "." + sqlName(columns.columnFor(item.table, item.item)) + " AS " +
              sqlName(item.item);
  // The inner join leaves out rows whose 名称 no longer exists in お気に入り.
  return {select + " FROM T本日のお気に入り INNER JOIN お気に入り ON T本日のお気に入り.名称 = お気に入り.名称" + " where " +
          where};
}

}  // namespace kv::favorites
