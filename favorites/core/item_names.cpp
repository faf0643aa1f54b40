/*
 * Compares item names by folding full-width ASCII and the ideographic blank to half width, working
 * directly on UTF-8 bytes. Both name comparisons try the texts as they stand and then use
 * narrowWidth; trimBlanks stands apart.
 */
#include "favorites/core/item_names.h"

namespace kv::favorites {

std::string narrowWidth(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    if (b0 == 0xEF && i + 2 < text.size()) {
      // U+FF01-U+FF5E: EF BC 81 … EF BD 9E.
      const auto b1 = static_cast<unsigned char>(text[i + 1]);
      const auto b2 = static_cast<unsigned char>(text[i + 2]);
      // For Ｒ (EF BC B2) this gives 0xFF32, and 0xFF32 - 0xFF01 + 0x21 is 0x52, "R".
      const unsigned codePoint = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (b2 & 0x3Fu);
      if (codePoint >= 0xFF01 && codePoint <= 0xFF5E) {
        out += static_cast<char>(codePoint - 0xFF01 + 0x21);
        i += 3;
        continue;
      }
    }
    if (text.substr(i, 3) == "\u3000") {
      out += ' ';
      i += 3;
      continue;
    }
    out += text[i++];
  }
  return out;
}

bool sameItemName(std::string_view a, std::string_view b) { return a == b || narrowWidth(a) == narrowWidth(b); }

int findItemName(const std::vector<std::string>& names, std::string_view item) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == item) return static_cast<int>(i);
  // A second pass, so an exact match late in the list beats an earlier width-only one.
  const std::string narrowed = narrowWidth(item);
  for (std::size_t i = 0; i < names.size(); ++i)
    if (narrowWidth(names[i]) == narrowed) return static_cast<int>(i);
  return -1;
}

std::string trimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Empty or all-blank text ends here; substr would throw with npos as its start.
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace kv::favorites
