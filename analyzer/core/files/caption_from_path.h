#pragma once
// The window title of a condition file: the file name without its folder and
// without its last four characters (the extension, whatever they are), as
// the open and save commands title a window. 「/data/勝ち馬.kvb」 gives 「勝ち馬」.

#include <string>

namespace kv::analyzer {

std::string captionFromPath(const std::string& path);

}  // namespace kv::analyzer
