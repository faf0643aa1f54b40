/*
 * Maps stored codes to display texts through fixed tables. A code outside them gives an empty
 * course name or a full-width blank mark, not an error. The const char* results are literals that
 * live as long as the program.
 */
#include "favorites/core/race_symbols.h"

#include <array>

namespace kv::favorites {
namespace {

constexpr const char* kFullWidthBlank = "　";

}  // namespace

const char* courseNameText(std::string_view courseCode) {
  static constexpr std::array<const char*, 10> kNames = {"札幌", "函館", "福島", "新潟", "東京",
                                                         "中山", "中京", "京都", "阪神", "小倉"};
  // Checks the form only: "00" and "11" to "19" pass here and fail the range test below.
  if (courseCode.size() != 2 || courseCode[0] < '0' || courseCode[0] > '1' || courseCode[1] < '0' ||
      courseCode[1] > '9')
    return "";
  const int number = (courseCode[0] - '0') * 10 + (courseCode[1] - '0');
  if (number < 1 || number > 10) return "";
  // "05" gives number 5 and index 4, 東京.
  return kNames[static_cast<std::size_t>(number - 1)];
}

std::string courseName(std::string_view courseCode) { return courseNameText(courseCode); }

const char* markSymbol(std::string_view markCode) {
  static constexpr std::array<const char*, 7> kSymbols = {"消", "◎", "○", "▲", "注", "△", "▽"};
  if (markCode.size() == 1 && markCode[0] >= '0' && markCode[0] <= '6')
    return kSymbols[static_cast<std::size_t>(markCode[0] - '0')];
  return kFullWidthBlank;
}

const char* gekisouSymbol(std::string_view markCode) { return markCode == "1" ? "☆" : kFullWidthBlank; }

}  // namespace kv::favorites
