/*
 * Turns the records a statement selects into FavoriteRow values, one per record. The shared list
 * of column names drives the reading, so statistics[i] holds the value of name i.
 */
#include "favorites/core/favorite_row.h"

namespace kv::favorites {

// bindFavoriteColumns binds the statistics by position, so this order must match the INSERT's
// columns from 総件数 to 複回収率.
const std::vector<std::string>& favoriteStatisticsColumns() {
  static const std::vector<std::string> columns = {"総件数", "１着件数", "２着件数", "３着件数", "着外件数",
                                                   "勝率",   "連対率",   "複勝率",   "単回収率", "複回収率"};
  return columns;
}

std::vector<FavoriteRow> readFavorites(db::Connection& db, const std::string& sql, bool lateInfoTable) {
  std::vector<FavoriteRow> favorites;
  auto rs = db.openSnapshot(sql);
  for (; !rs->eof(); rs->MoveNext()) {
    FavoriteRow row;
    row.whereText = rs->text("ＷＨＥＲＥ文");
    row.name = rs->text("名称");
    row.group = rs->field("グループ名");
    for (const std::string& column : favoriteStatisticsColumns()) row.statistics.push_back(rs->field(column));
    row.comment = rs->field("コメント");
    if (lateInfoTable) {
      // Without a numeric value the flag stays false.
      const auto flag = db::toNumber(rs->field("直前省略有無"));
      row.lateInfoOmitted = flag && *flag != 0;
    }
    favorites.push_back(std::move(row));
  }
  return favorites;
}

}  // namespace kv::favorites
