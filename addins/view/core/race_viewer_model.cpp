/*
 * Turns the race key in the ini file into either a loaded race or a message for the user, and
 * tells the caller whether the window has to be redrawn.
 */
#include "addins/view/core/race_viewer_model.h"

#include "common/errors.h"
#include "common/log/error_logger.h"
#include "common/process/race_viewer.h"

namespace kv::view {

RaceViewerModel::RaceViewerModel(db::ConnectionPtr store, Catalog catalog, std::string iniPath)
    : store_(std::move(store)), catalog_(std::move(catalog)), iniPath_(std::move(iniPath)) {}

bool RaceViewerModel::refresh(bool force) {
  const std::string key = readRaceViewerKey(iniPath_);
  if (loaded_ && !force && key == raceKey_) return false;
  // Set before the load, so a key whose race could not be read is not tried again until it changes
  // or force is passed.
  loaded_ = true;
  raceKey_ = key;
  race_.reset();
  message_.clear();
  if (key.empty()) {
    message_ = "表示するレースがありません。" + iniPath_ +
               " の [KVView] RACE_KEY にレースキーを書くと、そのレースを表示します。";
    return true;
  }
  try {
    race_ = loadRaceView(*store_, catalog_, key);
    if (!race_) message_ = "レースキー「" + key + "」のレースは本日のデータにも過去のデータにもありません。";
  } catch (const std::exception& e) {
    errorLogger().error(errorInfoOf(e), "subRaceHyouji");
    message_ = "レースキー「" + key + "」のレースを読めませんでした：" + e.what();
  }
  return true;
}

}  // namespace kv::view
