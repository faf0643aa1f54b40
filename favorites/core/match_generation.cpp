#include "favorites/core/match_generation.h"

#include "common/errors.h"
#include "common/log/error_logger.h"
#include "favorites/core/favorite_query.h"
#include "favorites/core/payout_lookup.h"

namespace kv::favorites {
namespace {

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

}  // namespace

std::string favoriteQueryFailure(const std::string& name) {
  return "【" + name + "】作成中エラーにエラーがありました。このお気に入りを削除して再度実行して下さい";
}

void writeMatches(db::Connection& db, const TrimmedCatalog& catalog, const QueryScope& scope,
                  bool noLateInfoMode, const std::vector<FavoriteRow>& favorites, GenerationPolicy& policy,
                  GenerationProgress& progress) {
  const FavoriteQueryBuilder builder(catalog, scope);
  PayoutLookup payouts(db, builder.payoutQuery());
  MatchWriter writer(db, payouts, noLateInfoMode);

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
    // Opening the query is preparing it and reaching its first row; an error
    // there is written as the database layer writes a record set it cannot
    // open. Errors after the first row end the run.
    db::Statement runners;
    bool hasRow = false;
    try {
      runners = db.prepare(builder.query(favorite.whereText));
      hasRow = runners.step();
    } catch (const KvError& e) {
      errorLogger().error(e, "TBOpr");
      count.failed = true;
      const std::string failure = favoriteQueryFailure(favorite.name);
      if (!policy.skipsFailedFavorite()) throw KvError(err::kSqlError, failure);
      errorLogger().error(ErrorInfo{err::kSqlError, failure}, "funFavoCreate");
      continue;
    }
    if (hasRow) writer.beginFavorite(favorite);
    for (; hasRow; hasRow = runners.step()) {
      const WrittenRace race = writer.write(runners);
      ++count.rows;
      progress.wroteRows = true;
      policy.runnerWritten(race);
    }
  }
}

}  // namespace kv::favorites
