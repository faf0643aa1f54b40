#pragma once
// The colour thresholds of the result and favorites grids: the first row of
// the store's table 色設定. A rate above its threshold (in percent) is painted
// with its colour (0x00BBGGRR).

#include <cstdint>

#include "common/db/connection.h"

namespace kv::store {

struct ColorSettings {
  std::int32_t 回収率値 = 100, 回収率色 = 8421631;
  std::int32_t 勝率値 = 20, 勝率色 = 8453888;
  std::int32_t 連対率値 = 50, 連対率色 = 16744576;
  std::int32_t 複勝率値 = 80, 複勝率色 = 8454143;
};

// Reads the first row of "select * from 色設定". Throws KvError naming the
// table when it has no row, and naming the column when a value is missing or
// not a number; SqlError when the table cannot be read.
ColorSettings readColorSettings(db::Connection& store);

}  // namespace kv::store
