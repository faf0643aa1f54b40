/*
 * Carries a window's position and size between the screen, in pixels, and the settings, in twips.
 * restore runs load and then apply; store measures the window and hands the result to save.
 * Loading and saving open the same application and group, so both sides meet at the same keys.
 */
#include "common/gui/window_placement.h"

#include <QSettings>
#include <QWidget>

#include "common/gui/twips.h"

namespace kv::gui {
namespace {

float readTwips(const QSettings& settings, const QString& key, float fallback) {
  bool ok = false;
  // A missing key reads as empty text, which fails the conversion just as a word does, so both end
  // in the fallback.
  const float value = settings.value(key).toString().trimmed().toFloat(&ok);
  return ok ? value : fallback;
}

// Seven significant digits drop needless decimals: 640 pixels are 9600 twips, stored as "9600".
QString twipsText(float twips) { return QString::number(static_cast<double>(twips), 'g', 7); }

}  // namespace

WindowPlacement::WindowPlacement(QString application, QString section, PlacementKeys keys, TwipsGeometry defaults)
    : application_(std::move(application)), section_(std::move(section)), keys_(std::move(keys)), defaults_(defaults) {}

TwipsGeometry WindowPlacement::load() const {
  QSettings settings(QString::fromLatin1(kOrganization), application_);
  settings.beginGroup(section_);
  return {readTwips(settings, keys_.left, defaults_.left), readTwips(settings, keys_.top, defaults_.top),
          readTwips(settings, keys_.width, defaults_.width), readTwips(settings, keys_.height, defaults_.height)};
}

void WindowPlacement::save(const TwipsGeometry& geometry) const {
  QSettings settings(QString::fromLatin1(kOrganization), application_);
  settings.beginGroup(section_);
  settings.setValue(keys_.left, twipsText(geometry.left));
  settings.setValue(keys_.top, twipsText(geometry.top));
  settings.setValue(keys_.width, twipsText(geometry.width));
  settings.setValue(keys_.height, twipsText(geometry.height));
}

void WindowPlacement::restore(QWidget& window) const { apply(window, load()); }

void WindowPlacement::apply(QWidget& window, const TwipsGeometry& geometry) {
  // move places the outer frame and resize sets the inner area, matching pos() and size() in
  // store. Mixing in frame sizes would make the window creep or grow at each run.
  window.move(twipsToPixels(geometry.left), twipsToPixels(geometry.top));
  window.resize(twipsToPixels(geometry.width), twipsToPixels(geometry.height));
}

void WindowPlacement::store(const QWidget& window) const {
  if (window.isMinimized()) return;
  const QPoint position = window.pos();
  const QSize size = window.size();
  save({static_cast<float>(pixelsToTwips(position.x())), static_cast<float>(pixelsToTwips(position.y())),
        static_cast<float>(pixelsToTwips(size.width())), static_cast<float>(pixelsToTwips(size.height()))});
}

}  // namespace kv::gui
