#include "analyzer/core/engine/payout_lookup.h"

#include <array>

#include "common/errors.h"
#include "common/log/error_logger.h"

namespace kv::analyzer {
namespace {

using F = RunnerField;
constexpr std::array<F, 3> kWinNumbers = {F::WinNumber1, F::WinNumber2, F::WinNumber3};
constexpr std::array<F, 3> kWinPayouts = {F::WinPayout1, F::WinPayout2, F::WinPayout3};
constexpr std::array<F, 5> kPlaceNumbers = {F::PlaceNumber1, F::PlaceNumber2, F::PlaceNumber3, F::PlaceNumber4,
                                            F::PlaceNumber5};
constexpr std::array<F, 5> kPlacePayouts = {F::PlacePayout1, F::PlacePayout2, F::PlacePayout3, F::PlacePayout4,
                                            F::PlacePayout5};

template <std::size_t N>
std::int32_t lookUp(const RunnerRow& row, const std::array<F, N>& numbers, const std::array<F, N>& payouts) {
  if (row.isNull(F::HorseNumber)) return 0;
  const std::string_view horse = row.text(F::HorseNumber);
  for (std::size_t slot = 0; slot < N; ++slot) {
    if (row.isNull(numbers[slot]) || row.text(numbers[slot]) != horse) continue;
    const auto payout = row.number(payouts[slot]);
    if (!payout) {
      errorLogger().error(ErrorInfo{err::kInvalidNull, "Null の使い方が不正です。"}, "funHaitou");
      return 0;
    }
    return static_cast<std::int32_t>(*payout);
  }
  return 0;
}

}  // namespace

std::int32_t funHaitou(PayoutKind kind, const RunnerRow& row) {
  return kind == PayoutKind::Win ? lookUp(row, kWinNumbers, kWinPayouts) : lookUp(row, kPlaceNumbers, kPlacePayouts);
}

}  // namespace kv::analyzer
