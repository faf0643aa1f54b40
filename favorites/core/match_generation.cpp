#include "favorites/core/match_generation.h"

#include <cstdint>

#include "common/db/raw_sql.h"
#include "common/errors.h"
#include "common/log/error_logger.h"
#include "favorites/core/deferred_indexes.h"
#include "favorites/core/favorite_query.h"
#include "favorites/core/payout_lookup.h"
#include "favorites/core/runner_functions.h"

namespace kv::favorites {
namespace {

constexpr const char* kMatchTable = "T本日のお気に入り";

// Blanks of either width, tabs and line ends.
bool isBlank(std::string_view text) {
  constexpr std::string_view kWideBlank = "\u3000";
  while (!text.empty()) {
    if (text.starts_with(kWideBlank)) {
      text.remove_prefix(kWideBlank.size());
    } else if (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n') {
      text.remove_prefix(1);
    } else {
      return false;
    }
  }
  return true;
}

// A WHERE text the INSERT … SELECT could read otherwise than the query:
// a word that can name result columns by position or bring in other result
// columns (the INSERT's select list has other values at some positions),
// or the table being written (the INSERT reads its whole SELECT before it
// writes, the query saw its favorite's earlier rows). Such a favorite is
// written row by row. A plain search: a word inside a quoted value only
// costs speed.
bool needsRowByRow(std::string_view whereText) {
  auto contains = [&](std::string_view word) {
    for (std::size_t i = 0; i + word.size() <= whereText.size(); ++i) {
      std::size_t k = 0;
      while (k < word.size() && (whereText[i + k] | 0x20) == word[k]) ++k;
      if (k == word.size()) return true;
    }
    return false;
  };
  return contains("order") || contains("group") || contains("union") ||
         whereText.find(kMatchTable) != std::string_view::npos;
}

// Everything one run's favorites share.
class MatchRun {
 public:
  MatchRun(db::Connection& db, const TrimmedCatalog& catalog, const QueryScope& scope, bool noLateInfoMode,
           GenerationPolicy& policy)
      : db_(db),
        indexes_(db, kMatchTable),
        builder_(catalog, scope),
        payouts_(db, builder_.payoutQuery()),
        functions_(db, payouts_),
        writer_(db, payouts_, noLateInfoMode),
        noLateInfoMode_(noLateInfoMode),
        policy_(policy),
        lastRowid_(db::prepareRaw(db.handle(), "SELECT max(rowid) FROM main.\"T本日のお気に入り\"")) {}

  // One statement for all the favorite's rows. False, with nothing written,
  // when the favorite is to be written row by row instead.
  bool writeInOneStatement(const FavoriteRow& favorite, FavoriteCount& count, GenerationProgress& progress) {
    if (needsRowByRow(favorite.whereText)) return false;
    db::Statement insert;
    try {
      insert = db_.prepare(builder_.insertQuery(favorite.whereText));
    } catch (const KvError&) {
      return false;
    }
    bindFavoriteColumns(insert, favorite, noLateInfoMode_);
    const std::int64_t before = lastRowid();
    try {
      insert.step();
    } catch (const KvError&) {
      // The rows this statement wrote before its error go again, so that
      // the row-by-row writing meets the error as it always did.
      if (!db_.inTransaction()) throw;
      db::executeRaw(db_.handle(), "DELETE FROM main.\"T本日のお気に入り\" WHERE rowid > ?1", {before});
      return false;
    }
    const auto rows = static_cast<long>(sqlite3_changes64(db_.handle()));
    count.rows += rows;
    if (rows > 0) progress.wroteRows = true;
    if (rows > 0 && policy_.watchesRunners()) showRunners(before);
    return true;
  }

  // Opening the query is preparing it and reaching its first row; an error
  // there is written as the database layer writes a record set it cannot
  // open. Errors after the first row end the run.
  void writeRowByRow(const FavoriteRow& favorite, FavoriteCount& count, GenerationProgress& progress) {
    db::Statement runners;
    bool hasRow = false;
    try {
      runners = db_.prepare(builder_.query(favorite.whereText));
      hasRow = runners.step();
    } catch (const KvError& e) {
      errorLogger().error(e, "TBOpr");
      count.failed = true;
      const std::string failure = favoriteQueryFailure(favorite.name);
      if (!policy_.skipsFailedFavorite()) throw KvError(err::kSqlError, failure);
      errorLogger().error(ErrorInfo{err::kSqlError, failure}, "funFavoCreate");
      return;
    }
    if (hasRow) writer_.beginFavorite(favorite);
    for (; hasRow; hasRow = runners.step()) {
      const WrittenRace race = writer_.write(runners);
      ++count.rows;
      progress.wroteRows = true;
      policy_.runnerWritten(race);
    }
  }

  void finish() { indexes_.restore(); }

 private:
  std::int64_t lastRowid() {
    lastRowid_.reset();
    return lastRowid_.step() ? lastRowid_.columnInt(0) : 0;
  }

  // The rows just written, in row order, as the row-by-row writing shows
  // them one by one.
  void showRunners(std::int64_t after) {
    db::Statement rows =
        db::prepareRaw(db_.handle(), "SELECT 年月日, 開催場所, Ｒ FROM main.\"T本日のお気に入り\" WHERE rowid > ?1 ORDER BY rowid");
    rows.bind(1, after);
    while (rows.step()) policy_.runnerWritten(WrittenRace{rows.columnText(0), rows.columnText(1), rows.columnText(2)});
  }

  db::Connection& db_;
  DeferredIndexes indexes_;  // first: its schema change comes before the statements are prepared
  const FavoriteQueryBuilder builder_;
  PayoutLookup payouts_;
  RunnerFunctions functions_;
  MatchWriter writer_;
  bool noLateInfoMode_;
  GenerationPolicy& policy_;
  db::Statement lastRowid_;
};

}  // namespace

std::string favoriteQueryFailure(const std::string& name) {
  return "【" + name + "】作成中エラーにエラーがありました。このお気に入りを削除して再度実行して下さい";
}

void writeMatches(db::Connection& db, const TrimmedCatalog& catalog, const QueryScope& scope,
                  bool noLateInfoMode, const std::vector<FavoriteRow>& favorites, GenerationPolicy& policy,
                  GenerationProgress& progress) {
  writeMatches(db, catalog, scope, noLateInfoMode, favorites, policy, progress, MatchWriting::OneStatement);
}

void writeMatches(db::Connection& db, const TrimmedCatalog& catalog, const QueryScope& scope,
                  bool noLateInfoMode, const std::vector<FavoriteRow>& favorites, GenerationPolicy& policy,
                  GenerationProgress& progress, MatchWriting writing) {
  MatchRun run(db, catalog, scope, noLateInfoMode, policy);
  for (const FavoriteRow& favorite : favorites) {
    if (!policy.beginFavorite(favorite.name)) {
      progress.cancelled = true;
      return;
    }
    FavoriteCount& count = progress.favorites.emplace_back(FavoriteCount{favorite.name});
    // A favorite without conditions would pick every runner of the card: it
    // is reported and left out by both variants, whatever else they do with
    // a query that fails, and the run goes on with the others.
    if (isBlank(favorite.whereText)) {
      count.failed = true;
      errorLogger().error(ErrorInfo{err::kSqlError, favoriteQueryFailure(favorite.name)}, "funFavoCreate");
      continue;
    }
    if (writing == MatchWriting::OneStatement && run.writeInOneStatement(favorite, count, progress)) continue;
    run.writeRowByRow(favorite, count, progress);
  }
  run.finish();
}

}  // namespace kv::favorites
