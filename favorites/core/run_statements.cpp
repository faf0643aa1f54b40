/*
 * Builds SQL text only; running it is left to the callers. Conditions are added only for values
 * that are set, so with none set a delete has no WHERE clause and empties the whole table. The
 * group, name and author filters narrow both the viewer's delete and its select, which ties the
 * rows removed to the favorites applied again.
 */
#include "favorites/core/run_statements.h"

#include "common/db/sql_literal.h"
#include "favorites/core/race_symbols.h"

namespace kv::favorites {

std::string viewerDeleteStatement(const std::string& raceKey, const ViewerFilters& filters) {
  std::string condition;
  if (!raceKey.empty()) {
    condition = "レースキー=" + sqlQuoted(raceKey);
  } else {
    auto add = [&](const std::string& part) {
      if (!condition.empty()) condition += " AND ";
      condition += part;
    };
    if (!filters.date.empty()) add("年月日=" + sqlQuoted(filters.date));
    // The filter holds a code while the column holds a name, so "01" is compared as 札幌. An unknown
    // code becomes an empty name, which still adds a condition.
    if (!filters.course.empty()) add("開催場所=" + sqlQuoted(courseName(filters.course)));
    if (!filters.race.empty()) add("Ｒ=" + sqlQuoted(filters.race));
    if (!filters.group.empty()) add("グループ名=" + sqlQuoted(filters.group));
    if (!filters.name.empty()) add("名称=" + sqlQuoted(filters.name));
    // Rows are matched to an author through the favorites' names, looked up in お気に入り.
    if (!filters.author.empty())
      add("名称 in (SELECT 名称 FROM お気に入り WHERE 作者名=" + sqlQuoted(filters.author) + ")");
  }
  std::string statement = "delete FROM T本日のお気に入り";
  if (!condition.empty()) statement += " WHERE " + condition;
  return statement;
}

std::string serverDeleteStatement(const std::string& raceKey) {
  std::string statement = "delete from T本日のお気に入り";
  if (!raceKey.empty()) statement += " WHERE レースキー=" + sqlQuoted(raceKey);
  return statement;
}

std::string favoritesStatement(bool noLateInfoMode, const ViewerFilters& filters) {
  std::string statement = noLateInfoMode ? "select * from お気に入り直前なし where 表示=True"
                                         : "select * from お気に入り where 表示=True";
  if (!filters.group.empty()) statement += " AND グループ名=" + sqlQuoted(filters.group);
  if (!filters.name.empty()) statement += " AND 名称=" + sqlQuoted(filters.name);
  if (!filters.author.empty()) statement += " AND 作者名=" + sqlQuoted(filters.author);
  return statement;
}

}  // namespace kv::favorites
