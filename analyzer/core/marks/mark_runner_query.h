#pragma once
// The runner query of the mark statistics and the reading of its rows.
//
// Columns, in this order: レースキー, 開催日, 競走成績キー, 馬番, 馬名, then the
// catalog items 基準オッズ, QPT印, QPT最大差, 情報印, 情報指数, ゴール順位,
// ゴール差, 騎手期待単勝率, 騎手期待連対率, 騎手期待3着内率, 直前オッズ印,
// 直前オッズ指数, 直前パドック印, 直前パドック指数 (each its Key expression
// AS its name). Every runner of the tables, ordered by race key and horse
// number; the catalog's joins are added for the tables the items name.

#include <sqlite3.h>

#include <array>
#include <string>

#include "analyzer/core/marks/mark_inputs.h"
#include "common/catalog/catalog.h"

namespace kv::analyzer::marks {

inline constexpr std::array<const char*, 14> kMarkInputItems = {
    "基準オッズ",   "QPT印",          "QPT最大差",      "情報印",          "情報指数",
    "ゴール順位",   "ゴール差",       "騎手期待単勝率", "騎手期待連対率",  "騎手期待3着内率",
    "直前オッズ印", "直前オッズ指数", "直前パドック印", "直前パドック指数"};

// The statement over the past tables, turned into today's names when today is
// set. Throws KvError 5 naming the first input item the catalog lacks.
std::string markRunnerQuery(const Catalog& catalog, bool today);

// One row of the runner query, read in place from the stepped statement into
// storage that is reused from row to row.
struct MarkRunnerRow {
  std::string raceKey, resultKey, horseNumber, horseName;
  MarkInputs inputs;

  void read(sqlite3_stmt* statement);
};

}  // namespace kv::analyzer::marks
