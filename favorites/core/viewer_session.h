#pragma once
// What the viewer KVFavorites holds from start-up to its end: the trimmed
// catalog, the store connection and the run settings its generator reads.

#include <string>

#include "common/catalog/trimmed_catalog.h"
#include "common/db/connection.h"
#include "favorites/core/query_scope.h"

namespace kv::favorites {

struct ViewerRunSettings {
  std::string raceKey;            // "/RKEY=": race key filter, empty for none
  std::string raceKeyCourseName;  // course name of the race key's course code
  std::string raceKeyRaceNumber;  // characters 7-8 of the race key
  bool noLateInfo = false;        // "/CHOKUNASI": favorites from お気に入り直前なし
  DateMode dateMode = DateMode::Today;
  std::string cboYmd;             // the date box, "yyyy/mm/dd" (the chosen date in past-date mode)
  bool busy = false;              // a run is under way: the filter boxes ignore clicks
};

struct ViewerSession {
  TrimmedCatalog catalog;
  db::ConnectionPtr store;  // opened at start-up, kept until the viewer ends
  ViewerRunSettings settings;
};

}  // namespace kv::favorites
