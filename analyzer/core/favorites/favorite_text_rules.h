#pragma once
// What a favorite's name, group name and author may hold. Besides the store,
// each travels on one line of a CP932 file: the export file (.kva: "T000,"
// name, "T001," group) and the condition text ("K006," the favorite
// reference, "K007," author), and each is kept in a column of 50 characters.
// So a text is refused, with a message that says why, when it holds a line
// break (it would end its line and start another), a character CP932 cannot
// hold (it would come back as "?"), or more than 50 characters. Everything
// else (apostrophes, quotes, ";", "--", "%", "_", tabs, other control
// characters) is data and is stored and found as typed.

#include <optional>
#include <string>
#include <string_view>

#include "common/errors.h"

namespace kv::analyzer {

enum class FavoriteText { Name, Group, Author };

inline constexpr std::size_t kFavoriteTextMaxCharacters = 50;

// The message that refuses text as the given field, or nothing when it may
// be stored.
std::optional<std::string> favoriteTextProblem(FavoriteText field, std::string_view text);

// A favorite text refused by favoriteTextProblem (number 5, the message).
class FavoriteTextError : public KvError {
 public:
  explicit FavoriteTextError(const std::string& message) : KvError(err::kInvalidCall, message) {}
};

// Throws FavoriteTextError when favoriteTextProblem refuses text.
void requireFavoriteText(FavoriteText field, std::string_view text);

}  // namespace kv::analyzer
