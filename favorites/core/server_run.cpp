#include "favorites/core/server_run.h"

#include "common/db/access_layer.h"
#include "common/db/transaction.h"
#include "common/errors.h"
#include "common/log/error_logger.h"
#include "common/settings/app_paths.h"
#include "favorites/core/favorite_row.h"
#include "favorites/core/match_generation.h"
#include "favorites/core/run_statements.h"
#include "favorites/core/tally_builder.h"

namespace kv::favorites {
namespace {

constexpr const char* kProcedure = "funFavoCreate";

// The server's progress window; its 中止 button is served once per favorite.
class ServerPolicy : public GenerationPolicy {
 public:
  explicit ServerPolicy(ServerProgress& progress) : progress_(progress) {}
  bool beginFavorite(const std::string& name) override {
    progress_.doEvents();
    if (progress_.cancelled()) return false;
    progress_.setLblFavoName(name);
    return true;
  }
  void runnerWritten(const WrittenRace& race) override {
    progress_.setLblRace(race.date + " " + race.course + " " + race.race);
  }
  bool skipsFailedFavorite() const override { return false; }

 private:
  ServerProgress& progress_;
};

QueryScope scopeOf(const ServerRunSettings& settings) {
  QueryScope scope;
  scope.raceKey = settings.strRkey;
  scope.dateMode = settings.bolT ? DateMode::Today : DateMode::PastDate;
  scope.chosenDate = settings.strSymd;
  return scope;
}

}  // namespace

bool funFavoCreate(const TrimmedCatalog& catalog, const ServerRunSettings& settings, ServerProgress& progress) {
  GenerationProgress generation;
  bool committed = false;
  db::ConnectionPtr db;
  try {
    progress.setLblMsg("本日のお気に入り一覧作成中です");
    // A missing store is not created: the run has nothing to work on.
    if (catalog.strDBName.empty() || !fileExists(catalog.strDBName)) return false;
    db = db::DBOpn(catalog.strDBName, true);
    if (!db) return false;

    // One transaction: a cancelled or failing run leaves both tables as
    // they were.
    db::Transaction transaction(*db);
    db->Execute(serverDeleteStatement(settings.strRkey));
    const std::vector<FavoriteRow> favorites =
        readFavorites(*db, favoritesStatement(settings.intChoku), settings.intChoku);
    ServerPolicy policy(progress);
    writeMatches(*db, catalog, scopeOf(settings), settings.intChoku, favorites, policy, generation);
    if (generation.cancelled) {
      transaction.rollback();
      db->Close();
      return false;
    }

    progress.setLblMsg("お気に入り該当馬作成中");
    rebuildTally(*db);
    progress.setLblMsg("お気に入り該当馬作成完了");
    transaction.commit();
    committed = true;
    db->Close();
  } catch (const std::exception& e) {
    // The transaction was rolled back as the block was left.
    errorLogger().error(errorInfoOf(e), kProcedure);
    if (db) db->Close();
  }
  // Rows rolled back were never written, as far as the caller can see.
  return committed && generation.wroteRows;
}

}  // namespace kv::favorites
