#pragma once
// AnalyzerProgram: KVAnalyze on screen. Holds what lives for the whole run
// (the start-up/progress window, the Qt Ui, the program-wide state, the
// start-up object and the main window) and runs the start-up on screen:
// second-instance refusal, the start-up window with its progress, the
// author-name prompt and 基本設定, then the main window with 「Document 1」.
//
// Create it after the QApplication; UI thread only.

#include <memory>
#include <string>
#include <vector>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/startup/startup.h"
#include "common/gui/qt_ui.h"
#include "common/gui/startup_window.h"

namespace kv::analyzer::gui {

class MainWindow;

class AnalyzerProgram {
 public:
  AnalyzerProgram();
  ~AnalyzerProgram();

  // Runs start-up; the shown main window, or nullptr when the program must
  // end (the reason was shown or logged, and is in failure()).
  MainWindow* start();
  const std::string& failure() const { return failure_; }

  AnalyzerState& state() { return state_; }
  kv::gui::QtUi& ui() { return ui_; }
  kv::gui::StartupWindow& progressWindow() { return progress_; }
  MainWindow* mainWindow() const { return main_.get(); }

 private:
  kv::gui::StartupWindow progress_;
  kv::gui::QtUi ui_;
  AnalyzerState state_;
  Startup startup_;
  std::unique_ptr<MainWindow> main_;
  std::string failure_;
};

// KVAnalyze without a batch command: the windows. Condition files named on
// the command line open in analysis windows after start-up. Exit status 0,
// 1 when there is no display or start-up failed.
int runAnalyzerWindows(int argc, char** argv, const std::vector<std::string>& files);

}  // namespace kv::analyzer::gui
