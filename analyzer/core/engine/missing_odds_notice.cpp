/*
 * Shows the notice for a run's date through the Ui and remembers just the last date shown, so a
 * date that returns after another one is announced again. The date is laid out in whole UTF-8
 * characters, not bytes.
 */
#include "analyzer/core/engine/missing_odds_notice.h"

#include <vector>

#include "common/text/utf8_chars.h"

namespace kv::analyzer {

void MissingOddsNotice::report(std::string_view date) {
  if (shown_ && date == lastDate_) return;
  shown_ = true;
  lastDate_.assign(date);
  ui_.msgBox({formatDatePattern(date) + kIncompleteDataMessage, MsgButtons::OK, MsgIcon::None, {}, false});
}

std::string formatDatePattern(std::string_view text) {
  constexpr std::string_view kPattern = "@@@@/@@/@@";
  constexpr std::size_t kPlaces = 8;
  std::vector<std::string_view> chars;
  for (std::size_t i = 1; i <= utf8CharCount(text); ++i) chars.push_back(utf8Mid(text, i, 1));
  // Characters beyond the places stand before the first one.
  std::string out;
  std::size_t next = 0;
  while (chars.size() - next > kPlaces) out += chars[next++];
  // "240105" leaves two blanks before 24/01/05; with ten characters two already stand in front,
  // and next is 2 here.
  std::size_t blanks = chars.size() < kPlaces ? kPlaces - chars.size() : 0;
  for (const char c : kPattern) {
    if (c != '@') {
      out += c;
    } else if (blanks > 0) {
      out += ' ';
      --blanks;
    } else {
      out += chars[next++];
    }
  }
  return out;
}

}  // namespace kv::analyzer
