#pragma once
// KVGraph's command line as the analyzer builds it:
//   KVGraph /F <folder>/KVGraph.csv /T <title>
// Nothing is quoted: the title is the rest of the line after "/T", blanks and
// all, and the file is everything between "/F" and "/T". The switches are
// found in either letter case. "--register" registers the add-in and ends.

#include <optional>
#include <string>
#include <vector>

namespace kv::graph {

struct GraphCommandLine {
  std::string csvPath;
  std::string title;
  bool registerOnly = false;  // "--register"
};

// args without the program name. Nothing, with `error` saying why, when a
// switch has no value or a word stands before the first switch.
std::optional<GraphCommandLine> parseGraphCommandLine(const std::vector<std::string>& args, std::string& error);

}  // namespace kv::graph
