#pragma once
// How today's favorites show a race and a runner's marks: the course name of
// a race key's course code and the symbols of the service's mark codes.

#include <string>
#include <string_view>

namespace kv::favorites {

// "01" 札幌 … "10" 小倉; any other code gives "".
std::string courseName(std::string_view courseCode);
// The same name as a constant text.
const char* courseNameText(std::string_view courseCode);

// Mark codes of 騎手印, 情報印, ＱＰＴ印 and 総合印: "0" 消, "1" ◎, "2" ○,
// "3" ▲, "4" 注, "5" △, "6" ▽; anything else (a blank, an empty or missing
// code) the full-width blank "　".
const char* markSymbol(std::string_view markCode);

// 激走印: "☆" for "1", else the full-width blank "　".
const char* gekisouSymbol(std::string_view markCode);

}  // namespace kv::favorites
