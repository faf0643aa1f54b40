#pragma once
// The analyzer's program-wide state: filled by start-up, read by every
// command for the life of the program. What belongs to one analysis window
// (its analysis kind, its grids) lives in that window's model, so that windows
// open side by side never change each other.

#include <memory>
#include <set>
#include <string>

#include "common/catalog/catalog.h"
#include "common/db/connection.h"
#include "common/settings/velk_settings.h"
#include "common/store/color_settings.h"

namespace kv::analyzer {

inline constexpr const char* kAppTitle = "過去データ分析 for Kivo Vane";

// The program's version as major.minor.revision ("1.2.70").
std::string versionText();

using store::ColorSettings;

struct AnalyzerState {
  Catalog catalog;              // strAppPath, strDBName, intInitSkip, intDebug … live here
  VelkSettings velk;            // strDBDir and the four race-database paths
  std::string strHensaMdb;      // strAppPath + "/KVHensaD.mdb", set when linking
  std::string strUser;          // author name; " " when none was registered
  db::ConnectionPtr dbMain;     // the one connection to the store
  // Large analysis scans read the later races on a second, read-only
  // connection (ScanRows); 1 keeps every scan on dbMain. The connection is
  // kept, its page caches warm, while dbMain is the one it was opened beside.
  int scanConnections = 2;
  // Below this many races (about two years) the second connection costs
  // more than it saves.
  long scanSplitMinRaces = 6000;
  db::ConnectionPtr scanReader;
  std::weak_ptr<db::Connection> scanReaderBeside;
  ColorSettings colors;
  // List-layout items the catalog does not know that the user has been told
  // about ("layout\titem"): each is shown once per run of the program.
  std::set<std::string> reportedLayoutItems;
};

// The store connection dbMain, for commands that need it: throws KvError 91
// (err::kObjectNotSet) when start-up has not opened it or it was closed.
db::Connection& requireDbMain(const AnalyzerState& state);

}  // namespace kv::analyzer
