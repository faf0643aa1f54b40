#pragma once
// The win and place payouts of one runner, read from the race's payout row
// (T払戻情報データ, or D払戻情報データ in past-date mode). The statement is
// prepared once per run and each race's row is read once: every runner of a
// race shares it.

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "common/db/connection.h"
#include "common/db/statement.h"
#include "common/db/value.h"
#include "common/race/payout_slots.h"

namespace kv::favorites {

struct RunnerPayouts {
  std::int64_t win = 0;    // 単勝払戻, yen per 100
  std::int64_t place = 0;  // 複勝払戻, yen per 100
};

class PayoutLookup {
 public:
  // payoutQuery: "select * from T払戻情報データ WHERE レースキー=?" in the
  // names of the run's date mode.
  PayoutLookup(db::Connection& db, const std::string& payoutQuery);

  // Win and place payouts by the payout row's one rule
  // (common/race/payout_slots.h), comparing the stored values as text; a
  // Null payout counts 0, and so does a race without a payout row.
  // runnerNumber: the runner's 馬番 as text, nothing when it is Null.
  RunnerPayouts forRunner(std::string_view raceKey, std::optional<std::string_view> runnerNumber);

 private:
  struct Slot {
    std::optional<std::string> number;  // 馬番 as text; nothing for Null
    std::int64_t payout = 0;            // whole yen, 0 for Null
  };
  struct RacePayouts {
    std::vector<Slot> win, place;
  };
  const RacePayouts& raceRow(std::string_view raceKey);

  db::Statement statement_;
  std::vector<std::pair<int, int>> winColumns_, placeColumns_;  // (馬番, 払戻) column positions
  std::map<std::string, RacePayouts, std::less<>> races_;
  // The race asked for last: runners of a race come one after another.
  const std::pair<const std::string, RacePayouts>* lastRace_ = nullptr;
};

}  // namespace kv::favorites
