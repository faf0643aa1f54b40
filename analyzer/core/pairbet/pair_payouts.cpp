/*
 * Looks up what a ticket pays in the payout columns of the current race row. The constructor
 * resolves the column numbers by alias once; funUmaHaitou then builds the ticket's combination
 * text in the order its bet needs, and payoutOf compares it with the slots. No payout values are
 * kept, so results follow whichever row the RunnerRow stands on. A ticket without a matching slot
 * gives 0.
 */
#include "analyzer/core/pairbet/pair_payouts.h"

#include <algorithm>
#include <string>

#include "common/errors.h"
#include "common/db/db_errors.h"

namespace kv::analyzer {
namespace {

struct BetShape {
  const char* name;
  int count;
};
// Indexed by kWakuren to kSanrenpuku, so the order must match those constants. The names are the
// alias prefixes, and a count may not exceed 7, the size of kDigits and of the column arrays.
constexpr std::array<BetShape, 5> kShapes = {
    {{"枠連", 3}, {"馬連", 3}, {"ワイド", 7}, {"馬単", 6}, {"３連複", 3}}};
constexpr std::array<const char*, 7> kDigits = {"１", "２", "３", "４", "５", "６", "７"};

constexpr std::string_view kNotSold = "0000";

// Two or three numbers written one after the other into a small buffer.
class Combination {
 public:
  // Input that would run past the 64 bytes is cut short; three two-character numbers take only 6.
  void add(std::string_view part) {
    const std::size_t n = std::min(part.size(), sizeof(buffer_) - size_);
    std::copy_n(part.data(), n, buffer_ + size_);
    size_ += n;
  }
  std::string_view text() const { return {buffer_, size_}; }

 private:
  char buffer_[64];
  std::size_t size_ = 0;
};

}  // namespace

PairPayouts::PairPayouts(const RunnerRow& row) : row_(&row) {
  for (std::size_t b = 0; b < kShapes.size(); ++b) {
    BetColumns& bet = bets_[b];
    bet.count = kShapes[b].count;
    for (int i = 0; i < bet.count; ++i) {
      for (const bool isPayout : {false, true}) {
        // For b = 1 and i = 0 the two aliases are 馬連組合せ１ and 馬連払戻１.
        const std::string alias =
            std::string(kShapes[b].name) + (isPayout ? "払戻" : "組合せ") + kDigits[static_cast<std::size_t>(i)];
        const int column = row.columnIndex(alias);
        if (column < 0)
          throw SqlError(err::kFieldNotFound, "このコレクションには項目がありません。(" + alias + ")", "", 0);
        (isPayout ? bet.payout : bet.combination)[static_cast<std::size_t>(i)] = column;
      }
    }
  }
}

bool PairPayouts::umarenAsWakuren() const { return row_->textAt(bets_[kUmaren].combination[0]) == kNotSold; }

bool PairPayouts::wideSold() const {
  const int column = bets_[kWide].combination[0];
  return row_->columnType(column) != SQLITE_NULL && row_->textAt(column) != kNotSold;
}

bool PairPayouts::umatanSold() const { return row_->columnType(bets_[kUmatan].combination[0]) != SQLITE_NULL; }

bool PairPayouts::sanrenpukuSold() const {
  return row_->columnType(bets_[kSanrenpuku].combination[0]) != SQLITE_NULL;
}

std::int32_t PairPayouts::payoutOf(int bet, std::string_view combination) const {
  const BetColumns& columns = bets_[static_cast<std::size_t>(bet)];
  for (int i = 0; i < columns.count; ++i) {
    const int comboColumn = columns.combination[static_cast<std::size_t>(i)];
    if (row_->columnType(comboColumn) == SQLITE_NULL) continue;
    if (row_->textAt(comboColumn) != combination) continue;
    const int payoutColumn = columns.payout[static_cast<std::size_t>(i)];
    if (row_->columnType(payoutColumn) == SQLITE_NULL) return 0;
    return static_cast<std::int32_t>(row_->integerAt(payoutColumn));
  }
  return 0;
}

std::int32_t funUmaHaitou(UmaBet bet, std::string_view first, std::string_view second, std::string_view third,
                          const PairPayouts& row) {
  Combination combination;
  switch (bet) {
    case UmaBet::Umaren:
      // Horses "07" and "12" give "7" and "2", which are swapped and looked up as "27".
      if (row.umarenAsWakuren()) {
        // One runner per bracket: the bracket is the number's last character.
        std::string_view a = first.empty() ? first : first.substr(first.size() - 1);
        std::string_view b = second.empty() ? second : second.substr(second.size() - 1);
        if (b < a) std::swap(a, b);
        combination.add(a);
        combination.add(b);
        return row.payoutOf(PairPayouts::kWakuren, combination.text());
      }
      [[fallthrough]];
    case UmaBet::Wide: {
      // Text order equals number order only for equal widths: "09" sorts before "10", but "9"
      // would sort after it.
      if (second < first) std::swap(first, second);
      combination.add(first);
      combination.add(second);
      return row.payoutOf(bet == UmaBet::Wide ? PairPayouts::kWide : PairPayouts::kUmaren, combination.text());
    }
    // Order is part of a 馬単 ticket: "0503" and "0305" are different combinations, so nothing is
    // sorted.
    case UmaBet::Umatan:
      combination.add(first);
      combination.add(second);
      return row.payoutOf(PairPayouts::kUmatan, combination.text());
    case UmaBet::Sanrenpuku: {
      std::array<std::string_view, 3> numbers = {first, second, third};
      std::sort(numbers.begin(), numbers.end());
      for (std::string_view n : numbers) combination.add(n);
      return row.payoutOf(PairPayouts::kSanrenpuku, combination.text());
    }
  }
  return 0;
}

}  // namespace kv::analyzer
