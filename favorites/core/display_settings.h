#pragma once
// The viewer's display settings: the rows of 本日のお気に入り表示設定 (which
// item each grid column shows, in which order and width, read from which
// table). Item and table names are kept without blanks at either end.

#include <string>
#include <vector>

#include "common/db/connection.h"

namespace kv::favorites {

inline constexpr const char* kDisplaySettingsTable = "本日のお気に入り表示設定";

struct DisplayItem {
  std::string item;   // 項目名: column of its table, column of the display query, grid title
  long order = 0;     // 表示順: 0 hidden, 1, 2, … position among the shown columns
  double size = 0;    // サイズ: grid column width (characters)
  std::string table;  // テーブル名: T本日のお気に入り or お気に入り
};

// The shown items in display order ("… WHERE 表示順 > 0 ORDER BY 表示順").
// Throws SqlError when the table cannot be read.
std::vector<DisplayItem> readShownItems(db::Connection& store);

// The names of the shown items in display order, and of the hidden items by
// name, as the display-settings dialog lists them.
std::vector<std::string> readShownItemNames(db::Connection& store);
std::vector<std::string> readHiddenItemNames(db::Connection& store);

// Stores a grid column's width for an item (width > 0; a hidden column keeps
// its stored width).
void saveItemWidth(db::Connection& store, const std::string& item, double width);

// Makes exactly these items shown, in this order, every other item hidden,
// in one transaction: a failing statement leaves the previous settings.
void saveShownItems(db::Connection& store, const std::vector<std::string>& shownInOrder);

}  // namespace kv::favorites
