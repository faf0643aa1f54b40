#pragma once
// What every analyzer window works with: the program-wide state filled by
// start-up, the Qt Ui (message boxes, file dialogs, the progress window) and
// the start-up object that also runs the maintenance command. All three live
// from start-up to the end of the program; windows hold references only.

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/startup/startup.h"
#include "common/gui/qt_ui.h"

namespace kv::analyzer::gui {

struct AnalyzerSession {
  AnalyzerState& state;
  kv::gui::QtUi& ui;
  Startup& startup;
};

}  // namespace kv::analyzer::gui
