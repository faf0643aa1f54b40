// The real programs on one store at once, and on a store another program
// holds: the viewer generating while the analyzer imports favorites, and
// analyses while the store is busy with another program's write or held
// exclusively. Nothing is corrupted, nothing is lost without a word: a
// command that cannot have the store says so, naming it.

#include <gtest/gtest.h>

#include "tests/kill/kill_folder.h"
#include "tests/support/held_store.h"

namespace kv::test {
namespace {

class ConcurrentTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(killTemplate().ready()) << killTemplate().failure(); }

  // Every favorite of the template is there as it was.
  static void expectTemplateFavorites(const std::string& store) {
    const auto now = favoritesOf(store);
    ASSERT_TRUE(now);
    for (const auto& [name, before] : killTemplate().favorites()) {
      auto found = now->find(name);
      ASSERT_NE(found, now->end()) << "lost: " << name;
      EXPECT_TRUE(found->second == before) << "changed: " << name;
    }
  }
};

TEST_F(ConcurrentTest, ViewerGeneratesWhileTheAnalyzerImportsFavorites) {
  // What the import alone stores.
  KillFolder alone(killTemplate(), false);
  ASSERT_EQ(alone.runToEnd(Program::Analyzer, {"--favorite-import", kImportFile}), 0) << alone.output();
  const Favorites imported = favoritesOf(alone.store()).value_or(Favorites{});

  KillFolder folder(killTemplate(), false);
  auto viewer = folder.start(Program::Viewer, {"--generate"}, "viewer.txt");
  auto analyzer = folder.start(Program::Analyzer, {"--favorite-import", kImportFile}, "analyzer.txt");
  const int importCode = analyzer->wait();
  const int generateCode = viewer->wait();

  EXPECT_EQ(integrityOf(folder.store()), "ok");
  expectTemplateFavorites(folder.store());
  const Favorites now = favoritesOf(folder.store()).value_or(Favorites{});
  if (importCode == 0) {
    EXPECT_EQ(now.size(), imported.size());
  } else {
    // A refused import names the store and what it has stored.
    EXPECT_NE(folder.outputOf("analyzer.txt").find(folder.store()), std::string::npos) << folder.outputOf("analyzer.txt");
  }
  for (const auto& [name, favorite] : now) {
    auto complete = imported.find(name);
    ASSERT_NE(complete, imported.end()) << name;
    EXPECT_TRUE(sameFavorite(favorite, complete->second)) << "incomplete: " << name;
  }
  if (generateCode != 0) {
    EXPECT_NE(folder.outputOf("viewer.txt").find(folder.store()), std::string::npos) << folder.outputOf("viewer.txt");
  } else {
    EXPECT_NE(fingerprintOf(folder.store(), kTodayMatches), killTemplate().fingerprint(kTodayMatches));
  }
}

struct BusyCase {
  const char* name;
  HeldStore::Mode hold;
  std::vector<std::string> command;
  int exitCode;         // 0: the command goes through despite the other program
  bool namesTheStore;   // its refusal names the store
};

class BusyStoreTest : public ConcurrentTest, public ::testing::WithParamInterface<BusyCase> {};

TEST_P(BusyStoreTest, CommandGoesThroughOrSaysWhy) {
  const BusyCase& c = GetParam();
  KillFolder folder(killTemplate(), false);
  {
    HeldStore holder(KV_STORE_HOLDER_BIN, folder.store(), c.hold, 120);
    ASSERT_TRUE(holder.ready()) << holder.answer();
    EXPECT_EQ(folder.runToEnd(Program::Analyzer, c.command), c.exitCode) << folder.output();
    if (c.namesTheStore) {
      EXPECT_NE(folder.output().find(folder.store()), std::string::npos) << folder.output();
    }
    EXPECT_EQ(holder.release(), 0);
  }
  EXPECT_EQ(integrityOf(folder.store()), "ok");
  expectTemplateFavorites(folder.store());
  // Once the other program is gone, the command goes through.
  EXPECT_EQ(folder.runToEnd(Program::Analyzer, c.command), 0) << folder.output();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BusyStoreTest,
    ::testing::Values(
        // Readers are not held up by a writer.
        BusyCase{"AnalysisWhileAnotherProgramWrites", HeldStore::Mode::Write, {"--run", kConditionFile}, 0, false},
        // The first favorite to store waits for the other program, then
        // the run ends saying which store it could not write.
        BusyCase{"RecalcWhileAnotherProgramWrites", HeldStore::Mode::Write, {"--recalc"}, 3, true},
        BusyCase{"AnalysisOnAStoreHeldExclusively", HeldStore::Mode::Exclusive, {"--run", kConditionFile}, 1, true},
        BusyCase{"RecalcOnAStoreHeldExclusively", HeldStore::Mode::Exclusive, {"--recalc"}, 1, true}),
    [](const ::testing::TestParamInfo<BusyCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kv::test
