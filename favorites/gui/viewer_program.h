#pragma once
// KVFavorites with its windows: the start-up window (also the progress
// window of every run), the Qt Ui, the session and the window's model, and
// the window itself, started the way the program starts.
//
//   kv::favorites::gui::ViewerProgram program("1.0.0");
//   if (!program.start(commandLine)) return 1;
//   return app.exec();

#include <QString>
#include <memory>
#include <string>

#include "common/gui/qt_ui.h"
#include "common/gui/startup_window.h"
#include "favorites/core/viewer_session.h"
#include "favorites/core/viewer_window_model.h"
#include "favorites/gui/viewer_window.h"

namespace kv::favorites::gui {

class ViewerProgram {
 public:
  explicit ViewerProgram(const QString& version);
  ~ViewerProgram();

  // Start-up with the command line (the whole text after the program name):
  // true when the window shows today's favorites; false when the program
  // must end (the user has been told why).
  bool start(const std::string& commandLine);

  ViewerWindow& window() { return *window_; }
  ViewerWindowModel& model() { return model_; }
  ViewerSession& session() { return session_; }
  kv::gui::StartupWindow& startupWindow() { return startup_; }
  kv::gui::QtUi& ui() { return ui_; }

 private:
  std::string version_;
  kv::gui::StartupWindow startup_;
  kv::gui::QtUi ui_;
  ViewerSession session_;
  ViewerWindowModel model_;
  std::unique_ptr<ViewerWindow> window_;
};

}  // namespace kv::favorites::gui
