#pragma once
// The analyzer's program-wide state: filled by start-up, read by every
// command for the life of the program.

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
  ColorSettings colors;
  int intBunsekiMode = 0;       // analysis kind of the active window: 0 単複, 1 BOX, 2 流し相手, 3 流し軸馬
  int keyColumnCount = 0;       // key columns of the active pair-bet result (also kept in vaSpread2.Tag)
  // List-layout items the catalog does not know that the user has been told
  // about ("layout\titem"): each is shown once per run of the program.
  std::set<std::string> reportedLayoutItems;
};

}  // namespace kv::analyzer
