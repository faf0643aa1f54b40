#pragma once
// The analyzer's program-wide state: filled by start-up, read by every
// command for the life of the program.

#include <cstdint>
#include <set>
#include <string>

#include "common/catalog/catalog.h"
#include "common/db/connection.h"
#include "common/settings/velk_settings.h"

namespace kv::analyzer {

inline constexpr const char* kAppTitle = "過去データ分析 for Kivo Vane";

// The program's version as major.minor.revision ("1.2.70").
std::string versionText();

// First row of 色設定: thresholds in percent and colours as 0x00BBGGRR.
struct ColorSettings {
  std::int32_t 回収率値 = 100, 回収率色 = 8421631;
  std::int32_t 勝率値 = 20, 勝率色 = 8453888;
  std::int32_t 連対率値 = 50, 連対率色 = 16744576;
  std::int32_t 複勝率値 = 80, 複勝率色 = 8454143;
};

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
