#pragma once
// The indexes of T本日のお気に入り while a run fills the table from empty: a
// run writes its rows favorite by favorite, each favorite race by race, so
// every row would go into the race-key index at one of the card's 36 places.
// Set aside at the start and built again from their own definitions at the
// end, inside the run's transaction, they cost one sort instead.

#include <string>
#include <vector>

#include "common/db/connection.h"

namespace kv::favorites {

class DeferredIndexes {
 public:
  // When `table` holds no rows, drops its indexes made by CREATE INDEX that
  // are not unique (a unique index keeps refusing rows as they come). With
  // rows in the table, or when an index cannot be dropped now, the indexes
  // stay and are kept up to date row by row as usual.
  DeferredIndexes(db::Connection& db, const std::string& table);
  // Builds what was dropped and not yet built again; an error is written to
  // the error logger (the caller is already failing).
  ~DeferredIndexes();
  DeferredIndexes(const DeferredIndexes&) = delete;
  DeferredIndexes& operator=(const DeferredIndexes&) = delete;

  // Builds the dropped indexes again with their stored definitions, in their
  // order: the same names, columns and options. Throws SqlError.
  void restore();

 private:
  db::Connection& db_;
  std::vector<std::string> definitions_;  // CREATE INDEX texts of the dropped indexes
};

}  // namespace kv::favorites
