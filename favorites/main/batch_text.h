#pragma once
// KVFavorites --text / --copy: the viewer's text outputs without the window.
//
//   KVFavorites --text full|mail|compact|comment --out FILE [filters]
//   KVFavorites --copy race|favorite --out FILE [filters]
//   filters: --date yyyy/mm/dd --course NAME|CODE --race N --group G --name N --author A
//
// Writes exactly the bytes the window saves (or, for --copy, the clipboard
// text it makes) for the same filters, in code page 932. Without --date the
// newest date of T本日のお気に入り is taken, as the window's date box does.

#include <optional>
#include <string>
#include <vector>

#include "favorites/core/display_query.h"
#include "favorites/core/viewer_text_outputs.h"

namespace kv::favorites {

inline constexpr int kTextOk = 0;
inline constexpr int kTextStartupFailed = 1;
inline constexpr int kTextBadArguments = 2;
inline constexpr int kTextNotWritten = 3;  // an item not shown, an empty value, no favorites on the date

struct TextOptions {
  ViewerOutput output = ViewerOutput::FullText;
  std::string out;
  DisplayFilters filters;  // date "" = the newest; course as given (name or code)
};

bool isTextCommand(int argc, char** argv);
std::optional<TextOptions> parseTextArguments(const std::vector<std::string>& args, std::string& error);
const char* textHelp();
int runTextCommand(int argc, char** argv);
int runText(const TextOptions& options);

}  // namespace kv::favorites
