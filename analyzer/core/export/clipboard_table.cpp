/*
 * Gathers the caption, the renamed condition text and the grid into one string and hands it to the
 * Ui in a single call.
 */
#include "analyzer/core/export/clipboard_table.h"

#include "analyzer/core/conditions/where_builder.h"
#include "common/catalog/renaming.h"

namespace kv::analyzer {

std::string funResultTableText(const AnalyzerState& state, const AnalysisWindowModel& window) {
  std::string text = window.Caption + "\r\n";
  text += funThisToData(state.catalog, funWhere(state, window, true)) + "\r\n";
  const Grid& result = window.vaSpread2;
  // Titles sit in row 0, so a grid without data rows still gives its title line.
  for (long r = 0; r <= result.rowCount(); ++r) {
    for (long c = 1; c <= result.columnCount(); ++c) {
      if (c > 1) text += '\t';
      text += result.text(c, r);
    }
    text += "\r\n";
  }
  return text;
}

void copyResultTable(const AnalyzerState& state, const AnalysisWindowModel& window, Ui& ui) {
  ui.setClipboardText(funResultTableText(state, window));
}

}  // namespace kv::analyzer
