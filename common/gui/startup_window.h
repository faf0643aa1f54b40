#pragma once
// StartupWindow (frmKVStartUp): the borderless window with a picture that a
// program shows while it starts, and the progress window of every long
// operation after that (behind QtUi). Its status label Label2 says what is
// being done; its button cmdCan sets the cancel flag, which showing the
// window clears. Pressing the mouse anywhere on it drags it, as its missing
// title bar would.
//
// UI thread only. The operation holds the thread between its event turns, so
// setStatus paints at once.

#include <QLabel>
#include <QPoint>
#include <QPushButton>
#include <QWidget>

#include "common/gui/status_label.h"

namespace kv::gui {

class StartupWindow : public QWidget {
  Q_OBJECT

 public:
  // Both title labels show "「" + title + "」 Version " + version; the
  // window's own title (task bar) is the program's title.
  StartupWindow(const QString& title, const QString& version, QWidget* parent = nullptr);

  // Shows the window (again) on top with the cancel flag cleared.
  void present();
  // Label2, repainted now.
  void setStatus(const QString& text);
  bool isCancelled() const { return cancelled_; }

  QLabel* lblTitle(int index) const { return lblTitle_[index]; }
  QLabel* Label3() const { return label3_; }
  StatusLabel* Label2() const { return label2_; }
  QPushButton* cmdCan() const { return cmdCan_; }

 signals:
  void cancelRequested();

 protected:
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  QLabel* lblTitle_[2];  // [0] the shadow, [1] drawn over it
  QLabel* label3_;
  StatusLabel* label2_;
  QPushButton* cmdCan_;
  bool cancelled_ = false;
  bool dragging_ = false;   // moved by us where the window system cannot
  QPoint dragOffset_;       // from the window's corner to the mouse
};

}  // namespace kv::gui
