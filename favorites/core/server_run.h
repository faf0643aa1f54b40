#pragma once
// The automation server's run of the today's-favorites generator: its own
// connection to the store, one transaction around the whole run, progress and
// cancel through the server's progress window.

#include <string>

#include "common/catalog/trimmed_catalog.h"

namespace kv::favorites {

// Run settings shared by every object of the server process.
struct ServerRunSettings {
  std::string strRkey;    // race key filter; empty: every race
  bool bolT = true;       // true: today's card; false: the past tables on strSymd
  std::string strSymd;    // "yyyy/mm/dd", past-date mode only
  bool intChoku = false;  // true: favorites from お気に入り直前なし
};

// The progress window frmKVFavoGet as the generator sees it.
class ServerProgress {
 public:
  virtual ~ServerProgress() = default;
  virtual void setLblMsg(const std::string& text) = 0;       // lblMsg, repainted at once
  virtual void setLblFavoName(const std::string& text) = 0;  // lblFavoName
  virtual void setLblRace(const std::string& text) = 0;      // lblRace
  virtual void doEvents() = 0;                                // serve pending events (the 中止 button)
  virtual bool cancelled() const = 0;                         // the cancel flag
};

// funFavoCreate, server variant: opens catalog.strDBName, regenerates
// T本日のお気に入り and Tお気に入り該当馬 in one transaction and commits.
// Cancelled or failed runs roll everything back. True only when the run
// committed and wrote at least one row to T本日のお気に入り; false after any
// rollback (a cancel or an error), whatever had been written before it. A
// missing store does nothing and gives false.
bool funFavoCreate(const TrimmedCatalog& catalog, const ServerRunSettings& settings, ServerProgress& progress);

}  // namespace kv::favorites
