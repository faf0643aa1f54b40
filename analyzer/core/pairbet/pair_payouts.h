#pragma once
// The pair-bet payout columns of the current row of a pair-bet base
// statement (funSqlCreateUma), found once by their aliases, and the payout
// lookup funUmaHaitou over them. The row is read in place: nothing is copied.

#include <array>
#include <cstdint>
#include <string_view>

#include "analyzer/core/engine/runner_row.h"

namespace kv::analyzer {

// funUmaHaitou's bet argument.
enum class UmaBet { Umaren = 0, Wide = 1, Umatan = 2, Sanrenpuku = 3 };

class PairPayouts {
 public:
  // Finds 枠連組合せ１ … ３連複払戻３ in the row's statement; throws SqlError
  // 3265 naming the first alias that is missing. The row must outlive this.
  explicit PairPayouts(const RunnerRow& row);

  // What was sold in the race of the current row: 馬連 always (as 枠連 when
  // 馬連組合せ１ is "0000"); ワイド unless ワイド組合せ１ is "0000" or Null;
  // 馬単 and ３連複 when their first combination is not Null.
  bool umarenAsWakuren() const;
  bool wideSold() const;
  bool umatanSold() const;
  bool sanrenpukuSold() const;

  // The bets in column order: 枠連, 馬連, ワイド, 馬単, ３連複.
  static constexpr int kWakuren = 0, kUmaren = 1, kWide = 2, kUmatan = 3, kSanrenpuku = 4;

  // The payout of the slot of the bet whose combination equals the text
  // (slots compared in order, 組合せ１ first); 0 when none does. A Null
  // combination never matches; a Null payout counts 0.
  std::int32_t payoutOf(int bet, std::string_view combination) const;

 private:
  struct BetColumns {
    std::array<int, 7> combination{};
    std::array<int, 7> payout{};
    int count = 0;
  };
  const RunnerRow* row_;
  std::array<BetColumns, 5> bets_{};
};

// funUmaHaitou: the payout of one ticket on the race of the row. 馬連 and
// ワイド take the two numbers smaller first (text order), 馬単 first then
// second, ３連複 the three in ascending order; 馬連 on a race where 馬連組合せ１
// is "0000" is looked up as 枠連 by the last character of each number, smaller
// first. 0 when no combination matches. `third` is used by ３連複 only.
std::int32_t funUmaHaitou(UmaBet bet, std::string_view first, std::string_view second, std::string_view third,
                          const PairPayouts& row);

}  // namespace kv::analyzer
