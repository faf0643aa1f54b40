#pragma once
// KVAnalyze's favorites commands without windows, on the app folder's store:
//
//   KVAnalyze --favorite-add FILE.kvb --name N [--group G] [--hidden] [--color C]
//   KVAnalyze --favorite-export OUT [--shown | --names N1,N2,...]
//   KVAnalyze --favorite-import IN [--group G] [--prefix P]
//   KVAnalyze --recalc [--shown | --group G]
//   KVAnalyze --choku-convert
//
// with --yes / --no answering the questions the windows would ask (overwrite
// an existing favorite, move a date range's end to 9999); without them the
// answer is No, so nothing is overwritten. --user NAME answers start-up's
// author question. Results go to standard output; messages, progress and
// error entries to standard error. Exit status: see kBatchFavorites* below.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv::analyzer {

inline constexpr int kBatchFavoritesOk = 0;
inline constexpr int kBatchFavoritesStartupFailed = 1;
inline constexpr int kBatchFavoritesBadArguments = 2;
inline constexpr int kBatchFavoritesFailed = 3;    // missing file, no analysis result, a condition set whose
                                                   // WHERE text cannot be built, store or file error, import stopped
inline constexpr int kBatchFavoritesDeclined = 4;  // an overwrite was answered No (nothing else failed)

enum class FavoritesCommand { Add, Export, Import, Recalc, ChokuConvert };

struct BatchFavoritesOptions {
  FavoritesCommand command = FavoritesCommand::Add;
  std::string file;                        // condition file (add), output (export), input (import)
  std::string name;                        // --name
  std::optional<std::string> group;        // --group (add, import, recalc)
  std::string prefix;                      // --prefix (import)
  bool hidden = false;                     // --hidden (add)
  std::optional<std::int32_t> color;       // --color (add)
  bool shownOnly = false;                  // --shown (export, recalc)
  std::vector<std::string> names;          // --names (export)
  std::optional<bool> answerYes;           // --yes / --no
  std::optional<std::string> user;         // --user
};

bool isBatchFavoritesCommand(int argc, char** argv);
std::optional<BatchFavoritesOptions> parseBatchFavoritesArguments(const std::vector<std::string>& args,
                                                                  std::string& error);
const char* batchFavoritesHelp();
int runBatchFavoritesCommand(int argc, char** argv);
int runBatchFavorites(const BatchFavoritesOptions& options);

}  // namespace kv::analyzer
