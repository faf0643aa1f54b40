// The real programs killed with SIGKILL at random points of their work: the
// store maintenance at start-up, a favorites import, a recalculation, the
// today's-favorites generator in each of its variants, mark statistics and a
// Jet mirror rebuild. After each kill the store opens, SQLite finds it sound,
// every favorite that was there is still there with its statistics, and each
// table a command replaces as a whole (today's favorites, a mark statistics
// table, a mirror) is the old one or the new one, never a part of either;
// then the analyzer starts on it as it would the next morning.
//
// kvkill_tests [--iterations N] [gtest options]: N kills per scenario
// (default 2, as CTest runs it; scripts/kill_tests runs 50).

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>

#include "common/text/cp932.h"
#include "tests/kill/kill_folder.h"
#include "tests/kill/store_state.h"

namespace kv::test {
namespace {

namespace fs = std::filesystem;

int iterations = 2;

// What the command may do to the favorites that were there before it.
enum class FavoriteRule {
  Unchanged,       // every column as it was
  OldOrNew,        // each favorite as it was or as a complete run leaves it (time stamp aside)
};

struct Scenario {
  const char* name;
  Program program;
  std::vector<std::string> args;
  FavoriteRule favorites = FavoriteRule::Unchanged;
  // Tables that must be as they were or as a complete run leaves them.
  std::vector<std::string> wholeTables;
  // The catalog without its INIT= line: start-up compacts the store.
  bool compactsAtStart = false;
  // Mirrors of the Jet fixtures instead of the store.
  bool mirrors = false;
};

std::ostream& operator<<(std::ostream& os, const Scenario& s) { return os << s.name; }

const std::vector<Scenario>& scenarios() {
  static const std::vector<Scenario> table = {
      {"Compaction", Program::Analyzer, {"--init"}, FavoriteRule::Unchanged, {kPastMarkTable, kTodayMatches}, true},
      {"FavoriteImport", Program::Analyzer, {"--favorite-import", kImportFile}, FavoriteRule::Unchanged, {}},
      {"Recalc", Program::Analyzer, {"--recalc"}, FavoriteRule::OldOrNew, {}},
      {"GenerateToday", Program::Viewer, {"--generate"}, FavoriteRule::Unchanged, {kTodayMatches, kTodayTally}},
      {"GeneratePastDate", Program::Viewer, {"--generate", "--date", kPastDate}, FavoriteRule::Unchanged,
       {kTodayMatches, kTodayTally}},
      {"GenerateNoLateInfo", Program::Viewer, {"--generate", "--chokunasi"}, FavoriteRule::Unchanged,
       {kTodayMatches, kTodayTally}},
      {"GenerateOneRace", Program::Viewer, {"--generate", "--rkey", kTodayRaceKey}, FavoriteRule::Unchanged,
       {kTodayMatches, kTodayTally}},
      {"GenerateServer", Program::Server, {}, FavoriteRule::Unchanged, {kTodayMatches, kTodayTally}},
      {"MarkStatistics", Program::Analyzer, {"--mark-stats", "past"}, FavoriteRule::Unchanged, {kPastMarkTable}},
      {"MirrorRebuild", Program::Analyzer, mirrorCommand(), FavoriteRule::Unchanged, {}, false, true},
  };
  return table;
}

struct Tally {
  int iterations = 0, killed = 0, integrityFailures = 0, lostFavorites = 0, partialTables = 0, failedStarts = 0;
  int compactionsCut = 0;  // kills that left the compaction's work file behind
  std::vector<std::string> notes;
};

class KillTest : public ::testing::TestWithParam<Scenario> {
 protected:
  static void SetUpTestSuite() { templateFolder = &killTemplate(); }

  // The state a complete run leaves and how long it takes.
  struct Reference {
    Favorites favorites;
    std::map<std::string, std::string> tables;
    std::map<std::string, std::string> mirrors;
    std::chrono::microseconds duration{};
  };

  Reference completeRun(const Scenario& s) {
    KillFolder folder(*templateFolder, s.compactsAtStart);
    Reference reference;
    const int code = folder.runToEnd(s.program, s.args);
    reference.duration = folder.lastWorkTime();
    EXPECT_TRUE(code == 0 || code == 3) << s.name << " ended with " << code << ":\n" << folder.output();
    if (s.mirrors) {
      reference.mirrors = folder.mirrorFingerprints();
    } else {
      reference.favorites = favoritesOf(folder.store()).value_or(Favorites{});
      for (const auto& table : s.wholeTables) reference.tables[table] = fingerprintOf(folder.store(), table);
    }
    return reference;
  }

