/*
 * Writes the starting state into an existing window model: condition grid, layout label, kind,
 * save flag and caption, with no direct write to key slots.
 */
#include "analyzer/core/model/new_analysis_window.h"

#include "analyzer/core/conditions/condition_columns.h"

namespace kv::analyzer {

void prepareNewAnalysisWindow(AnalysisWindowModel& window, const std::string& caption) {
  Grid& conditions = window.vaSpread3;
  cond::prepareConditionGrid(conditions);
  window.lblIchiran = kDefaultLayout;
  window.setAnalysisKind(AnalysisKind::SingleHorse);
  window.SaveFlgSet(false);
  window.Caption = caption;
}

}  // namespace kv::analyzer
