#pragma once
// Tお気に入り該当馬: one row per runner of T本日のお気に入り, counting and
// naming the favorites that picked it.

#include <string>
#include <string_view>

#include "common/db/connection.h"

namespace kv::favorites {

// お気に入り名称 holds at most this many characters.
inline constexpr std::size_t kTallyNamesLength = 255;

// The list after one more favorite picked the runner: names empty gives
// "【" + name + "】", else names + "," + "【" + name + "】"; cut to its first
// kTallyNamesLength characters (not bytes) when longer.
std::string appendFavoriteName(std::string_view names, std::string_view favoriteName);

// Empties Tお気に入り該当馬 and rebuilds it from every row of
// T本日のお気に入り in the table's row order: a runner (競走成績キー) gets
// one row with レースキー of its first row, お気に入り件数 the number of its
// rows and お気に入り名称 the favorites' names in row order. Throws SqlError.
void rebuildTally(db::Connection& db);

}  // namespace kv::favorites
