#include "analyzer/core/model/new_analysis_window.h"

#include "analyzer/core/conditions/condition_columns.h"

namespace kv::analyzer {

void prepareNewAnalysisWindow(AnalysisWindowModel& window, const std::string& caption) {
  Grid& conditions = window.vaSpread3;
  conditions.setColumnCount(cond::kColumnCount);
  for (long c = 1; c <= cond::kColumnCount; ++c) conditions.setTitle(c, cond::kColumnTitles[c - 1]);
  conditions.setRowCount(1);
  conditions.setColumnWidth(cond::kColValue, 0);
  conditions.setColumnWidth(cond::kColTargetIndex, 0);
  window.lblIchiran = kDefaultLayout;
  window.setAnalysisKind(AnalysisKind::SingleHorse);
  window.SaveFlgSet(false);
  window.Caption = caption;
}

}  // namespace kv::analyzer
