#pragma once
// The SQL functions with which one statement writes a favorite's rows of
// T本日のお気に入り (matchInsertSelectList()): the same course names, mark
// symbols and payouts the row-by-row writer gives, computed by the same code.
//   kv_favorite_course(code)              course name (race_symbols.h)
//   kv_favorite_mark(code)                mark symbol
//   kv_favorite_gekisou(code)             激走印 symbol
//   kv_favorite_payout(kind, key, number) win (kind 0) or place (1) payout
// Each takes its arguments as text, as the row-by-row writer reads the
// query's columns; a Null number pays nothing.

#include "common/db/connection.h"
#include "favorites/core/payout_lookup.h"

namespace kv::favorites {

// Makes the functions available on the connection for as long as it lives
// and has kv_favorite_payout read `payouts` while this object lives (on
// this thread, where the statements run). Throws SqlError.
class RunnerFunctions {
 public:
  RunnerFunctions(db::Connection& db, PayoutLookup& payouts);
  ~RunnerFunctions();
  RunnerFunctions(const RunnerFunctions&) = delete;
  RunnerFunctions& operator=(const RunnerFunctions&) = delete;

 private:
  PayoutLookup* previous_;
};

}  // namespace kv::favorites
