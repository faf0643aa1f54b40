#pragma once
// Writes the rows of a mark statistics table: runners are gathered race by
// race, ranked when their race is complete, and inserted through one prepared
// statement re-bound for every row. Nothing is allocated per row once the
// largest race has been seen.

#include <cstddef>
#include <string>
#include <vector>

#include "analyzer/core/marks/mark_runner_query.h"
#include "analyzer/core/marks/mark_values.h"
#include "analyzer/core/marks/race_standings.h"
#include "common/db/connection.h"

namespace kv::analyzer::marks {

class MarkTableWriter {
 public:
  // table: created already, with the columns of markCreateStatement().
  MarkTableWriter(db::Connection& db, const std::string& table);

  // Adds a runner whose values are complete. Runners come in race order; a
  // new race key writes the race before it.
  void add(const MarkRunnerRow& runner, const MarkValues& values);
  // Writes the last race.
  void finish();

  long rowsWritten() const { return rowsWritten_; }

 private:
  struct Pending {
    std::string raceKey, horseNumber, resultKey, horseName;
    MarkValues values;
  };
  void writeRace();

  db::Statement insert_;
  std::vector<Pending> race_;  // the race being gathered; only the first raceSize_ are in use
  std::size_t raceSize_ = 0;
  std::vector<const MarkValues*> valuePointers_;
  std::vector<Standings> standings_;
  RaceStandings ranker_;
  long rowsWritten_ = 0;
};

}  // namespace kv::analyzer::marks
