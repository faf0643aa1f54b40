#pragma once
// WindowPlacement: where a window was, kept in the per-user settings under
// the application name and section the window uses, one key per value, in
// twips as text ("9600"), read back as single-precision numbers. A value
// missing or not a number gives its default.
//
// The settings live in QSettings' native store for the organisation "kv"
// (on Linux ~/.config/kv/<application>.conf), group <section>.

#include <QString>

class QWidget;

namespace kv::gui {

// Outer position and inner size in twips.
struct TwipsGeometry {
  float left = 0;
  float top = 0;
  float width = 0;
  float height = 0;
  friend bool operator==(const TwipsGeometry&, const TwipsGeometry&) = default;
};

struct PlacementKeys {
  QString left = QStringLiteral("MainLeft");
  QString top = QStringLiteral("MainTop");
  QString width = QStringLiteral("MainWidth");
  QString height = QStringLiteral("MainHeight");
};

class WindowPlacement {
 public:
  static constexpr const char* kOrganization = "kv";

  WindowPlacement(QString application, QString section, PlacementKeys keys, TwipsGeometry defaults);

  TwipsGeometry load() const;
  void save(const TwipsGeometry& geometry) const;
  const TwipsGeometry& defaults() const { return defaults_; }

  // Moves and sizes the window as stored (or as given).
  void restore(QWidget& window) const;
  static void apply(QWidget& window, const TwipsGeometry& geometry);
  // Stores where the window is now; a minimised window stores nothing, so
  // its last real place is kept.
  void store(const QWidget& window) const;

 private:
  QString application_;
  QString section_;
  PlacementKeys keys_;
  TwipsGeometry defaults_;
};

}  // namespace kv::gui
