#pragma once
// The answers of the favorites dialog, shared by the favorites commands and
// the dialog itself: the caller sets the mode (and, to add, a proposed name),
// shows the dialog, and reads the choice back from here.

#include <cstdint>
#include <functional>
#include <string>

namespace kv::analyzer {

// The group of favorites that sit directly under the tree's root.
inline constexpr const char* kDefaultFavoriteGroup = "お気に入り";
// strFavoName after choosing a whole group in open mode.
inline constexpr const char* kAllGroup = "ALL GROUP";
// 色 meaning "no colour": the window-background system colour 0x80000005 as a
// signed 32-bit value (how the column holds it).
inline constexpr std::int32_t kNoFavoriteColor = static_cast<std::int32_t>(0x80000005u);

// intFavoMode values.
enum class FavoMode : int { Add = 0, Open = 1, Organize = 2, Select = 3, ExportSelection = 9 };

struct FavoriteDialogValues {
  FavoMode intFavoMode = FavoMode::Add;
  std::string strFavoName;    // in: proposed name (add); out: chosen name, kAllGroup, or "" when cancelled
  std::string strFavoGroup;   // out: chosen group
  bool blnFavoHyouji = true;  // out (add): takes part in today's favorites
  std::int32_t lngFavoColor = kNoFavoriteColor;  // out (add): colour of the name, 0x00BBGGRR
};

// Shows the favorites dialog modally in values.intFavoMode; the dialog leaves
// its answers in values (strFavoName empty when cancelled).
using FavoriteDialog = std::function<void(FavoriteDialogValues& values)>;

}  // namespace kv::analyzer
