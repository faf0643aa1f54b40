/*
 * Keeps the conditions behind each history row and shows them again on request. The two grids are
 * paired by row number alone, so whatever adds or removes a row in one must do the same in the
 * other.
 */
#include "analyzer/core/files/analysis_history.h"

#include "analyzer/core/files/condition_text.h"
#include "analyzer/core/model/condition_display_model.h"

namespace kv::analyzer {

void appendHistoryConditions(const AnalyzerState& state, AnalysisWindowModel& window) {
  Grid& history = window.vaSpread5;
  Grid& texts = window.vaSpread6;
  const long row = history.rowCount();
  if (row < 1) return;
  const std::string text = funJoukenText(state, window);
  if (texts.columnCount() < 1) texts.setColumnCount(1);
  texts.setRowCount(row);
  texts.setCellKind(1, row, CellKind::StaticText);
  texts.setText(1, row, text);
  // Trimming comes after the text is written: with 101 rows, row 1 goes from both grids and the
  // new pair moves to row 100.
  if (history.rowCount() > kHistoryMaxRows) {
    history.removeRow(1);
    texts.removeRow(1);
  }
}

void clearHistory(AnalysisWindowModel& window) {
  window.vaSpread5.setRowCount(0);
  window.vaSpread6.setRowCount(0);
}

bool showHistoryConditions(AnalyzerState& state, AnalysisWindowModel& window, ConditionDisplayModel& display,
                           long col, long row) {
  if (col < 1 || row < 1 || row > window.vaSpread5.rowCount()) return false;
  const std::string text = window.vaSpread6.text(1, row);
  if (text.empty()) return false;
  // The display window must hold the conditions before ShowJouken shows them.
  subJoukenLoad(state, display, text, JoukenLoadMode::ConditionsOnly);
  display.ShowJouken(window, text);
  return true;
}

}  // namespace kv::analyzer
