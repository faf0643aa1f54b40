/*
 * Holds the progress window's state and announces changes by signals. The run sets labels and
 * calls doEvents between steps; a 中止 click served there sets the shared flag that cancelled()
 * reads.
 */
#include "favorites/server/frm_kv_favo_get.h"

#include <QCoreApplication>

#include "favorites/server/server_state.h"

namespace kv::favoget {

FrmKVFavoGet::FrmKVFavoGet(QObject* parent) : QObject(parent) {
  setObjectName(kObjectName);
  // One tick starts one accepted run.
  Timer1.setSingleShot(true);
  Timer1.setInterval(1);
}

void FrmKVFavoGet::setLblMsg(const std::string& text) {
  lblMsg_ = text;
  emit labelsChanged();
}

void FrmKVFavoGet::setLblFavoName(const std::string& text) {
  lblFavoName_ = text;
  emit labelsChanged();
}

void FrmKVFavoGet::setLblRace(const std::string& text) {
  lblRace_ = text;
  emit labelsChanged();
}

// Bus calls can arrive in here, in the middle of a run.
void FrmKVFavoGet::doEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

bool FrmKVFavoGet::cancelled() const { return serverState().blnCancel; }

void FrmKVFavoGet::Show() {
  // A repeated call emits nothing.
  if (visible_) return;
  visible_ = true;
  emit visibilityChanged(true);
}

void FrmKVFavoGet::Unload() {
  Timer1.stop();
  lblMsg_.clear();
  lblFavoName_.clear();
  lblRace_.clear();
  emit labelsChanged();
  // Labels are cleared even when hidden, but visibilityChanged reports only a real change.
  if (!visible_) return;
  visible_ = false;
  emit visibilityChanged(false);
}

// Stays set until the next run clears it at its start.
void FrmKVFavoGet::Command1_Click() { serverState().blnCancel = true; }

}  // namespace kv::favoget
