/*
 * Carries out the program's requests to the user with modal Qt dialogs and the shared progress
 * window. Each request is turned into Qt's types, run with a nested event loop until the user
 * answers, and the result turned back, with nullopt standing for a dialog that was not accepted.
 * Dialogs live on the stack and share one rule for parent and caption. Progress calls go to a
 * window owned elsewhere, and its Cancel button is noticed only while events are being pumped.
 */
#include "common/gui/qt_ui.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QWindow>

#include "common/gui/base_settings_dialog.h"
#include "common/gui/file_filter.h"

namespace kv::gui {
namespace {

// The case list has no default, so a compiler that checks enum switches can report a value left
// out; the return after it still gives a usable box.
QMessageBox::StandardButtons standardButtons(MsgButtons buttons) {
  switch (buttons) {
    case MsgButtons::OK:
      return QMessageBox::Ok;
    case MsgButtons::OKCancel:
      return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
      return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
      return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel:
      return QMessageBox::Retry | QMessageBox::Cancel;
  }
  return QMessageBox::Ok;
}

QMessageBox::StandardButton standardButton(MsgAnswer answer) {
  switch (answer) {
    case MsgAnswer::OK:
      return QMessageBox::Ok;
    case MsgAnswer::Cancel:
      return QMessageBox::Cancel;
    case MsgAnswer::Yes:
      return QMessageBox::Yes;
    case MsgAnswer::No:
      return QMessageBox::No;
    case MsgAnswer::Retry:
      return QMessageBox::Retry;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon messageIcon(MsgIcon icon) {
  switch (icon) {
    case MsgIcon::None:
      return QMessageBox::NoIcon;
    case MsgIcon::Information:
      return QMessageBox::Information;
    case MsgIcon::Question:
      return QMessageBox::Question;
    case MsgIcon::Exclamation:
      return QMessageBox::Warning;
    case MsgIcon::Critical:
      return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

// The inverse of standardButton for what exec() returns. The set of buttons shown is needed only
// when the result is none of the known ones.
MsgAnswer toAnswer(int button, MsgButtons shown) {
  switch (button) {
    case QMessageBox::Ok:
      return MsgAnswer::OK;
    case QMessageBox::Cancel:
      return MsgAnswer::Cancel;
    case QMessageBox::Yes:
      return MsgAnswer::Yes;
    case QMessageBox::No:
      return MsgAnswer::No;
    case QMessageBox::Retry:
      return MsgAnswer::Retry;
    default:  // closed some other way: what Escape would have answered
      // The answer has to be one the caller offered: OK for a lone OK button, No for YesNo, which
      // has no Cancel, and Cancel for the three sets that contain it.
      return shown == MsgButtons::OK ? MsgAnswer::OK : shown == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Cancel;
  }
}

}  // namespace

QtUi::QtUi(QString programTitle, StartupWindow& progress)
    : programTitle_(std::move(programTitle)), progress_(progress) {}

// mainWindow_ is a QPointer, so it turns null when that window is destroyed and the active window
// takes over again. With no active window either, the result is null and the dialog has no parent.
QWidget* QtUi::dialogParent() const {
  if (mainWindow_) return mainWindow_;
  return QApplication::activeWindow();
}

QString QtUi::captionOr(const std::string& caption) const {
  return caption.empty() ? programTitle_ : QString::fromStdString(caption);
}

MsgAnswer QtUi::msgBox(const MessageBox& box) {
  QMessageBox dialog(messageIcon(box.icon), captionOr(box.caption), QString::fromStdString(box.text),
                     standardButtons(box.buttons), dialogParent());
  dialog.setTextFormat(Qt::PlainText);  // "<" and "&" in a message are text
  // The buttons were created by the constructor above; setDefaultButton can only pick one that is
  // already in the box.
  dialog.setDefaultButton(standardButton(firstButton(box.buttons)));  // Enter answers the first button
  // Set before exec(), since changing window flags hides a window that is already showing.
  if (box.systemModal) dialog.setWindowFlag(Qt::WindowStaysOnTopHint);
  return toAnswer(dialog.exec(), box.buttons);
}

std::optional<std::string> QtUi::inputBox(const std::string& prompt, const std::string& caption,
                                          const std::string& defaultText) {
  QInputDialog dialog(dialogParent());
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setWindowTitle(captionOr(caption));
  dialog.setLabelText(QString::fromStdString(prompt));
  dialog.setTextValue(QString::fromStdString(defaultText));
  // Cancelling gives nullopt, while accepting an empty field gives an empty string, so callers can
  // tell the two apart.
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().toStdString();
}

std::optional<std::string> QtUi::openFileName(const FileDialog& dialog) { return fileName(dialog, false); }

std::optional<std::string> QtUi::saveFileName(const FileDialog& dialog) { return fileName(dialog, true); }

// Shared by open and save. The name filter goes in first because the save branch reads the
// selected filter to find its first default suffix.
std::optional<std::string> QtUi::fileName(const FileDialog& request, bool save) {
  QFileDialog dialog(dialogParent(), QString::fromStdString(request.title), QString::fromStdString(request.initialDir));
  dialog.setNameFilter(toQtFileFilter(request.filter));
  if (save) {
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets the chosen type's.
    dialog.setDefaultSuffix(defaultSuffixOf(dialog.selectedNameFilter()));
    // Keeps the suffix in step when the user picks another type. The lambda holds the dialog by
    // reference, and the connection ends with the dialog.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) { dialog.setDefaultSuffix(defaultSuffixOf(filter)); });
  } else {
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
  }
  if (!request.fileName.empty()) dialog.selectFile(QString::fromStdString(request.fileName));
  // The selected files are looked at only after acceptance; both modes choose a single file, so
  // the first entry is the answer.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst().toStdString();
}

void QtUi::progressShow() {
  // Must come before the handles are read: a top-level widget has no windowHandle() until its
  // native window is created, which showing it does. If the main window has none yet, the link is
  // skipped.
  progress_.present();
  if (mainWindow_ && mainWindow_->windowHandle() && progress_.windowHandle()) {
    progress_.windowHandle()->setTransientParent(mainWindow_->windowHandle());  // stays above it
  }
  // pumpNow rather than pump, whose time limit could skip this call.
  pump_.pumpNow();  // let the window appear and paint before the work holds the thread
}

// Needs no pumping afterwards, because setStatus repaints the label at once.
void QtUi::progressLabel(const std::string& label2) { progress_.setStatus(QString::fromStdString(label2)); }

// The flag changes only when the button's click is delivered, so a long job has to call doEvents
// between its checks.
bool QtUi::progressCancelled() { return progress_.isCancelled(); }

void QtUi::progressHide() { progress_.hide(); }

void QtUi::doEvents() { pump_.pump(); }

void QtUi::setClipboardText(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

std::optional<std::string> QtUi::baseSettingsDialog(const std::string& currentUser) {
  BaseSettingsDialog dialog(QString::fromStdString(currentUser), dialogParent());
  const std::optional<QString> entered = dialog.ask();
  if (!entered) return std::nullopt;
  return entered->toStdString();
}

}  // namespace kv::gui
