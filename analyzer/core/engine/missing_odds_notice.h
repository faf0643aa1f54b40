#pragma once
// The message for runs without a final win odds (data not yet complete, or
// the quick results edition): shown once for each run of consecutive rows of
// one race date, as the scan meets them.

#include <string>
#include <string_view>

#include "common/ui/ui.h"

namespace kv::analyzer {

inline constexpr const char* kIncompleteDataMessage = "のデータが不完全（又は成績速報版）のため正しく分析が行えません";

class MissingOddsNotice {
 public:
  explicit MissingOddsNotice(Ui& ui) : ui_(ui) {}

  // A run of date `date` ("yyyymmdd") has no odds: the message unless the
  // last message was for the same date.
  void report(std::string_view date);

 private:
  Ui& ui_;
  std::string lastDate_;
  bool shown_ = false;
};

// A text laid into the pattern "@@@@/@@/@@" as the platform's text format does:
// characters fill the "@" places from the right, missing ones become blanks
// ("20240105" gives "2024/01/05").
std::string formatDatePattern(std::string_view text);

}  // namespace kv::analyzer
