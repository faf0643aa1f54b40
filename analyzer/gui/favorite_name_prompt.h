#pragma once
// The favorites dialog in its adding mode, as far as adding needs it: the
// name (proposed: the window caption) in the default group, shown in
// today's favorites, no colour. The full favorites dialog with its tree
// replaces it.

#include <QWidget>

#include "analyzer/core/favorites/favorite_dialog_values.h"

namespace kv::analyzer::gui {

FavoriteDialog favoriteNamePrompt(QWidget* parent);

}  // namespace kv::analyzer::gui
