#pragma once
// KVFavorites' start-up as far as it needs no window: the command line, the
// settings file and the trimmed catalog, the store and the display-settings
// table, and the decision whether today's favorites are generated again.
// The windows call these steps in order; the batch mode runs them headless.

#include <string>

#include "common/db/connection.h"
#include "common/ui/ui.h"
#include "favorites/core/viewer_session.h"

namespace kv::favorites {

// The viewer's title, the caption of its message boxes.
inline constexpr const char* kViewerTitle = "本日のお気に入り";

struct ViewerCommandLine {
  std::string raceKey;   // "/RKEY=": up to the next blank or the end
  bool noLateInfo = false;  // "/CHOKUNASI"
  bool skip = false;        // "/SKIP": no generation at start-up
};

// The switches are found anywhere in the text, ignoring letter case.
ViewerCommandLine parseViewerCommandLine(const std::string& commandLine);

// Race key filter, its course name and race number, no-late-info mode and
// today mode from the command line.
void applyCommandLine(ViewerRunSettings& settings, const ViewerCommandLine& commandLine);

struct ViewerStartup {
  bool ok = false;
  std::string failure;  // why the program must end, when !ok
  bool shown = false;   // the failure's message has been shown to the user
};

// Steps up to the open store: reads VELK.INI and the trimmed catalog, names
// the program in the log and writes "起動しました(Version …)" for Main; when
// the store file is missing shows the store-missing message and fails; else
// opens the store and runs subDB_Init. version: "major.minor.revision".
ViewerStartup openViewerStore(ViewerSession& viewer, Ui& ui, const std::string& version);

// Creates 本日のお気に入り表示設定 with its default rows when it is missing,
// and adds the 作者名 row when it is missing. Each failing statement is
// ignored and the next one runs.
void subDB_Init(db::Connection& store);

// The date of today's favorites (MAXYMD of the first row of
// T本日のお気に入り) and the latest card date (MAX(年月日) of T番組データ);
// "" when there is none or it is Null.
std::string todaysFavoritesDate(db::Connection& store);
std::string latestCardDate(db::Connection& store);

// Step 11 of start-up: unless skipped, asks before generating again when the
// favorites already are of the latest card date, runs the generator with no
// filters and shows "本日のお気に入りは１件もありません" when it wrote nothing.
// True when the generator ran.
bool generateAtStartup(ViewerSession& viewer, Ui& ui, bool skip);

}  // namespace kv::favorites
