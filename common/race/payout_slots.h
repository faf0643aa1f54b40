#pragma once
// The win and place payouts of a race's payout row (T払戻情報データ and
// D払戻情報データ): 単勝馬番１–３ with 単勝払戻１–３ (dead heats list several
// winners) and 複勝馬番１–５ with 複勝払戻１–５. The one rule every reader of
// the row follows: a runner is paid the amount of the first slot whose
// number equals its 馬番; a Null number (the runner's or a slot's) matches
// nothing; no match pays 0.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kv::race {

enum class PayoutKind { Win = 0, Place = 1 };

inline constexpr std::size_t kWinPayoutSlots = 3;
inline constexpr std::size_t kPlacePayoutSlots = 5;

inline constexpr std::size_t payoutSlotCount(PayoutKind kind) {
  return kind == PayoutKind::Win ? kWinPayoutSlots : kPlacePayoutSlots;
}

// Column names of slot 0 … count-1: "単勝馬番１", "複勝払戻５".
inline constexpr const char* kPayoutSlotDigits[] = {"１", "２", "３", "４", "５"};
inline std::string payoutNumberColumn(PayoutKind kind, std::size_t slot) {
  return std::string(kind == PayoutKind::Win ? "単勝馬番" : "複勝馬番") + kPayoutSlotDigits[slot];
}
inline std::string payoutAmountColumn(PayoutKind kind, std::size_t slot) {
  return std::string(kind == PayoutKind::Win ? "単勝払戻" : "複勝払戻") + kPayoutSlotDigits[slot];
}

// The runner's payout of a kind. numberOf(slot) gives the slot's 馬番 as
// text (std::optional<std::string_view>, nothing for Null); amountOf(slot)
// is asked only for the matching slot and gives what it pays (the caller
// decides what a Null amount is). Returns Amount{} when nothing matches.
template <typename Amount, typename NumberOf, typename AmountOf>
Amount payoutOf(PayoutKind kind, std::optional<std::string_view> runnerNumber, NumberOf&& numberOf,
                AmountOf&& amountOf) {
  if (!runnerNumber) return Amount{};
  for (std::size_t slot = 0; slot < payoutSlotCount(kind); ++slot) {
    const std::optional<std::string_view> number = numberOf(slot);
    if (number && *number == *runnerNumber) return amountOf(slot);
  }
  return Amount{};
}

}  // namespace kv::race
