/*
 * Builds the viewer's objects in dependency order and runs start-up over them.
 */
#include "favorites/gui/viewer_program.h"

#include "favorites/core/viewer_main.h"
#include "favorites/core/viewer_startup.h"

namespace kv::favorites::gui {

// Members are destroyed in reverse, so the window goes before the model and Ui it refers to.
ViewerProgram::ViewerProgram(const QString& version)
    : version_(version.toStdString()),
      startup_(QString::fromUtf8(kViewerTitle), version),
      ui_(QString::fromUtf8(kViewerTitle), startup_),
      model_(session_, ui_),
      window_(std::make_unique<ViewerWindow>(model_, ui_)) {}

ViewerProgram::~ViewerProgram() = default;

bool ViewerProgram::start(const std::string& commandLine) {
  const ViewerStartup started =
      startViewer(model_, ui_, parseViewerCommandLine(commandLine), version_, [this] {
        window_->showModel();
        window_->show();
        ui_.setMainWindow(window_.get());
      });
  if (!started.ok) {
    ui_.progressHide();
    return false;
  }
  // Shows the model again, as start-up may have changed it since the callback ran.
  window_->showModel();
  return true;
}

}  // namespace kv::favorites::gui
