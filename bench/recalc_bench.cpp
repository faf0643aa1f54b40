// Recalculation of 50 favorites on twenty years of generated races
// (kvracegen --years 20) against the floor: the same 50 analyses run alone
// (subBunseki on a window already holding the favorite's conditions), summed,
// in the same run on the same connection.
//
//   recalc_bench [DATA_DIR [ROUNDS]]
//   (DATA_DIR: default $KV_BENCH_DATA, else build/demo/data-20; ROUNDS default 3)
//
// The favorites: each of the ten courses (開催場所) with one of five runner
// slices (枠番 pairs, or 性別 牝). After one
// warm-up pass, each round times the analyses alone and then subFavoRecalc
// over all favorites; the best of the rounds is printed with the ratio
// recalculation / analyses alone (target: at most 1.2), in wall-clock time
// and in processor time (the steadier of the two on a busy machine).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "analyzer/core/engine/analysis.h"
#include "analyzer/core/favorites/favorite_add.h"
#include "analyzer/core/favorites/favorite_recalc.h"
#include "analyzer/core/favorites/favorite_window.h"
#include "analyzer/core/files/condition_text.h"
#include "bench/bench_support.h"
#include "common/log/error_logger.h"
#include "common/ui/scripted_ui.h"

namespace {

using namespace kv::analyzer;

// Wall-clock and processor time (user + system) of the process.
struct Elapsed {
  double wall = 0;
  double cpu = 0;
  Elapsed& operator+=(const Elapsed& other) {
    wall += other.wall;
    cpu += other.cpu;
    return *this;
  }
};

Elapsed measure(const std::function<void()>& work) {
  Elapsed e;
  e.wall = kv::bench::seconds([&] { e.cpu = kv::bench::cpuSeconds(work); });
  return e;
}

// The condition text of favorite i: course i % 10 with one of five runner
// slices i / 10 (frames 1-2, 3-4, 5-6, 7-8, or fillies and mares), each
// about a fortieth of all runs.
std::string conditionText(int i) {
  static const char* const slices[] = {"J018,1,1,0,0,0,0,0,0", "J018,0,0,1,1,0,0,0,0", "J018,0,0,0,0,1,1,0,0",
                                       "J018,0,0,0,0,0,0,1,1", "J021,0,1,0"};
  std::string courses;
  for (int c = 0; c < 10; ++c) courses += std::string(c ? "," : "") + (c == i % 10 ? "1" : "0");
  return "MODE, 0\r\nJ000," + courses + "\r\n" + slices[i / 10] + "\r\n";
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  kv::bench::BenchAnalyzer bench(kv::bench::benchDataDir(argc, argv));
  AnalyzerState& state = bench.state;
  kv::ScriptedUi& ui = bench.ui;

  constexpr int kFavorites = 50;
  std::vector<std::string> texts;
  for (int i = 0; i < kFavorites; ++i) {
    texts.push_back(conditionText(i));
    AnalysisWindowModel window;
    prepareNewAnalysisWindow(window);
    subJoukenLoad(state, window, texts.back(), JoukenLoadMode::Text);
    FavoriteDialogValues values{FavoMode::Add, "ベンチ" + std::to_string(i), "ベンチ", true, kNoFavoriteColor};
    subFavoAdd(state, window, values, ui);
  }

  // Each analysis alone: the window is prepared outside the timer.
  long analysed = 0;
  std::string withoutResults;
  const auto alonePass = [&] {
    Elapsed total;
    analysed = 0;
    withoutResults.clear();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      AnalysisWindowModel window;
      prepareNewAnalysisWindow(window);
      subJoukenLoad(state, window, texts[i], JoukenLoadMode::Text);
      bool found = false;
      total += measure([&] { found = subBunseki(state, window, ui, true); });
      if (found)
        ++analysed;
      else
        withoutResults += " " + std::to_string(i);
    }
    return total;
  };
  FavoRecalcOutcome outcome;
  const auto recalcPass = [&] { return measure([&] { outcome = subFavoRecalc(state, "", ui); }); };

  alonePass();  // warm-up: the race files into the page cache
  // Best of the rounds, wall-clock and processor time each; the order of the
  // two passes alternates so that a slow spell of the machine hits both.
  Elapsed bestAlone{1e300, 1e300}, bestRecalc{1e300, 1e300};
  const auto keepBest = [](Elapsed& best, const Elapsed& e) {
    best.wall = std::min(best.wall, e.wall);
    best.cpu = std::min(best.cpu, e.cpu);
  };
  for (int r = 0; r < rounds; ++r) {
    if (r % 2 == 0) {
      keepBest(bestAlone, alonePass());
      keepBest(bestRecalc, recalcPass());
    } else {
      keepBest(bestRecalc, recalcPass());
      keepBest(bestAlone, alonePass());
    }
  }
  std::printf("favorites: %d (analyses with results: %ld, recalculated: %d)\n", kFavorites, analysed,
              outcome.recalculated);
  if (!withoutResults.empty()) std::printf("favorites without results:%s\n", withoutResults.c_str());
  std::printf("analyses alone (sum): %.3f s wall, %.3f s processor\n", bestAlone.wall, bestAlone.cpu);
  std::printf("recalculation:        %.3f s wall, %.3f s processor\n", bestRecalc.wall, bestRecalc.cpu);
  std::printf("ratio recalculation / analyses alone: %.3f wall, %.3f processor (target <= 1.2)\n",
              bestRecalc.wall / bestAlone.wall, bestRecalc.cpu / bestAlone.cpu);
  if (!kv::errorLogger().entries().empty())
    std::printf("error log entries: %zu (first: %s)\n", kv::errorLogger().entries().size(),
                kv::errorLogger().entries().front().error.description.c_str());
  return 0;
}
