/*
 * Draws its text itself and asks for a size worked out from font, margins and line count, not from
 * the text, so a changing status asks for no other room.
 */
#include "common/gui/status_label.h"

#include <QPainter>
#include <QTextOption>

namespace kv::gui {
namespace {

// Wide enough for a status line and a path of the usual length.
constexpr int kPreferredCharacters = 60;

}  // namespace

StatusLabel::StatusLabel(QWidget* parent) : QLabel(parent) {
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void StatusLabel::setVisibleLines(int lines) {
  // Zero or a negative count still keeps one line.
  visibleLines_ = std::max(1, lines);
  updateGeometry();
}

QSize StatusLabel::sizeHint() const {
  const QMargins m = contentsMargins();
  return {fontMetrics().horizontalAdvance(QLatin1Char('0')) * kPreferredCharacters + m.left() + m.right(),
          fontMetrics().lineSpacing() * visibleLines_ + m.top() + m.bottom()};
}

// Lets a layout narrow the label to ten digits while its height stays that of sizeHint.
QSize StatusLabel::minimumSizeHint() const { return {fontMetrics().horizontalAdvance(QLatin1Char('0')) * 10, sizeHint().height()}; }

void StatusLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(palette().color(foregroundRole()));
  QTextOption option(alignment());
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  painter.drawText(QRectF(contentsRect()), text(), option);
}

}  // namespace kv::gui
