#pragma once
// The suite writes file-type filters as description|pattern pairs:
//   "分析条件ファイル (*.kvb)|*.kvb|テキストファイル(*.txt)|*.txt"
// (patterns of one pair separated by ";"). Qt's file dialog wants
// "description (pattern pattern)" entries separated by ";;".

#include <QString>
#include <string_view>

namespace kv::gui {

// Each pair becomes one entry: the description as it is when it already ends
// with its patterns in parentheses, else with " (patterns)" added. A
// description without a pattern matches every file. Empty: empty.
QString toQtFileFilter(std::string_view filter);

// The extension a file name typed without one gets under the Qt filter
// entry: the first pattern's, when it is a plain "*.ext"; else empty.
QString defaultSuffixOf(const QString& qtFilterEntry);

}  // namespace kv::gui
