#pragma once
// KVView's window as a model: the race named by KVView.ini (section
// "KVView", key "RACE_KEY", in the program folder) and what the window says
// when it cannot show one. The analyzer and the viewer hand races over only
// by rewriting that file, so the window calls refresh() whenever it changes.

#include <optional>
#include <string>

#include "addins/view/core/race_view.h"
#include "common/catalog/catalog.h"
#include "common/db/connection.h"

namespace kv::view {

// The caption of KVView's window and message boxes.
inline constexpr const char* kViewTitle = "レース表示";

class RaceViewerModel {
 public:
  RaceViewerModel(db::ConnectionPtr store, Catalog catalog, std::string iniPath);

  const std::string& iniPath() const { return iniPath_; }
  // The race key last read from the file ("" when none).
  const std::string& raceKey() const { return raceKey_; }
  // The race shown; nothing when the key is missing or unknown.
  const std::optional<RaceView>& race() const { return race_; }
  // Why no race is shown, in words for the user; "" when one is.
  const std::string& message() const { return message_; }

  // Reads the file again and loads its race when the key changed (or force).
  // True when what the window shows changed.
  bool refresh(bool force = false);

 private:
  db::ConnectionPtr store_;
  Catalog catalog_;
  std::string iniPath_;
  std::string raceKey_;
  bool loaded_ = false;
  std::optional<RaceView> race_;
  std::string message_;
};

}  // namespace kv::view
