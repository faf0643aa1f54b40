#pragma once
// KVFavorites --generate: today's favorites without the window.
//
//   KVFavorites --generate [--date yyyy/mm/dd] [--rkey KEY] [--chokunasi]
//
// Runs the viewer's start-up on the app folder, then the generator: today's
// card, or with --date that past race day; --rkey replaces only that race's
// rows; --chokunasi applies the no-late-info copies of the favorites.
// Standard output: one line per favorite, "名称<TAB>rows" ("エラー" when its
// query failed), then the total. Standard error: messages, progress and the
// error entries of the run.

#include <optional>
#include <string>
#include <vector>

namespace kv::favorites {

inline constexpr int kGenerateOk = 0;
inline constexpr int kGenerateStartupFailed = 1;  // store missing or not opened
inline constexpr int kGenerateBadArguments = 2;
inline constexpr int kGenerateNoRows = 3;         // "本日のお気に入りは１件もありません"

struct GenerateOptions {
  std::optional<std::string> date;  // "yyyy/mm/dd": past-date mode
  std::string raceKey;
  bool noLateInfo = false;
};

bool isGenerateCommand(int argc, char** argv);
std::optional<GenerateOptions> parseGenerateArguments(const std::vector<std::string>& args, std::string& error);
const char* generateHelp();
int runGenerateCommand(int argc, char** argv);
int runGenerate(const GenerateOptions& options);

}  // namespace kv::favorites
