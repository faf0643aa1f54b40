/*
 * Takes the viewer from its command line to a filled window, with one session carrying the state
 * between steps. The settings must be applied first and the store opened next, because the race
 * key check, the generation and the colour settings read them. Exceptions become a failure result
 * only inside the try block.
 */
#include "favorites/core/viewer_main.h"

#include "common/db/sql_literal.h"
#include "common/errors.h"
#include "common/log/error_logger.h"
#include "common/store/color_settings.h"

namespace kv::favorites {
namespace {

constexpr const char* kProcedure = "Main";

ViewerStartup fail(Ui& ui, const std::string& description) {
  ui.message("起動時にエラーが発生しました。\n" + description + "\nシステムを終了します。", MsgIcon::Critical,
             kViewerTitle);
  return {false, description, true};
}

}  // namespace

bool raceKeyOnCard(db::Connection& store, const std::string& raceKey) {
  return !store.openSnapshot("select レースキー from T番組データ where レースキー=" + sqlQuoted(raceKey))->eof();
}

ViewerStartup startViewer(ViewerWindowModel& window, Ui& ui, const ViewerCommandLine& commandLine,
                          const std::string& version, const std::function<void()>& showWindow) {
  ViewerSession& session = window.session();
  applyCommandLine(session.settings, commandLine);
  ui.progressLabel("本日のお気に入り一覧作成中です");
  ui.progressShow();

  const ViewerStartup opened = openViewerStore(session, ui, version);
  // A failure the user has already seen is passed on as it is, so that no second message appears.
  if (!opened.ok) return opened.shown ? opened : fail(ui, opened.failure);
  errorLogger().LogFormName = "frmKVFavorites";
  // Generation serves pending events through doEvents(), so the window is marked busy before it
  // starts.
  window.setBusy(true);
  try {
    bool skip = commandLine.skip;
    const std::string& raceKey = session.settings.raceKey;
    // A key that is not on the card only skips generation; the window still opens.
    if (!raceKey.empty() && !skip && !raceKeyOnCard(*session.store, raceKey)) {
      ui.message("レースキー「" + raceKey + "」のレースは本日の出馬表にありません", MsgIcon::Exclamation, kViewerTitle);
      skip = true;
    }
    generateAtStartup(session, ui, skip);
    window.colors = store::readColorSettings(*session.store);
  } catch (const std::exception& e) {
    errorLogger().error(errorInfoOf(e), kProcedure);
    window.setBusy(false);
    return fail(ui, e.what());
  }
  ui.progressLabel("本日のお気に入り一覧作成完了。表示準備中");
  ui.doEvents();
  window.subOptSet();
  errorLogger().notice("オプションボタン設定完了", kProcedure);
  showWindow();
  window.subHyouji();
  errorLogger().notice("一覧表示完了", kProcedure);
  ui.progressHide();
  // Busy ends only after the list is filled, since doEvents() runs before that.
  window.setBusy(false);
  return {true, {}};
}

}  // namespace kv::favorites
