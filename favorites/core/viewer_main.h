#pragma once
// KVFavorites' start-up with its window (procedure "Main" in the log): the
// command line, the start-up window, the store, the generation of today's
// favorites, the colour settings, then the window filled and shown.

#include <functional>
#include <string>

#include "common/ui/ui.h"
#include "favorites/core/viewer_startup.h"
#include "favorites/core/viewer_window_model.h"

namespace kv::favorites {

// Runs start-up on the window's model (whose session it fills). showWindow
// is called once the boxes are filled, before the grid is. On failure the
// user has been told why (the store-missing message, or a message naming
// the error) and the program should end.
ViewerStartup startViewer(ViewerWindowModel& window, Ui& ui, const ViewerCommandLine& commandLine,
                          const std::string& version, const std::function<void()>& showWindow);

// The race key of "/RKEY=" is on today's card (T番組データ).
bool raceKeyOnCard(db::Connection& store, const std::string& raceKey);

}  // namespace kv::favorites
