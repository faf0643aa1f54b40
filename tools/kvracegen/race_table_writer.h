#pragma once
// Writes simulated races into the race tables of one database (past "D" or
// today's "T" tables) and their runners' deviation values into KVHensaD.
// It reads nothing but the races handed to it, so it may run on a thread of
// its own while the simulation goes on.

#include <string>

#include "tools/kvracegen/race_card.h"
#include "tools/kvracegen/sqlite_file.h"

namespace kv::racegen {

// What of a race is known yet.
struct RaceState {
  bool results = true;          // results and payouts exist
  bool lateInformation = true;  // just-before-race information exists
  bool finalOdds = true;        // false on a preliminary results day: no final odds yet
  bool overnightFigures = true; // the run's own deviation values (computed the night after)
};

class RaceTableWriter {
 public:
  // Creates the five race tables with the prefix in `file`; deviation rows go
  // to `deviations` (the table of KVHensaD).
  RaceTableWriter(SqliteFile& file, const std::string& prefix, TableInserter& deviations);

  void write(const SimulatedRace& race, const RaceState& state);

 private:
  void writeRace(const RaceInfo& info);
  void writeRunner(const RaceInfo& info, const Runner& r);
  void writeResult(const RaceInfo& info, const Runner& r, const RaceState& state);
  void writePayouts(const SimulatedRace& race);
  void writeLateInformation(const RaceInfo& info, const Runner& r);
  void writeDeviation(const RaceInfo& info, const Runner& r, const RaceState& state);

  TableInserter& races_;
  TableInserter& runners_;
  TableInserter& results_;
  TableInserter& payouts_;
  TableInserter& late_;
  TableInserter& deviations_;
};

}  // namespace kv::racegen
