#pragma once
// The three node images of the favorites tree, drawn by the program: a closed
// folder (a node that holds favorites), a star (a favorite) and an open
// folder (a group while expanded).

#include <QIcon>

namespace kv::analyzer::gui {

// image: kGroupImage, kFavoriteImage or kExpandedImage.
QIcon favoriteTreeImage(int image);

}  // namespace kv::analyzer::gui
