#pragma once
// Item names of the viewer's display settings. The stored rows name some
// columns with half-width letters ("R", "QPT印") while the columns of
// T本日のお気に入り are written in full-width ones (Ｒ, ＱＰＴ印); an item and
// a column are the same when they differ only in that width.

#include <string>
#include <string_view>
#include <vector>

namespace kv::favorites {

// The text with every full-width ASCII form (！ … ～, U+FF01-U+FF5E) and the
// ideographic blank turned into its half-width form.
std::string narrowWidth(std::string_view text);

// The same item: equal texts, or equal once narrowed.
bool sameItemName(std::string_view a, std::string_view b);

// Index of the name among names that is the same item, preferring an exact
// match; -1 when none is.
int findItemName(const std::vector<std::string>& names, std::string_view item);

// The text without blanks (half-width) at either end.
std::string trimBlanks(std::string_view text);

}  // namespace kv::favorites
