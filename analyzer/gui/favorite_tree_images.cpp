/*
 * Paints the tree's node icons with QPainter on transparent pixmaps and hands them out by image
 * number.
 */
#include "analyzer/gui/favorite_tree_images.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <cmath>

#include "analyzer/core/favorites/favorite_tree_model.h"

namespace kv::analyzer::gui {
namespace {

constexpr int kSize = 16;

QPixmap folder(bool open) {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QColor(0x9a, 0x74, 0x10));
  p.setBrush(QColor(0xf2, 0xc9, 0x4c));
  // The tab, then the body.
  p.drawRect(QRectF(1.5, 2.5, 6, 3));
  // Drawn after the tab and overlapping it by one pixel, so the body covers the tab's lower edge.
  p.drawRect(QRectF(1.5, 4.5, 13, 9));
  if (open) {
    // The front flap tilted forward.
    p.setBrush(QColor(0xfb, 0xe3, 0x8e));
    p.drawPolygon(QPolygonF({QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
  }
  return pixmap;
}

QPixmap star() {
  QPixmap pixmap(kSize, kSize);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  QPolygonF points;
  for (int i = 0; i < 10; ++i) {
    // Even points lie on the outer radius, odd ones on the inner. Angles start at -90 degrees,
    // straight up because y grows downward, and step by 36: point 0 is (8, 1.3), point 5 is (8,
    // 11.5).
    const double radius = i % 2 == 0 ? 7.2 : 3.0;
    const double angle = -M_PI / 2 + i * M_PI / 5;
    points << QPointF(8 + radius * std::cos(angle), 8.5 + radius * std::sin(angle));
  }
  p.setPen(QColor(0xb0, 0x30, 0x20));
  p.setBrush(QColor(0xf0, 0x60, 0x40));
  p.drawPolygon(points);
  return pixmap;
}

}  // namespace

QIcon favoriteTreeImage(int image) {
  // Built on the first call, not at program start, because a QPixmap needs the application object
  // to exist.
  static const QIcon group(folder(false));
  static const QIcon expanded(folder(true));
  static const QIcon favorite(star());
  switch (image) {
    case kFavoriteImage:
      return favorite;
    case kExpandedImage:
      return expanded;
    // Any other number also gets the closed folder.
    default:
      return group;
  }
}

}  // namespace kv::analyzer::gui
