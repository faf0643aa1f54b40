#include "analyzer/core/model/key_slots.h"

#include <cstdlib>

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
  if (window.optSyurui < 1 || window.optSyurui > 3) return clicked;
  const long keyColumns = std::atol(window.vaSpread2.tag().c_str());
  return clicked <= 2 * keyColumns + 1 ? clicked + 1 : clicked;
}

}  // namespace kv::analyzer
