#include "common/gui/startup_background.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <cmath>
#include <numbers>

namespace kv::gui {
namespace {

void paintSky(QPainter& painter, const QRectF& area) {
  QLinearGradient sky(area.topLeft(), area.bottomLeft());
  sky.setColorAt(0.0, QColor(0x0f, 0x20, 0x27));
  sky.setColorAt(0.55, QColor(0x20, 0x3a, 0x43));
  sky.setColorAt(1.0, QColor(0x2c, 0x53, 0x64));
  painter.fillRect(area, sky);
}

// The course: the inside of a wide bend seen from the stands, two white
// rails along its edge.
void paintTurf(QPainter& painter, const QRectF& area) {
  const QRectF bend(area.left() - area.width() * 0.25, area.top() + area.height() * 0.74, area.width() * 1.5,
                    area.height() * 0.9);
  QPainterPath turfPath;
  turfPath.addEllipse(bend);
  QLinearGradient turf(bend.topLeft(), area.bottomLeft());
  turf.setColorAt(0.0, QColor(0x2e, 0x7d, 0x32));
  turf.setColorAt(1.0, QColor(0x1b, 0x4d, 0x20));
  painter.fillPath(turfPath.intersected([&] {
    QPainterPath clip;
    clip.addRect(area);
    return clip;
  }()), turf);

  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(255, 255, 255, 220), 2.0));
  painter.drawArc(bend, 0, 180 * 16);
  painter.setPen(QPen(QColor(255, 255, 255, 140), 1.5));
  painter.drawArc(bend.adjusted(area.width() * 0.03, area.height() * 0.06, -area.width() * 0.03, 0), 0, 180 * 16);
}

// A gold horseshoe, open side down, with its nail holes, on the turf at the
// lower left (the texts are above it, the button to the right).
void paintHorseshoe(QPainter& painter, const QRectF& area) {
  const double size = std::min(area.width(), area.height()) * 0.16;
  const QRectF shoe(area.left() + size * 0.8, area.bottom() - size * 1.25, size, size);
  const QColor gold(0xd4, 0xaf, 0x37);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(gold, size * 0.16, Qt::SolidLine, Qt::FlatCap));
  painter.drawArc(shoe, -40 * 16, 260 * 16);

  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x0f, 0x20, 0x27));
  const QPointF centre = shoe.center();
  const double radius = size / 2;
  for (const double degrees : {-20.0, 15.0, 50.0, 130.0, 165.0, 200.0}) {  // three on each branch
    const double radians = degrees * std::numbers::pi / 180;
    painter.drawEllipse(QPointF(centre.x() + radius * std::cos(radians), centre.y() - radius * std::sin(radians)),
                        size * 0.025, size * 0.025);
  }
}

}  // namespace

void paintStartupBackground(QPainter& painter, const QRectF& area) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  paintSky(painter, area);
  paintTurf(painter, area);
  paintHorseshoe(painter, area);
  painter.restore();
}

}  // namespace kv::gui
