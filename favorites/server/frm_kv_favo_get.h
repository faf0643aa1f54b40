#pragma once
// The progress window frmKVFavoGet as a model: its three labels, its 中止
// button and its one-shot timer. One per clsKVFavoGet object. It holds no
// widgets: the program draws it (FrmKVFavoGetWidget) only when there is a
// display, and the run goes on the same without one.
//
// Lives on the server's one thread; every member is called from there.

#include <QObject>
#include <QTimer>
#include <string>

#include "favorites/core/server_run.h"

namespace kv::favoget {

class FrmKVFavoGet : public QObject, public favorites::ServerProgress {
  Q_OBJECT

 public:
  // The window's object name, which the error logger records as LogFormName.
  static constexpr const char* kObjectName = "frmKVFavoGet";
  static constexpr const char* kCommand1Caption = "中止";

  explicit FrmKVFavoGet(QObject* parent = nullptr);

  // ServerProgress: what the generator shows and asks during a run.
  void setLblMsg(const std::string& text) override;
  void setLblFavoName(const std::string& text) override;
  void setLblRace(const std::string& text) override;
  void doEvents() override;  // serves every pending event once (bus calls, the button, timers)
  bool cancelled() const override;

  const std::string& lblMsg() const { return lblMsg_; }
  const std::string& lblFavoName() const { return lblFavoName_; }
  const std::string& lblRace() const { return lblRace_; }

  // Shown for the length of a run only. Unload also clears the labels and
  // stops the timer, as a window that is loaded afresh would be.
  void Show();
  void Unload();
  bool isVisible() const { return visible_; }

  // 中止: asks the run to stop before its next favorite (process-wide flag).
  void Command1_Click();

  // Timer1: disabled at first, 1 ms, fires once when enabled.
  QTimer Timer1;

 signals:
  void labelsChanged();              // a label's text changed; a view repaints at once
  void visibilityChanged(bool visible);

 private:
  std::string lblMsg_, lblFavoName_, lblRace_;
  bool visible_ = false;
};

}  // namespace kv::favoget
