#pragma once
// funHaitou: the payout of the current run. Kind 0 win: the run's 馬番 against
// 単勝馬番１–３ (dead heats list several winners); kind 1 place: against
// 複勝馬番１–５, by the payout row's one rule (common/race/payout_slots.h):
// the first equal number gives the payout of the same slot, no match gives
// 0, a Null number never matches. A matched payout holding Null is reported
// under "funHaitou" and counts 0.

#include <cstdint>

#include "analyzer/core/engine/runner_row.h"
#include "common/race/payout_slots.h"

namespace kv::analyzer {

using race::PayoutKind;

std::int32_t funHaitou(PayoutKind kind, const RunnerRow& row);

}  // namespace kv::analyzer
