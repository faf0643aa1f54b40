#pragma once
// The columns of a favorite (お気に入り or お気に入り直前なし) that today's
// favorites copy: its WHERE text, its names and its past statistics.

#include <string>
#include <vector>

#include "common/db/connection.h"
#include "common/db/value.h"

namespace kv::favorites {

struct FavoriteRow {
  std::string whereText;  // ＷＨＥＲＥ文, in today's table names
  std::string name;       // 名称
  db::Value group;        // グループ名
  // 総件数, １着件数, ２着件数, ３着件数, 着外件数, 勝率, 連対率, 複勝率,
  // 単回収率, 複回収率, copied as stored.
  std::vector<db::Value> statistics;
  db::Value comment;           // コメント
  bool lateInfoOmitted = false;  // 直前省略有無 (no-late-info copies only)
};

// Names of the statistics columns, in FavoriteRow::statistics order.
const std::vector<std::string>& favoriteStatisticsColumns();

// Reads the favorites a statement selects, in the order returned.
// lateInfoTable: the rows come from お気に入り直前なし and carry 直前省略有無.
// Throws SqlError when the statement cannot be opened.
std::vector<FavoriteRow> readFavorites(db::Connection& db, const std::string& sql, bool lateInfoTable);

}  // namespace kv::favorites
