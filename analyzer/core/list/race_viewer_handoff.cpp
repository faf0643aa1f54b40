/*
 * Finds the race key by column position alone; rows count from 1, so row 0 gives nothing.
 */
#include "analyzer/core/list/race_viewer_handoff.h"

#include "analyzer/core/list/runner_list.h"

namespace kv::analyzer {

std::optional<std::string> listedRaceKey(const Grid& list, long row, bool layoutList) {
  if (row < 1 || row > list.rowCount()) return std::nullopt;
  return list.text(layoutList ? list.columnCount() : kRunnerListRaceKeyColumn, row);
}

}  // namespace kv::analyzer
