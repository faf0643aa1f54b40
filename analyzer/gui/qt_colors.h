#pragma once
// Colours as the store keeps them (0x00BBGGRR) and as Qt draws them.

#include <QColor>
#include <cstdint>

#include "common/gui/grid_table_model.h"

namespace kv::analyzer::gui {

inline QColor qColorFromBgr(std::int32_t bgr) { return kv::gui::GridTableModel::toQColor(bgr); }

inline std::int32_t bgrFromQColor(const QColor& color) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(color.red()) |
                                   (static_cast<std::uint32_t>(color.green()) << 8) |
                                   (static_cast<std::uint32_t>(color.blue()) << 16));
}

}  // namespace kv::analyzer::gui
