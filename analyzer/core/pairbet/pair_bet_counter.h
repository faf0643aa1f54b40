#pragma once
// The ticket counting shared by the pair-bet scans: group records per key
// text, the race-start rule per bet, and one call per ticket kind. A ticket
// adds 1 to Tensu; a hit is recorded with subTekiSet and the payout
// funUmaHaitou finds on the race's payout row. Finish positions are the
// runners' 着順 (0 when Null).

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

#include "analyzer/core/pairbet/pair_payouts.h"
#include "analyzer/core/pairbet/umaren_collection.h"

namespace kv::analyzer {

// The five records (馬連, ワイド, 馬単 first and second direction, ３連複) of one key text.
struct UmarenGroup {
  std::array<clsUmaren*, kUmarenBetCount> bet{};
  clsUmaren& operator[](UmarenBet b) const { return *bet[static_cast<std::size_t>(b)]; }
};

// A runner of a ticket: its horse number as stored, finish and group.
struct PairRunner {
  std::string number;
  int finish = 0;
  UmarenGroup* group = nullptr;
};

class PairBetCounter {
 public:
  explicit PairBetCounter(int keyCount) : keyCount_(keyCount) {}

  // The group of a key text, its records fetched (funUmarenGet) from the five
  // collections and created with the key values and labels when missing.
  // The reference stays valid for the counter's life.
  UmarenGroup& group(const std::string& keyText, const db::Value* keyValues, const std::string* keyLabels);

  // The race whose tickets follow: its key and the row holding its payouts
  // (read until the next beginRace), which also tells what was sold.
  void beginRace(std::string_view raceKey, const PairPayouts& payouts);
  bool wideSold() const { return wideSold_; }
  bool umatanSold() const { return umatanSold_; }
  bool sanrenpukuSold() const { return sanrenpukuSold_; }

  // Race start of a group (nothing when the 馬連 record's Rkey is this
  // race): Race += 1 and TekiFg cleared on 馬連, on ワイド when sold and on
  // both 馬単 records when sold; the 馬連 record's Rkey becomes the race.
  void startRace(UmarenGroup& group);
  // The same for the ３連複 record by its own Rkey (callers check that
  // ３連複 was sold and enough runners are at hand).
  void startSanrenpukuRace(UmarenGroup& group);

  // 馬連: a ticket, hit when both finished 1st or 2nd.
  void umaren(UmarenGroup& group, const PairRunner& a, const PairRunner& b);
  // ワイド (when sold): a ticket, hit when both finished 1st to 3rd.
  void wide(UmarenGroup& group, const PairRunner& a, const PairRunner& b);
  // 馬単 (when sold): a ticket on the record, first then second; hit when
  // the first finished 1st and the second 1st or 2nd.
  void umatan(clsUmaren& record, const PairRunner& first, const PairRunner& second);
  // 馬単 as the pair-bet window's BOX counts it: a ticket, hit only for a
  // finish of exactly 1st then 2nd.
  void umatanExact(clsUmaren& record, const PairRunner& first, const PairRunner& second);
  // ３連複 (when sold): a ticket, hit when all three finished 1st to 3rd.
  void sanrenpuku(UmarenGroup& group, const PairRunner& a, const PairRunner& b, const PairRunner& c);

  UmarenCollections& collections() { return collections_; }
  int keyCount() const { return keyCount_; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  int keyCount_;
  UmarenCollections collections_;
  std::unordered_map<std::string, UmarenGroup, Hash, std::equal_to<>> groups_;
  UmarenGroup* lastGroup_ = nullptr;  // most rows repeat the key text of the row before
  std::string lastKeyText_;

  std::string raceKey_;
  const PairPayouts* payouts_ = nullptr;
  bool wideSold_ = false, umatanSold_ = false, sanrenpukuSold_ = false;
};

}  // namespace kv::analyzer
