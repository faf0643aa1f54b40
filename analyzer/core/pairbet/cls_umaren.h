#pragma once
// clsUmaren: the running figures of one bet kind for one group of the
// aggregation keys (one record per bet column and key text), and subTekiSet,
// which records one hit. Payouts are yen per 100-yen ticket.

#include <array>
#include <cstdint>
#include <string>

#include "common/db/value.h"

namespace kv::analyzer {

// A group record holds at most this many key values and labels.
inline constexpr int kUmarenMaxKeys = 6;

class clsUmaren {
 public:
  std::int32_t Race = 0;    // races counted for the group
  std::int32_t Tensu = 0;   // tickets bought (購入点数)
  std::int32_t Teki = 0;    // tickets that hit
  // Payout total of the hits: 64-bit, since twenty years of ３連複 flows
  // pass the 32-bit range.
  std::int64_t Hai = 0;
  std::int32_t Max = 0;     // highest single payout
  std::int32_t RTeki = 0;   // races with at least one hit
  bool TekiFg = false;      // the current race already has a hit
  std::string Rkey;         // race key of the current race
  std::string KeyData;      // the group's key text (its labels joined)
  // Hits by payout band: ≤999, ≤1999, ≤2999, ≤4999, ≤9999, 10000 and above.
  std::int32_t Hai990 = 0, Hai1990 = 0, Hai2990 = 0, Hai4990 = 0, Hai9990 = 0, Hai10000 = 0;

  // Copies in the first KeyCnt raw key values (oMoto) and labels (oData).
  // KeyCnt above kUmarenMaxKeys throws KvError 9 and copies nothing.
  void UmaDataSet(int KeyCnt, const db::Value* oMoto, const std::string* oData);
  // Copies out the first KeyCnt key values and labels (KvError 9 as above).
  void UmaDataGet(int KeyCnt, db::Value* oMoto, std::string* oData) const;

 private:
  std::array<db::Value, kUmarenMaxKeys> moto_{};
  std::array<std::string, kUmarenMaxKeys> data_{};
};

// Records a hit of payout p on the record: nothing when p is 0 (no payout
// found for the combination); else Teki, Hai, Max, the band and, for the
// first hit of the race, RTeki.
void subTekiSet(clsUmaren& record, std::int32_t p);

}  // namespace kv::analyzer
