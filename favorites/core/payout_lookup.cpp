#include "favorites/core/payout_lookup.h"

#include <cmath>

#include "common/db/record_columns.h"

namespace kv::favorites {
namespace {

// Full-width digits of the payout column names.
constexpr const char* kDigits[] = {"１", "２", "３", "４", "５"};

int columnOf(const db::Statement& statement, const std::string& name) {
  const std::string folded = db::foldName(name);
  for (int i = 0; i < statement.columnCount(); ++i)
    if (db::foldName(statement.columnName(i)) == folded) return i;
  return -1;
}

std::int64_t wholeNumber(const db::Value& value) {
  const auto number = db::toNumber(value);
  return number ? static_cast<std::int64_t>(std::llround(*number)) : 0;
}

}  // namespace

PayoutLookup::PayoutLookup(db::Connection& db, const std::string& payoutQuery) : statement_(db.prepare(payoutQuery)) {
  for (int n = 0; n < 3; ++n)
    winColumns_.emplace_back(columnOf(statement_, std::string("単勝馬番") + kDigits[n]),
                             columnOf(statement_, std::string("単勝払戻") + kDigits[n]));
  for (int n = 0; n < 5; ++n)
    placeColumns_.emplace_back(columnOf(statement_, std::string("複勝馬番") + kDigits[n]),
                               columnOf(statement_, std::string("複勝払戻") + kDigits[n]));
}

const PayoutLookup::RacePayouts& PayoutLookup::raceRow(std::string_view raceKey) {
  if (lastRace_ && lastRace_->first == raceKey) return lastRace_->second;
  if (const auto found = races_.find(raceKey); found != races_.end()) {
    lastRace_ = &*found;
    return found->second;
  }
  RacePayouts race;
  statement_.reset();
  statement_.bind(1, std::string(raceKey));
  if (statement_.step()) {
    auto slots = [&](const std::vector<std::pair<int, int>>& columns, std::vector<Slot>& out) {
      for (const auto& [number, payout] : columns)
        out.push_back({number >= 0 && !statement_.columnIsNull(number)
                           ? std::optional<std::string>(db::toText(statement_.column(number)))
                           : std::nullopt,
                       payout >= 0 ? wholeNumber(statement_.column(payout)) : 0});
    };
    slots(winColumns_, race.win);
    slots(placeColumns_, race.place);
  }
  statement_.reset();
  lastRace_ = &*races_.emplace(std::string(raceKey), std::move(race)).first;
  return lastRace_->second;
}

RunnerPayouts PayoutLookup::forRunner(std::string_view raceKey, std::optional<std::string_view> runnerNumber) {
  const RacePayouts& race = raceRow(raceKey);
  auto first = [&](const std::vector<Slot>& slots) -> std::int64_t {
    if (!runnerNumber) return 0;
    for (const Slot& slot : slots)
      if (slot.number && *slot.number == *runnerNumber) return slot.payout;
    return 0;
  };
  return {first(race.win), first(race.place)};
}

}  // namespace kv::favorites
