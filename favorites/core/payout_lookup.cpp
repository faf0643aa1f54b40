/*
 * Finds a runner's win and place payouts by reading the race's payout row and keeping its slots in
 * a map by race key. The constructor resolves the slot columns to positions once, raceRow fills
 * the map on the first request for a race, and forRunner matches the runner's number against the
 * slots. A race without a row is kept as well, with empty slot lists, so it is not queried again.
 */
#include "favorites/core/payout_lookup.h"

#include <cmath>

#include "common/db/record_columns.h"

namespace kv::favorites {
namespace {

// Returns -1 for a column the query does not have; raceRow then takes the slot's number as absent
// or its payout as 0.
int columnOf(const db::Statement& statement, const std::string& name) {
  const std::string folded = db::foldName(name);
  for (int i = 0; i < statement.columnCount(); ++i)
    if (db::foldName(statement.columnName(i)) == folded) return i;
  return -1;
}

std::int64_t wholeNumber(const db::Value& value) {
  // llround rounds halves away from zero, so 120.5 becomes 121; a value that gives no number
  // counts as 0.
  const auto number = db::toNumber(value);
  return number ? static_cast<std::int64_t>(std::llround(*number)) : 0;
}

}  // namespace

PayoutLookup::PayoutLookup(db::Connection& db, const std::string& payoutQuery) : statement_(db.prepare(payoutQuery)) {
  const auto columns = [this](race::PayoutKind kind, std::vector<std::pair<int, int>>& out) {
    for (std::size_t slot = 0; slot < race::payoutSlotCount(kind); ++slot)
      out.emplace_back(columnOf(statement_, race::payoutNumberColumn(kind, slot)),
                       columnOf(statement_, race::payoutAmountColumn(kind, slot)));
  };
  columns(race::PayoutKind::Win, winColumns_);
  columns(race::PayoutKind::Place, placeColumns_);
}

const PayoutLookup::RacePayouts& PayoutLookup::raceRow(std::string_view raceKey) {
  if (lastRace_ && lastRace_->first == raceKey) return lastRace_->second;
  if (const auto found = races_.find(raceKey); found != races_.end()) {
    // Map entries do not move when others are inserted, so this pointer and the returned reference
    // stay valid.
    lastRace_ = &*found;
    return found->second;
  }
  RacePayouts race;
  statement_.reset();
  statement_.bind(1, std::string(raceKey));
  if (statement_.step()) {
    auto slots = [&](const std::vector<std::pair<int, int>>& columns, std::vector<Slot>& out) {
      // One entry is added per column pair, even for Null numbers, so an index in the list remains
      // the slot number.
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
  const RacePayouts& payouts = raceRow(raceKey);
  // A race without a payout row has no slots: nothing matches.
  const auto payout = [&](race::PayoutKind kind, const std::vector<Slot>& slots) {
    return race::payoutOf<std::int64_t>(
        kind, runnerNumber,
        [&](std::size_t slot) -> std::optional<std::string_view> {
          if (slot >= slots.size() || !slots[slot].number) return std::nullopt;
          return *slots[slot].number;
        },
        [&](std::size_t slot) { return slots[slot].payout; });
  };
  return {payout(race::PayoutKind::Win, payouts.win), payout(race::PayoutKind::Place, payouts.place)};
}

}  // namespace kv::favorites
