#pragma once
// The loop both variants of the today's-favorites generator share: for each
// favorite, build its query, open it, and append one row of
// T本日のお気に入り per matching runner. What differs between the viewer and
// the server (progress, cancel, what a failing query means) comes in through
// GenerationPolicy.

#include <string>
#include <vector>

#include "common/catalog/trimmed_catalog.h"
#include "common/db/connection.h"
#include "favorites/core/favorite_row.h"
#include "favorites/core/match_writer.h"
#include "favorites/core/query_scope.h"

namespace kv::favorites {

class GenerationPolicy {
 public:
  virtual ~GenerationPolicy() = default;
  // Called before each favorite; false stops the run at once (cancel).
  virtual bool beginFavorite(const std::string& name) = 0;
  // Called after each row written, in row order (after the favorite's rows
  // when they were written by one statement).
  virtual void runnerWritten(const WrittenRace& race) = 0;
  // False when runnerWritten does nothing with the rows, which then need
  // not be read back.
  virtual bool watchesRunners() const { return true; }
  // A favorite whose query cannot be opened: true reports it and goes on
  // with the next favorite; false fails the whole run.
  virtual bool skipsFailedFavorite() const = 0;
};

// Rows written for one favorite.
struct FavoriteCount {
  std::string name;
  long rows = 0;
  bool failed = false;  // its query could not be opened
};

// How far a run got. Kept up to date while the run goes, so a caller that
// catches an error still knows whether a row had been written.
struct GenerationProgress {
  bool wroteRows = false;  // at least one row was written to T本日のお気に入り
  bool cancelled = false;
  std::vector<FavoriteCount> favorites;
};

// The description of the error reported for a favorite whose query cannot
// be opened.
std::string favoriteQueryFailure(const std::string& name);

// Runs the favorites in order, stepping each query once. A favorite's rows
// are written by one INSERT … SELECT (FavoriteQueryBuilder::insertQuery)
// with the same values, in the same order, as its query stepped row by row
// would give them; a WHERE text that may name result columns by position
// (ORDER BY, GROUP BY, UNION), that reads T本日のお気に入り itself or that
// the INSERT cannot run is written row by row, so that what happens then is what always happened. When the run
// starts on an empty T本日のお気に入り its indexes are built at the end
// (deferred_indexes.h).
//
// A query that cannot be opened (prepared and stepped to its first row) is
// written to the error logger under "TBOpr", as the database layer writes
// it; then, when the policy skips it, the favorite's error is written under
// "funFavoCreate" and the run goes on, otherwise KvError is thrown with that
// description. Other failures throw (SqlError, KvError).
void writeMatches(db::Connection& db, const TrimmedCatalog& catalog, const QueryScope& scope,
                  bool noLateInfoMode, const std::vector<FavoriteRow>& favorites, GenerationPolicy& policy,
                  GenerationProgress& progress);

// How writeMatches writes a favorite's rows: OneStatement as above, or
// RowByRow for every favorite (the reference the other is held to).
enum class MatchWriting { OneStatement, RowByRow };
void writeMatches(db::Connection& db, const TrimmedCatalog& catalog, const QueryScope& scope,
                  bool noLateInfoMode, const std::vector<FavoriteRow>& favorites, GenerationPolicy& policy,
                  GenerationProgress& progress, MatchWriting writing);

}  // namespace kv::favorites
