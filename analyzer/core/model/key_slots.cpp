/*
 * Places key items in the slots of a window, clears them, and maps a header click on the result
 * grid to the column that is sorted.
 */
#include "analyzer/core/model/key_slots.h"

namespace kv::analyzer {

int placeKeyItem(AnalysisWindowModel& window, int slot, const std::string& item, const std::string& range) {
  int target = slot;
  for (int i = 0; i <= slot && i < kKeySlots; ++i) {
    if (window.txtKomoku[i].empty()) {
      target = i;
      break;
    }
  }
  window.txtKomoku[target] = item;
  window.txtRange[target] = range;
  return target;
}

void clearKeyItems(AnalysisWindowModel& window) {
  for (auto& key : window.txtKomoku) key.clear();
}

long resultSortKeyColumn(const AnalysisWindowModel& window, long clicked) {
  if (!isPairBetKind(window.analysisKind())) return clicked;
  // With 2 keys, clicks on columns 1 to 5 sort by columns 2 to 6; a click from column 6 on sorts
  // by itself.
  return clicked <= 2L * window.keyColumnCount + 1 ? clicked + 1 : clicked;
}

}  // namespace kv::analyzer
