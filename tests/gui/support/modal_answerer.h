#pragma once
// ModalAnswerer: answers the modal dialogs a window test opens. Each queued
// answer acts on the next modal dialog that appears
// (QApplication::activeModalWidget, looked at every few milliseconds), after
// recording what the dialog showed. A dialog that appears with no answer
// queued is closed after a grace period and counted in unexpected(), so a
// test fails with a message instead of hanging.
//
//   ModalAnswerer answerer;
//   answerer.press(QMessageBox::No);
//   ui.msgBox({...});                        // returns No
//   QCOMPARE(answerer.seen().at(0).text, "…");

#include <QDialog>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <functional>

namespace kv::gui::test {

// What a dialog showed when it was answered.
struct SeenDialog {
  QString className;
  QString objectName;
  QString title;
  QString text;                       // a message box's text
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QStringList buttons;                // a message box's button texts
  QString defaultButton;
  Qt::WindowFlags flags;
  Qt::WindowModality modality = Qt::NonModal;
};

// Types text into a widget as a keyboard or an input method would (QTest's
// key clicks take Latin-1 only).
void typeText(QWidget* widget, const QString& text);

class ModalAnswerer : public QObject {
  Q_OBJECT

 public:
  using Action = std::function<void(QWidget* dialog)>;

  explicit ModalAnswerer(QObject* parent = nullptr);

  // Runs action on the next modal dialog.
  void answer(Action action);
  // Clicks this standard button of the next message box.
  void press(QMessageBox::StandardButton button);
  // Picks `path` in the next file dialog.
  void chooseFile(const QString& path);
  // Accepts / rejects the next dialog.
  void accept();
  void reject();

  const QList<SeenDialog>& seen() const { return seen_; }
  qsizetype pending() const { return static_cast<qsizetype>(actions_.size()); }
  int unexpected() const { return unexpected_; }

  static constexpr int kPollMilliseconds = 5;
  static constexpr int kGraceMilliseconds = 3000;

 private:
  void poll();
  static SeenDialog snapshot(QWidget* dialog);
  static void dismiss(QWidget* dialog);

  QTimer timer_;
  std::deque<Action> actions_;
  QList<SeenDialog> seen_;
  QPointer<QWidget> handled_;     // the last dialog acted on, until it closes
  QPointer<QWidget> waitingOn_;   // a dialog nobody answered yet
  int waitedMilliseconds_ = 0;
  int unexpected_ = 0;
};

}  // namespace kv::gui::test
