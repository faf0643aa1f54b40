/*
 * Finds a run's payout by handing race::payoutOf the run's horse number and two callbacks that
 * read one slot's number or payout from the row. The kind only selects which pair of field tables
 * the callbacks index, so both bets go through one matching rule.
 */
#include "analyzer/core/engine/payout_lookup.h"

#include <array>
#include <optional>
#include <span>

#include "common/errors.h"
#include "common/log/error_logger.h"

namespace kv::analyzer {
namespace {

using F = RunnerField;
// Number and payout tables are parallel: slot i of one belongs to slot i of the other. Were a slot
// count raised without a new entry here, the array would silently hold the field of value 0.
constexpr std::array<F, race::kWinPayoutSlots> kWinNumbers = {F::WinNumber1, F::WinNumber2, F::WinNumber3};
constexpr std::array<F, race::kWinPayoutSlots> kWinPayouts = {F::WinPayout1, F::WinPayout2, F::WinPayout3};
constexpr std::array<F, race::kPlacePayoutSlots> kPlaceNumbers = {F::PlaceNumber1, F::PlaceNumber2, F::PlaceNumber3,
                                                                  F::PlaceNumber4, F::PlaceNumber5};
constexpr std::array<F, race::kPlacePayoutSlots> kPlacePayouts = {F::PlacePayout1, F::PlacePayout2, F::PlacePayout3,
                                                                  F::PlacePayout4, F::PlacePayout5};

std::optional<std::string_view> textOf(const RunnerRow& row, F field) {
  if (row.isNull(field)) return std::nullopt;
  return row.text(field);
}

}  // namespace

std::int32_t funHaitou(PayoutKind kind, const RunnerRow& row) {
  const bool win = kind == PayoutKind::Win;
  const std::span<const F> numbers = win ? std::span<const F>(kWinNumbers) : std::span<const F>(kPlaceNumbers);
  const std::span<const F> payouts = win ? std::span<const F>(kWinPayouts) : std::span<const F>(kPlacePayouts);
  return race::payoutOf<std::int32_t>(
      kind, textOf(row, F::HorseNumber), [&](std::size_t slot) { return textOf(row, numbers[slot]); },
      [&](std::size_t slot) -> std::int32_t {
        const auto payout = row.number(payouts[slot]);
        if (!payout) {
          errorLogger().error(ErrorInfo{err::kInvalidNull, "Null の使い方が不正です。"}, "funHaitou");
          return 0;
        }
        return static_cast<std::int32_t>(*payout);
      });
}

}  // namespace kv::analyzer