  // The checks after one kill; what went wrong goes into the tally.
  void checkAfterKill(const Scenario& s, const Reference& reference, KillFolder& folder, Tally& tally) {
    const std::string where = std::string(s.name) + " #" + std::to_string(tally.iterations) + ": ";
    if (s.mirrors) {
      // Every mirror is there, complete: the one from before or the new one.
      const auto before = templateFolder->mirrorFingerprints();
      const auto after = folder.mirrorFingerprints();
      for (const auto& [mirror, old] : before) {
        auto now = after.find(mirror);
        if (now == after.end()) {
          ++tally.partialTables;
          tally.notes.push_back(where + "mirror gone: " + mirror);
        } else if (now->second != old && now->second != reference.mirrors.at(mirror)) {
          ++tally.partialTables;
          tally.notes.push_back(where + "mirror " + mirror + " is " + now->second);
        }
      }
      return;
    }
    checkStore(s, reference, folder, tally, where);
    const bool compactionCut = fs::exists(folder.compactionWorkFile());
    if (compactionCut) ++tally.compactionsCut;
    // The next start of the analyzer takes the store as the kill left it
    // (and keeps a work file left behind under a dated name).
    const int code = folder.runToEnd(Program::Analyzer, {"--init"});
    if (compactionCut && fs::exists(folder.compactionWorkFile())) {
      ++tally.failedStarts;
      tally.notes.push_back(where + "the work file of the cut compaction is still there after start-up");
    }
    if (code != 0) {
      ++tally.failedStarts;
      tally.notes.push_back(where + "start-up after the kill ended with " + std::to_string(code) + ":\n" +
                            folder.output());
    }
    checkStore(s, reference, folder, tally, where + "after start-up: ");
  }

  void checkStore(const Scenario& s, const Reference& reference, KillFolder& folder, Tally& tally,
                  const std::string& where) {
    const std::string integrity = integrityOf(folder.store());
    if (integrity != "ok") {
      ++tally.integrityFailures;
      tally.notes.push_back(where + "integrity_check: " + integrity);
      return;
    }
    const auto after = favoritesOf(folder.store());
    if (!after) {
      ++tally.lostFavorites;
      tally.notes.push_back(where + "お気に入り cannot be read");
      return;
    }
    for (const auto& [name, before] : templateFolder->favorites()) {
      auto found = after->find(name);
      if (found == after->end()) {
        ++tally.lostFavorites;
        tally.notes.push_back(where + "favorite lost: " + name);
        continue;
      }
      const bool kept = found->second == before;
      const bool renewed = s.favorites == FavoriteRule::OldOrNew && reference.favorites.count(name) &&
                           sameFavorite(found->second, reference.favorites.at(name));
      if (!kept && !renewed) {
        ++tally.lostFavorites;
        tally.notes.push_back(where + "favorite changed: " + name);
      }
    }
    // A favorite the command added is there complete or not at all.
    for (const auto& [name, added] : *after) {
      if (templateFolder->favorites().count(name)) continue;
      auto complete = reference.favorites.find(name);
      if (complete == reference.favorites.end() || !sameFavorite(added, complete->second)) {
        ++tally.partialTables;
        tally.notes.push_back(where + "favorite added incomplete: " + name);
      }
    }
    for (const auto& table : s.wholeTables) {
      const std::string now = fingerprintOf(folder.store(), table);
      if (now != templateFolder->fingerprint(table) && now != reference.tables.at(table)) {
        ++tally.partialTables;
        tally.notes.push_back(where + table + " is " + now + " (before " + templateFolder->fingerprint(table) +
                              ", complete " + reference.tables.at(table) + ")");
      }
    }
  }

  static const KillFolderTemplate* templateFolder;
};

const KillFolderTemplate* KillTest::templateFolder = nullptr;

TEST_P(KillTest, StoreSurvivesAKillAtAnyPoint) {
  const Scenario& s = GetParam();
  ASSERT_TRUE(templateFolder->ready()) << templateFolder->failure();
  if (s.program == Program::Server && !templateFolder->hasSessionBus())
    GTEST_SKIP() << "no session bus (run inside dbus-run-session)";
  if (s.mirrors && s.args.size() < 2) GTEST_SKIP() << "no Jet fixtures";
  const Reference reference = completeRun(s);

  std::mt19937_64 random(std::random_device{}());
  // Anywhere from the start to a little past the end of a complete run.
  std::uniform_int_distribution<long> delay(0, reference.duration.count() * 11 / 10);
  Tally tally;
  for (int i = 0; i < iterations; ++i) {
    KillFolder folder(*templateFolder, s.compactsAtStart);
    ++tally.iterations;
    if (folder.killAfter(s.program, s.args, std::chrono::microseconds(delay(random)))) ++tally.killed;
    checkAfterKill(s, reference, folder, tally);
  }

  std::cout << "KILL " << s.name << " iterations=" << tally.iterations << " killed=" << tally.killed
            << " integrity_failures=" << tally.integrityFailures << " lost_favorites=" << tally.lostFavorites
            << " partial=" << tally.partialTables << " failed_starts=" << tally.failedStarts
            << " complete_run_ms=" << reference.duration.count() / 1000 << " compactions_cut=" << tally.compactionsCut
            << std::endl;
  for (const auto& note : tally.notes) ADD_FAILURE() << note;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, KillTest, ::testing::ValuesIn(scenarios()),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kv::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--iterations" && i + 1 < argc) kv::test::iterations = std::atoi(argv[++i]);
  }
  return RUN_ALL_TESTS();
}
