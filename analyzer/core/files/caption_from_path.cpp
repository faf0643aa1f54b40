/*
 * Cuts a path down to a window title; a name of four bytes or fewer stays whole.
 */
#include "analyzer/core/files/caption_from_path.h"

namespace kv::analyzer {

std::string captionFromPath(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name.size() > 4 ? name.substr(0, name.size() - 4) : name;
}

}  // namespace kv::analyzer
