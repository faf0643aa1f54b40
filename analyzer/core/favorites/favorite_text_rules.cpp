/*
 * Checks a text against the rules for favorites and words the refusal. favoriteTextProblem returns
 * the message of the first rule broken, and requireFavoriteText turns that message into an
 * exception for callers that cannot go on.
 */
#include "analyzer/core/favorites/favorite_text_rules.h"

#include "common/text/cp932.h"
#include "common/text/utf8_chars.h"

namespace kv::analyzer {
namespace {

const char* labelOf(FavoriteText field) {
  switch (field) {
    case FavoriteText::Name: return "お気に入りの名称";
    case FavoriteText::Group: return "グループ名";
    case FavoriteText::Author: return "作者名";
  }
  return "";
}

}  // namespace

std::optional<std::string> favoriteTextProblem(FavoriteText field, std::string_view text) {
  const std::string label = labelOf(field);
  if (text.find_first_of("\r\n") != std::string_view::npos)
    return label + "に改行は使えません（エクスポートファイルと条件ファイルでは１行に書かれるため）。";
  if (const auto character = firstCharacterNotInCp932(text))
    return label + "「" + std::string(text) + "」の「" + *character +
           "」は Shift_JIS (CP932) で表せないため使えません（エクスポートファイルと条件ファイルに書けません）。";
  // The limit counts characters, not bytes: 50 full-width characters take 150 bytes in UTF-8 and
  // still pass.
  if (utf8CharCount(text) > kFavoriteTextMaxCharacters)
    return label + "「" + std::string(text) + "」は長すぎます。" + std::to_string(kFavoriteTextMaxCharacters) +
           "文字以内にして下さい。";
  return std::nullopt;
}

void requireFavoriteText(FavoriteText field, std::string_view text) {
  if (auto problem = favoriteTextProblem(field, text)) throw FavoriteTextError(*problem);
}

}  // namespace kv::analyzer
