#pragma once
// QtUi: the Ui of the window programs. Message boxes, the input box and the
// file dialogs are Qt's own dialogs with Japanese standard buttons; the
// progress window is the program's StartupWindow; doEvents lets window
// events run at most every 20 ms (EventPump).
//
// UI thread only. Dialogs are modal to the main window once it is known, to
// the active window before that.

#include <QPointer>
#include <QString>
#include <QWidget>

#include "common/gui/event_pump.h"
#include "common/gui/startup_window.h"
#include "common/ui/ui.h"

namespace kv::gui {

class QtUi : public Ui {
 public:
  // programTitle is the caption of every box that names none. progress must
  // outlive this.
  QtUi(QString programTitle, StartupWindow& progress);

  // The window dialogs are centred over and the progress window stays above.
  void setMainWindow(QWidget* window) { mainWindow_ = window; }

  MsgAnswer msgBox(const MessageBox& box) override;
  std::optional<std::string> inputBox(const std::string& prompt, const std::string& caption,
                                      const std::string& defaultText) override;
  std::optional<std::string> openFileName(const FileDialog& dialog) override;
  std::optional<std::string> saveFileName(const FileDialog& dialog) override;
  void progressShow() override;
  void progressLabel(const std::string& label2) override;
  bool progressCancelled() override;
  void progressHide() override;
  void doEvents() override;
  void setClipboardText(const std::string& text) override;
  std::optional<std::string> baseSettingsDialog(const std::string& currentUser) override;

  const QString& programTitle() const { return programTitle_; }
  StartupWindow& progressWindow() const { return progress_; }
  const EventPump& eventPump() const { return pump_; }

 private:
  QWidget* dialogParent() const;
  QString captionOr(const std::string& caption) const;
  std::optional<std::string> fileName(const FileDialog& dialog, bool save);

  QString programTitle_;
  StartupWindow& progress_;
  QPointer<QWidget> mainWindow_;
  EventPump pump_;
};

}  // namespace kv::gui
