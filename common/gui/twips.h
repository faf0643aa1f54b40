#pragma once
// Window geometry is kept in twips, as the users' stored settings hold it:
// 15 twips make one logical (device-independent) pixel.

#include <cmath>

namespace kv::gui {

inline constexpr int kTwipsPerPixel = 15;

// Rounded to the nearest pixel, halves away from zero.
inline int twipsToPixels(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

inline double pixelsToTwips(int pixels) { return static_cast<double>(pixels) * kTwipsPerPixel; }

}  // namespace kv::gui
