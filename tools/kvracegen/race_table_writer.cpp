/*
 * Turns a simulated race into table rows: one for the race, one per runner in the card and
 * deviation tables, and result, late-information and payout rows as far as the state says they are
 * known. Values are bound column by column in a chain that ends with insert, so the order of the
 * calls is the column order and must match the table definitions. Text is bound as views, so it
 * has to stay alive until the row is inserted. What is not known yet is written as null to keep
 * the columns aligned.
 */
#include "tools/kvracegen/race_table_writer.h"

#include <array>

namespace kv::racegen {

namespace {

// A one-character text that outlives any row (the inserter binds without copying).
std::string_view one(char c) {
  // Built once on the first call and kept to the end of the program, so the returned views never
  // dangle.
  static const std::array<std::string, 128> texts = [] {
    std::array<std::string, 128> t;
    for (int i = 0; i < 128; ++i) t[i] = std::string(1, static_cast<char>(i));
    return t;
  }();
  // The mask keeps the index within the 128 entries, also where char is signed and the value
  // negative.
  return texts[static_cast<unsigned char>(c) & 0x7F];
}

// The view points into s, so the string must outlive the insert; do not pass a temporary.
std::optional<std::string_view> viewOrNull(const std::string& s) {
  return s.empty() ? std::nullopt : std::optional<std::string_view>(s);
}

// The value is evaluated by the caller even when the condition is false, so it must be readable in
// both cases.
template <typename T>
std::optional<T> when(bool condition, T value) {
  return condition ? std::optional<T>(value) : std::nullopt;
}

}  // namespace

// Adds the five tables and keeps references to their inserters, as it does for the deviation table
// passed in; they must outlive this writer.
RaceTableWriter::RaceTableWriter(SqliteFile& file, const std::string& prefix, TableInserter& deviations)
    : races_(file.addTable(raceTable(prefix))),
      runners_(file.addTable(runnerTable(prefix))),
      results_(file.addTable(resultTable(prefix))),
      payouts_(file.addTable(payoutTable(prefix))),
      late_(file.addTable(lateInfoTable(prefix))),
      deviations_(deviations) {}

// Without results there are no result or payout rows at all, whereas deviation rows are written in
// every state, with nulls for the run's own figures.
void RaceTableWriter::write(const SimulatedRace& race, const RaceState& state) {
  writeRace(race.info);
  for (const Runner& r : race.runners) {
    writeRunner(race.info, r);
    if (state.results) writeResult(race.info, r, state);
    if (state.lateInformation) writeLateInformation(race.info, r);
    writeDeviation(race.info, r, state);
  }
  if (state.results) writePayouts(race);
}

// The race number is cut from the key at offset 6, after two characters of course, two of year,
// and one each for meeting and meeting day.
void RaceTableWriter::writeRace(const RaceInfo& info) {
  races_.text(info.raceKey)
      .text(info.date)
      .text(info.courseCode)
      .integer(info.meeting)
      .integer(info.meetingDay)
      .text(std::string_view(info.raceKey).substr(6, 2))
      .text(info.postTime)
      .integer(info.distance)
      .text(one(info.surface))
      .text(one(info.going))
      .text(one(info.weather))
      .text(info.classCode)
      .text(info.ageCode)
      .text(one(info.grade))
      .text(info.name)
      .integer(info.declared)
      .insert();
}

void RaceTableWriter::writeRunner(const RaceInfo& info, const Runner& r) {
  runners_.text(info.raceKey)
      .text(r.number)
      .text(one(r.bracket))
      .text(r.resultKey)
      .text(r.registration)
      .text(r.horseName)
      .text(one(r.sex))
      .integer(r.age)
      .real(r.carried)
      .text(r.jockeyCode)
      .text(r.jockeyName)
      .text(r.trainerCode)
      .text(r.trainerName)
      .text(r.trainerWest ? "2" : "1")
      .integer(r.bodyWeight)
      .integer(r.weightChange)
      .integer(r.rotation)
      .text(one(r.style))
      .text(one(r.markTotal))
      .text(one(r.markInfo))
      .text(one(r.markJockey))
      .text(one(r.markSurge))
      .text(one(r.markQpt))
      .real(r.baseOdds)
      .integer(r.basePopularity)
      .real(r.infoIndex)
      .real(r.qptIndex)
      .real(r.qptGap)
      .integer(r.goalRank)
      .real(r.goalGap)
      .real(r.jockeyWin)
      .real(r.jockeyTop2)
      .real(r.jockeyTop3);
  // Always binds five pairs, so a horse with a shorter history gets nulls and the column count
  // stays the same.
  for (int k = 0; k < 5; ++k)
    runners_.text(viewOrNull(r.previousResultKeys[k])).text(viewOrNull(r.previousRaceKeys[k]));
  runners_.insert();
}

// Started and finished are separate tests: a runner that started but has no finish keeps its
// corner position and popularity, while time, margin and closing sectional become null instead of
// showing their defaults.
void RaceTableWriter::writeResult(const RaceInfo& info, const Runner& r, const RaceState& state) {
  const bool started = r.started();
  const bool finished = r.finish.has_value();
  results_.text(r.resultKey)
      .text(info.raceKey)
      .text(r.number)
      .integer(r.finish)
      .text(one(r.abnormal))
      .real(when(finished, r.time))
      .real(when(finished, r.margin))
      .integer(when(finished, r.lastThreeFurlongs))
      .integer(when(started, r.fourthCorner));
  // Every branch fills exactly two columns, otherwise the popularity and rider columns after them
  // would shift.
  if (!state.finalOdds) {
    results_.null().null();
  } else if (!started) {
    results_.null().real(0.0);  // a scratched runner has no odds; its place odds read 0
  } else {
    results_.real(r.winOdds).real(r.placeOdds);
  }
  results_.integer(when(started, r.popularity)).text(r.riderCode).text(r.riderName).insert();
}

void RaceTableWriter::writePayouts(const SimulatedRace& race) {
  const RacePayouts& p = race.payouts;
  payouts_.text(race.info.raceKey);
  // A bet's combination columns, then its payout columns. Where the data
  // marks a bet that was not sold, the first slot holds "0000" and 0.
  auto bet = [&](const std::vector<Paid>& paid, std::size_t slots, bool sold, bool notSoldMarker) {
    for (std::size_t i = 0; i < slots; ++i) {
      // The literal lives as long as the program, so binding a view of it is fine. Bets without
      // the marker get nulls in all slots.
      if (!sold) payouts_.text(when<std::string_view>(i == 0 && notSoldMarker, "0000"));
      else if (i < paid.size()) payouts_.text(paid[i].combination);
      else payouts_.null();
    }
    for (std::size_t i = 0; i < slots; ++i) {
      if (!sold) payouts_.integer(when(i == 0 && notSoldMarker, 0));
      else if (i < paid.size()) payouts_.integer(paid[i].yen);
      else payouts_.null();
    }
  };
  bet(p.win, 3, true, false);
  bet(p.place, 5, true, false);
  bet(p.bracket, 3, p.bracketSold, false);
  bet(p.quinella, 3, p.quinellaSold, true);
  bet(p.wide, 7, p.wideSold, true);
  bet(p.exacta, 6, p.exactaSold, false);
  bet(p.trio, 3, p.trioSold, false);
  payouts_.insert();
}

// Written for non-starters too; their marks and indices are whatever the runner holds by default,
// though a gear change may be set.
void RaceTableWriter::writeLateInformation(const RaceInfo& info, const Runner& r) {
  late_.text(r.resultKey)
      .text(info.raceKey)
      .text(r.number)
      .text(one(r.lateOddsMark))
      .real(r.lateOddsIndex)
      .text(one(r.paddockMark))
      .real(r.paddockIndex)
      .text(r.gearChange)
      .insert();
}

void RaceTableWriter::writeDeviation(const RaceInfo& info, const Runner& r, const RaceState& state) {
  // The run's own figures need both the results and the overnight calculation. The average and
  // best come from earlier runs, so they are written regardless.
  const bool figures = state.results && state.overnightFigures;
  deviations_.text(r.resultKey)
      .text(info.raceKey)
      .text(r.number)
      .text(r.registration)
      .real(figures ? r.timeDeviation : std::nullopt)
      .real(figures ? r.finishDeviation : std::nullopt)
      .real(r.averageDeviation)
      .real(r.bestDeviation)
      .insert();
}

}  // namespace kv::racegen
