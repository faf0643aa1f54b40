#pragma once
// The start-up window's picture, drawn in code so it scales with the window
// and ships no image: an evening sky over the turf course with its rails and
// a horseshoe.

class QPainter;
class QRectF;

namespace kv::gui {

void paintStartupBackground(QPainter& painter, const QRectF& area);

}  // namespace kv::gui
