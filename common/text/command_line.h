#pragma once
// Reading the headless modes' command lines.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kv {

// The word after the option args[i], moving i onto it; nothing when the
// option is the last word, with `error` saying so.
inline std::optional<std::string> optionValue(const std::vector<std::string>& args, std::size_t& i,
                                              std::string& error) {
  if (i + 1 >= args.size()) {
    error = args[i] + " の後に値がありません";
    return std::nullopt;
  }
  return args[++i];
}

}  // namespace kv
