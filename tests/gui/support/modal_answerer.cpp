/*
 * Answers modal dialogs from inside the event loop that they block in. A repeating timer looks for
 * the active modal widget, records a snapshot of it and runs the oldest queued action on it. The
 * queueing methods therefore have to be called before the code that opens the dialog. A dialog
 * with no action waiting is dismissed after a grace period, so the blocked call returns.
 */
#include "tests/gui/support/modal_answerer.h"

#include <QAbstractButton>
#include <QPushButton>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>

namespace kv::gui::test {

// Sends events straight to the widget, which needs no focus. The key code is unknown and the
// character travels as the event's text, one QChar at a time.
void typeText(QWidget* widget, const QString& text) {
  for (const QChar character : text) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(character));
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(character));
    QApplication::sendEvent(widget, &release);
  }
}

ModalAnswerer::ModalAnswerer(QObject* parent) : QObject(parent) {
  timer_.setInterval(kPollMilliseconds);
  connect(&timer_, &QTimer::timeout, this, &ModalAnswerer::poll);
  timer_.start();
}

void ModalAnswerer::answer(Action action) { actions_.push_back(std::move(action)); }

void ModalAnswerer::press(QMessageBox::StandardButton button) {
  answer([button](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    // The dialog is already marked as handled, so poll() will not come back to it; without
    // dismissing it here the test would hang.
    if (!box || !box->button(button)) {
      qWarning("ModalAnswerer: the dialog has no such button");
      dismiss(dialog);
      return;
    }
    box->button(button)->click();
  });
}

void ModalAnswerer::chooseFile(const QString& path) {
  answer([path](QWidget* dialog) {
    auto* files = qobject_cast<QFileDialog*>(dialog);
    if (!files) {
      qWarning("ModalAnswerer: the dialog is not a file dialog");
      dismiss(dialog);
      return;
    }
    files->selectFile(path);
    // Called by name because accept() is protected in QFileDialog.
    QMetaObject::invokeMethod(files, "accept");
  });
}

void ModalAnswerer::accept() {
  answer([](QWidget* dialog) {
    if (auto* d = qobject_cast<QDialog*>(dialog)) d->accept();
  });
}

void ModalAnswerer::reject() {
  answer([](QWidget* dialog) { dismiss(dialog); });
}

void ModalAnswerer::poll() {
  QWidget* dialog = QApplication::activeModalWidget();
  if (!dialog || !dialog->isVisible() || dialog == handled_) return;
  if (actions_.empty()) {
    // Nobody expected this one: give the test its grace, then close it.
    if (dialog != waitingOn_) {
      waitingOn_ = dialog;
      waitedMilliseconds_ = 0;
    }
    // Counts polls, not real time: 3000 / 5 = 600 of them. Another dialog starts again from 0.
    waitedMilliseconds_ += kPollMilliseconds;
    if (waitedMilliseconds_ < kGraceMilliseconds) return;
    ++unexpected_;
    seen_.append(snapshot(dialog));
    handled_ = dialog;
    qWarning("ModalAnswerer: closed an unexpected dialog \"%s\"", qPrintable(dialog->windowTitle()));
    dismiss(dialog);
    return;
  }
  // The snapshot comes first because the action may change or close the dialog. Marking and
  // dequeuing also precede the call, since an action that opens another dialog lets poll() run
  // again inside it.
  seen_.append(snapshot(dialog));
  handled_ = dialog;
  Action action = std::move(actions_.front());
  actions_.pop_front();
  action(dialog);
}

SeenDialog ModalAnswerer::snapshot(QWidget* dialog) {
  SeenDialog seen;
  seen.className = QString::fromLatin1(dialog->metaObject()->className());
  seen.objectName = dialog->objectName();
  seen.title = dialog->windowTitle();
  seen.flags = dialog->windowFlags();
  seen.modality = dialog->windowModality();
  if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
    seen.text = box->text();
    seen.icon = box->icon();
    for (QAbstractButton* button : box->buttons()) seen.buttons << button->text();
    if (box->defaultButton()) seen.defaultButton = box->defaultButton()->text();
  }
  return seen;
}

// A message box is closed through its escape button, or else its first one, so that it reports a
// clicked button.
void ModalAnswerer::dismiss(QWidget* dialog) {
  if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
    QAbstractButton* button = box->escapeButton() ? box->escapeButton() : box->buttons().value(0);
    if (button) return button->click();
  }
  if (auto* d = qobject_cast<QDialog*>(dialog)) return d->reject();
  dialog->close();
}

}  // namespace kv::gui::test
