#pragma once
// A label whose text wraps wherever a line is full: at word boundaries where
// there are any, else inside a word, so a long path without blanks still
// shows whole instead of being cut at the edge. Shows lines break as given.

#include <QLabel>

namespace kv::gui {

class StatusLabel : public QLabel {
  Q_OBJECT

 public:
  explicit StatusLabel(QWidget* parent = nullptr);

  // Keeps room for this many lines whatever the text.
  void setVisibleLines(int lines);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int visibleLines_ = 3;
};

}  // namespace kv::gui
