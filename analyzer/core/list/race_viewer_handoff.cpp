#include "analyzer/core/list/race_viewer_handoff.h"

#include "analyzer/core/list/runner_list.h"
#include "common/text/private_profile.h"

namespace kv::analyzer {

std::optional<std::string> listedRaceKey(const Grid& list, long row, bool layoutList) {
  if (row < 1 || row > list.rowCount()) return std::nullopt;
  return list.text(layoutList ? list.columnCount() : kRunnerListRaceKeyColumn, row);
}

bool writeViewerRaceKey(const std::string& appPath, const std::string& raceKey) {
  return writePrivateProfileString("KVView", "RACE_KEY", raceKey, appPath + "/KVView.ini");
}

}  // namespace kv::analyzer
