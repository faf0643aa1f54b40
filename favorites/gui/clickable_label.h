#pragma once
// A label that reports clicks and double clicks: the viewer's filter labels
// double as the commands that save the list as text.

#include <QLabel>

namespace kv::favorites::gui {

class ClickableLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ClickableLabel(const QString& text, QWidget* parent = nullptr);

 signals:
  void clicked();
  void doubleClicked();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace kv::favorites::gui
