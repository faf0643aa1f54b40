#pragma once
// The viewer's display query: the rows of T本日のお気に入り for one date,
// joined to the favorites they came from, narrowed by the window's filters,
// with one column per shown display-settings item named after the item. The
// grid shows it and every text output reads it.

#include <string>
#include <vector>

#include "common/db/connection.h"
#include "favorites/core/display_settings.h"

namespace kv::favorites {

// The filters as the window shows them. Empty means "全て".
struct DisplayFilters {
  std::string date;    // the date box, "yyyy/mm/dd"
  std::string course;  // 開催場所: caption of the chosen course option
  std::string race;    // Ｒ: tag of the chosen race option ("01" … "12")
  std::string group;   // グループ名
  std::string name;    // 名称
  std::string author;  // お気に入り.作者名
};

// The column names of the two tables the items are read from. An item
// names its column directly or in the other width ("R" for Ｒ).
class DisplayColumns {
 public:
  DisplayColumns() = default;
  DisplayColumns(std::vector<std::string> todaysFavorites, std::vector<std::string> favorites)
      : todaysFavorites_(std::move(todaysFavorites)), favorites_(std::move(favorites)) {}
  static DisplayColumns read(db::Connection& store);

  // The column of table that the item stands for; the item itself when the
  // table has no such column (the query then reports it).
  std::string columnFor(const std::string& table, const std::string& item) const;

 private:
  std::vector<std::string> todaysFavorites_;  // T本日のお気に入り
  std::vector<std::string> favorites_;        // お気に入り
};

struct DisplayQuery {
  std::string selectFromWhere;  // "SELECT レースキー,色,… FROM … where …"
  std::string text() const;     // with the display order
  // The same rows by group, favorite, course, race and runner.
  std::string byFavoriteText() const;
};

inline constexpr const char* kDisplayOrder =
    " order by T本日のお気に入り.開催場所,T本日のお気に入り.Ｒ,T本日のお気に入り.馬番,T本日のお気に入り.グループ名,"
    "T本日のお気に入り.名称";
inline constexpr const char* kByFavoriteOrder =
    " order by T本日のお気に入り.グループ名,T本日のお気に入り.名称,T本日のお気に入り.開催場所,T本日のお気に入り.Ｒ,"
    "T本日のお気に入り.馬番";

DisplayQuery buildDisplayQuery(const DisplayFilters& filters, const std::vector<DisplayItem>& shown,
                               const DisplayColumns& columns);

// Eight digits (yyyymmdd) as the date box shows them, "yyyy/mm/dd"; the
// way back is eightDigitDate (query_scope.h).
std::string boxDate(const std::string& digits);

}  // namespace kv::favorites
