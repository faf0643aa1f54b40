/*
 * Turns the argument words into a GraphCommandLine in one pass. A switch selects the string that
 * later words are joined to, so a path or title that arrived as several words comes back with one
 * blank between them.
 */
#include "addins/graph/core/graph_command_line.h"

namespace kv::graph {
namespace {

// letter must be a capital: for 'F' the sum gives 'f', so "/F" and "/f" both match.
bool isSwitch(const std::string& word, char letter) {
  return word.size() == 2 && word[0] == '/' && (word[1] == letter || word[1] == letter - 'A' + 'a');
}

}  // namespace

std::optional<GraphCommandLine> parseGraphCommandLine(const std::vector<std::string>& args, std::string& error) {
  GraphCommandLine line;
  std::string* target = nullptr;  // the value the words are added to
  bool sawFile = false, sawTitle = false;
  for (const std::string& word : args) {
    if (word == "--register") {
      line.registerOnly = true;
    } else if (!sawTitle && isSwitch(word, 'F')) {
      target = &line.csvPath;
      sawFile = true;
    } else if (!sawTitle && isSwitch(word, 'T')) {
      // Everything after /T is the title, even words that look like switches.
      target = &line.title;
      sawTitle = true;
    } else if (!target) {
      error = "不明な引数です: " + word + "（KVGraph /F CSVファイル /T タイトル）";
      return std::nullopt;
    } else {
      if (!target->empty()) *target += ' ';
      *target += word;
    }
  }
  // No words at all is valid: csvPath stays empty and main then only registers the add-in.
  if (sawFile && line.csvPath.empty()) {
    error = "/F の後にCSVファイルがありません";
    return std::nullopt;
  }
  return line;
}

}  // namespace kv::graph
