#pragma once
// The display text of a condition row (column 5 of vaSpread3), rebuilt from
// its value text (column 6), as the condition list shows it.

#include <string>
#include <string_view>

#include "common/catalog/catalog.h"

namespace kv::analyzer {

// Sets display from the value text of catalog item itemIndex and the target
// index:
//   Type 0            labels of the ticked Data entries joined by ","
//   Types 1-4, 6, 7   from + "～" + to
//   Type 5            the text, "[以外]" first when the not-flag is not "0"
//   Type 8            "初出走" when the first-start flag is "1", else from + "～" + to
//   Type 9            the names, "[全て含む(AND)]" first when the AND-flag is
//                     not "0", all that after "[以外]" when the not-flag is "1"
//   comparison        "今走　" + ＝≠＞＜≧≦ + "　" + 前走…５走前 + "　" + sign + amount
//                     (sign " " for none, "+" or "-")
// Another Type gives "". Throws KvError 9 for an item index outside the
// catalog or a comparison index outside its list, 5 for a ticked Type 0 flag
// whose Data entry is missing.
void subJoukenDisp(const Catalog& catalog, std::string& display, int itemIndex, std::string_view valueText,
                   int target);

}  // namespace kv::analyzer
