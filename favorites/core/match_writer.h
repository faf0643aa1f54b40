#pragma once
// Appends the rows of T本日のお気に入り: one per favorite and matching
// runner, with the favorite's statistics, the runner's marks as symbols and
// its payouts. The INSERT is prepared once per run.

#include <string>

#include "common/db/connection.h"
#include "common/db/statement.h"
#include "favorites/core/favorite_row.h"
#include "favorites/core/payout_lookup.h"

namespace kv::favorites {

// "INSERT INTO T本日のお気に入り (年月日, … 複勝払戻) ": the columns in the
// order both ways of writing give their values.
const std::string& matchInsertColumns();

// Binds a favorite's own columns (グループ名, 名称, the ten statistics and
// コメント, or in no-late-info mode the comment that says whether it left out
// the just-before-race items) to parameters 9 … 21 of either statement. The
// favorite must outlive the statement's next steps.
void bindFavoriteColumns(db::Statement& statement, const FavoriteRow& favorite, bool noLateInfoMode);

// What the progress of a run shows of a written row.
struct WrittenRace {
  std::string date;    // 年月日
  std::string course;  // 開催場所 (course name)
  std::string race;    // Ｒ
};

class MatchWriter {
 public:
  // noLateInfoMode: the comment column says whether the favorite left out
  // the just-before-race items instead of copying its コメント.
  MatchWriter(db::Connection& db, PayoutLookup& payouts, bool noLateInfoMode);

  // Binds the favorite's columns, the same for each of its runners. The
  // favorite must outlive the rows written for it.
  void beginFavorite(const FavoriteRow& favorite);

  // Writes the current row of a favorite's query (columns in the order of
  // matchSelectList()) for the favorite of the last beginFavorite. The
  // runner's values go over as the query gives them, without copies or a
  // round trip through text. Throws SqlError.
  WrittenRace write(const db::Statement& runner);

 private:
  db::Statement insert_;
  PayoutLookup& payouts_;
  bool noLateInfoMode_;
};

}  // namespace kv::favorites
