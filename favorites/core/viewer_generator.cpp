#include <optional>

#include "favorites/core/viewer_generator.h"

#include "common/db/transaction.h"
#include "common/errors.h"
#include "common/log/error_logger.h"
#include "favorites/core/run_statements.h"
#include "favorites/core/tally_builder.h"

namespace kv::favorites {
namespace {

constexpr const char* kProcedure = "funFavoCreate";

class ViewerPolicy : public GenerationPolicy {
 public:
  explicit ViewerPolicy(Ui& ui) : ui_(ui) {}
  bool beginFavorite(const std::string& name) override {
    ui_.progressLabel("本日のお気に入り【" + name + "】作成中");
    // The windows keep painting; the viewer ignores its filter clicks while
    // it is busy.
    ui_.doEvents();
    return true;
  }
  void runnerWritten(const WrittenRace&) override {}
  bool watchesRunners() const override { return false; }
  bool skipsFailedFavorite() const override { return true; }

 private:
  Ui& ui_;
};

QueryScope scopeOf(const ViewerRunSettings& settings, const ViewerFilters& filters) {
  QueryScope scope;
  scope.raceKey = settings.raceKey;
  scope.dateMode = settings.dateMode;
  scope.chosenDate = settings.cboYmd;
  scope.date = filters.date;
  scope.course = filters.course;
  scope.race = filters.race;
  return scope;
}

}  // namespace

GenerationProgress generateForViewer(ViewerSession& viewer, Ui& ui, const ViewerFilters& filters) {
  GenerationProgress progress;
  ErrorLogger& log = errorLogger();
  db::Connection* db = viewer.store.get();
  // Every row goes in one transaction, committed however the run ends: the
  // rows written before an error stay, as they would row by row, while the
  // store file is synced once instead of once per row.
  std::optional<db::Transaction> transaction;
  try {
    if (!db) throw KvError(err::kObjectNotSet, "ストアが開かれていません");
    log.notice("本日のお気に入り作成開始", kProcedure);
    transaction.emplace(*db);
    db->Execute(viewerDeleteStatement(viewer.settings.raceKey, filters));
    db->Execute("delete from Tお気に入り該当馬");
    log.notice("旧データ削除完了", kProcedure);

    const bool noLateInfo = viewer.settings.noLateInfo;
    const std::vector<FavoriteRow> favorites = readFavorites(*db, favoritesStatement(noLateInfo, filters), noLateInfo);
    ViewerPolicy policy(ui);
    writeMatches(*db, viewer.catalog, scopeOf(viewer.settings, filters), noLateInfo, favorites, policy, progress);
    log.notice("本日のお気に入り一覧作成完了", kProcedure);

    rebuildTally(*db);
    transaction->commit();
    log.notice("お気に入り該当馬作成完了", kProcedure);
  } catch (const std::exception& e) {
    log.error(errorInfoOf(e), kProcedure);
    if (transaction && transaction->isOpen()) {
      try {
        transaction->commit();
      } catch (const std::exception& commitError) {
        // The guard rolls back what could not be committed.
        log.error(errorInfoOf(commitError), kProcedure);
      }
    }
  }
  return progress;
}

bool funFavoCreate(ViewerSession& viewer, Ui& ui, const ViewerFilters& filters) {
  return generateForViewer(viewer, ui, filters).wroteRows;
}

}  // namespace kv::favorites
