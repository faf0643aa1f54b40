/*
 * Writes result rows through one prepared INSERT whose parameters fall into two groups.
 * beginFavorite binds the favorite's values, and each write then binds one runner's values and
 * steps the statement. A reset keeps bindings, so the favorite's values carry over from row to row
 * and beginFavorite must come before the first write. Many texts are bound without a copy, so
 * their owners must stay unchanged until the step.
 */
#include "favorites/core/match_writer.h"

#include "common/errors.h"
#include "favorites/core/favorite_query.h"
#include "favorites/core/race_symbols.h"

namespace kv::favorites {
namespace {

// One row's values: the runner's columns and the favorite's (9 … 21).
constexpr const char* kInsertValues =
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// Parameter positions of the INSERT.
enum Parameter : int {
  // Follows the column order of matchInsertColumns(). kGroup is 9, kName 10, the ten statistics 11
  // to 20 and kComment 21; the marks start at 22 and kPlacePayout is 34, the last column.
  kDate = 1, kCourse, kRace, kRaceKey, kResultKey, kHorseId, kNumber, kHorseName, kGroup, kName,
  kFirstStatistic, kComment = kFirstStatistic + 10, kJockeyMark, kInfoMark, kQptMark, kOverallMark, kGekisouMark,
  kBaseOdds, kBasePopularity, kLateOddsIndex, kLatePaddockIndex, kLateGearChange, kFinish, kWinPayout, kPlacePayout
};

constexpr const char* kNoLateInfoComment = "【直前省略モード】";

int at(MatchColumn c) { return static_cast<int>(c); }

// The text of a column of the current row ("" for Null), without a copy.
std::string_view textOf(sqlite3_stmt* row, MatchColumn c) {
  // The text is fetched before its length: this call may convert the value, and
  // sqlite3_column_bytes then counts the bytes of the converted text.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, at(c)));
  return text ? std::string_view(text, static_cast<std::size_t>(sqlite3_column_bytes(row, at(c)))) : std::string_view();
}

// Binds a constant or a text that stays put until the INSERT has run.
void bindStatic(sqlite3_stmt* insert, int parameter, std::string_view text) {
  // SQLITE_STATIC makes SQLite keep the pointer, neither copying nor freeing the text.
  sqlite3_bind_text64(insert, parameter, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// A column of the runner's row as the query gives it. Texts are bound in
// place: the INSERT runs before the query moves to its next row.
void copyColumn(sqlite3_stmt* insert, int parameter, sqlite3_stmt* row, MatchColumn c) {
  const int column = at(c);
  // Integers, floats and Null keep their kind, so a Null is not stored as an empty text. Texts and
  // blobs take the default branch and are bound as text.
  switch (sqlite3_column_type(row, column)) {
    case SQLITE_INTEGER: sqlite3_bind_int64(insert, parameter, sqlite3_column_int64(row, column)); break;
    case SQLITE_FLOAT: sqlite3_bind_double(insert, parameter, sqlite3_column_double(row, column)); break;
    case SQLITE_NULL: sqlite3_bind_null(insert, parameter); break;
    default: bindStatic(insert, parameter, textOf(row, c)); break;
  }
}

}  // namespace

const std::string& matchInsertColumns() {
  static const std::string text =
      "INSERT INTO T本日のお気に入り (年月日, 開催場所, Ｒ, レースキー, 競走成績キー, 血統登録番号, 馬番, 馬名, "
      "グループ名, 名称, 総件数, １着件数, ２着件数, ３着件数, 着外件数, 勝率, 連対率, 複勝率, 単回収率, 複回収率, "
      "コメント, 騎手印, 情報印, ＱＰＴ印, 総合印, 激走印, 基準オッズ, 基準人気順位, 直前オッズ指数, "
      "直前パドック指数, 直前馬具変更情報, 着順, 単勝払戻, 複勝払戻) ";
  return text;
}

void bindFavoriteColumns(db::Statement& statement, const FavoriteRow& favorite, bool noLateInfoMode) {
  // SQLite refuses new bindings on a statement that has been stepped and not reset.
  sqlite3_reset(statement.handle());
  statement.bind(kGroup, favorite.group);
  bindStatic(statement.handle(), kName, favorite.name);
  // Index 0 goes to parameter 11 and index 9 to parameter 20. With fewer than ten values the
  // remaining parameters would keep those of the previous favorite.
  for (std::size_t i = 0; i < favorite.statistics.size(); ++i)
    statement.bind(kFirstStatistic + static_cast<int>(i), favorite.statistics[i]);
  if (noLateInfoMode)
    bindStatic(statement.handle(), kComment, favorite.lateInfoOmitted ? kNoLateInfoComment : " ");
  else
    statement.bind(kComment, favorite.comment);
}

MatchWriter::MatchWriter(db::Connection& db, PayoutLookup& payouts, bool noLateInfoMode)
    : insert_(db.prepare(matchInsertColumns() + kInsertValues)), payouts_(payouts), noLateInfoMode_(noLateInfoMode) {}

void MatchWriter::beginFavorite(const FavoriteRow& favorite) { bindFavoriteColumns(insert_, favorite, noLateInfoMode_); }

WrittenRace MatchWriter::write(const db::Statement& runner) {
  using C = MatchColumn;
  sqlite3_stmt* const insert = insert_.handle();
  sqlite3_stmt* const row = runner.handle();
  // The race owns its texts: the course name is bound in place below and must live through the
  // step, and the caller still needs all three after the query moves on.
  WrittenRace race{std::string(textOf(row, C::Date)), courseName(textOf(row, C::Course)),
                   std::string(textOf(row, C::Race))};
  // textOf gives an empty view for Null, so Null is tested separately to pass the lookup no number
  // instead of an empty one.
  const bool numberIsNull = sqlite3_column_type(row, at(C::Number)) == SQLITE_NULL;
  const RunnerPayouts payouts =
      payouts_.forRunner(textOf(row, C::RaceKey), numberIsNull ? std::nullopt : std::optional(textOf(row, C::Number)));

  // Pointers bound by the previous write may be stale by now. Each runner parameter, 1 to 8 and 22
  // to 34, is therefore bound again before the step; 9 to 21 stay as beginFavorite left them.
  sqlite3_reset(insert);
  copyColumn(insert, kDate, row, C::Date);
  bindStatic(insert, kCourse, race.course);
  copyColumn(insert, kRace, row, C::Race);
  copyColumn(insert, kRaceKey, row, C::RaceKey);
  copyColumn(insert, kResultKey, row, C::ResultKey);
  copyColumn(insert, kHorseId, row, C::HorseId);
  copyColumn(insert, kNumber, row, C::Number);
  copyColumn(insert, kHorseName, row, C::HorseName);
  // The symbols are string literals, so they can be bound in place. A Null mark reads as empty
  // text and is stored as a full-width blank, not as Null.
  bindStatic(insert, kJockeyMark, markSymbol(textOf(row, C::JockeyMark)));
  bindStatic(insert, kInfoMark, markSymbol(textOf(row, C::InfoMark)));
  bindStatic(insert, kQptMark, markSymbol(textOf(row, C::QptMark)));
  bindStatic(insert, kOverallMark, markSymbol(textOf(row, C::OverallMark)));
  bindStatic(insert, kGekisouMark, gekisouSymbol(textOf(row, C::GekisouMark)));
  copyColumn(insert, kBaseOdds, row, C::BaseOdds);
  copyColumn(insert, kBasePopularity, row, C::BasePopularity);
  copyColumn(insert, kLateOddsIndex, row, C::LateOddsIndex);
  copyColumn(insert, kLatePaddockIndex, row, C::LatePaddockIndex);
  copyColumn(insert, kLateGearChange, row, C::LateGearChange);
  copyColumn(insert, kFinish, row, C::Finish);
  sqlite3_bind_int64(insert, kWinPayout, payouts.win);
  sqlite3_bind_int64(insert, kPlacePayout, payouts.place);
  insert_.step();
  return race;
}

}  // namespace kv::favorites
