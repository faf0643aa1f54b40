// Start-up while another program of the suite holds the store: the viewer or
// the server reading it, or writing today's favorites.

#include <gtest/gtest.h>

#include "common/db/access_layer.h"
#include "common/db/lock_wait.h"
#include "common/db/raw_sql.h"
#include "tests/analyzer/startup_fixture.h"
#include "tests/support/held_store.h"

namespace kv::analyzer {
namespace {

using test::dumpStore;
using kv::test::HeldStore;

class StartupLockTest : public test::StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    ui.baseSettingsAnswers = {std::string("山田")};
    ASSERT_TRUE(runStartup().ok);  // the store exists from an earlier start
    ui.messages.clear();
    ui.progressLabels.clear();
  }

  HeldStore hold(HeldStore::Mode mode, int seconds) { return HeldStore(KV_STORE_HOLDER_BIN, store, mode, seconds); }

  std::string journalMode() {
    auto db = db::Connection::open(store);
    db::Statement mode = db::prepareRaw(db->handle(), "PRAGMA journal_mode");
    mode.step();
    return mode.columnText(0);
  }

  // Start-up with every step that writes (no INIT= line): compaction,
  // links, schema, add-ins, properties.
  void expectFullStartup() {
    AnalyzerState state;
    const StartupResult r = runStartup(state);
    ASSERT_TRUE(r.ok) << r.failure;
    EXPECT_TRUE(r.initialised);
    EXPECT_TRUE(sawLabel("アドイン管理登録終了しました"));
    EXPECT_EQ(state.dbMain->openSnapshot("SELECT COUNT(*) AS n FROM D番組データ")->text("n"), "3");
  }
};

TEST_F(StartupLockTest, StoreIsKeptInWriteAheadLogMode) { EXPECT_EQ(journalMode(), "wal"); }

TEST_F(StartupLockTest, CompletesWhileAnotherProgramHoldsAReadTransaction) {
  HeldStore reader = hold(HeldStore::Mode::Read, 120);
  ASSERT_TRUE(reader.ready()) << reader.answer();
  expectFullStartup();
  EXPECT_EQ(reader.release(), 0);
}

TEST_F(StartupLockTest, CompletesWhileAnotherProgramWritesForAFewSeconds) {
  HeldStore writer = hold(HeldStore::Mode::Write, 3);
  ASSERT_TRUE(writer.ready()) << writer.answer();
  expectFullStartup();
  EXPECT_EQ(writer.release(), 0);
}

TEST_F(StartupLockTest, LockHeldLongerThanTheWaitEndsWithAClearMessageAndAnUnchangedStore) {
  const std::string before = dumpStore(store);
  lockWait = std::chrono::seconds(1);
  {
    HeldStore writer = hold(HeldStore::Mode::Write, 120);
    ASSERT_TRUE(writer.ready()) << writer.answer();
    const StartupResult r = runStartup();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(sawLabel(db::lockWaitNotice(store)));  // the window said what it waited for
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().text, "他のプログラムがデータベースを使用中のため、リンクの再作成ができませんでした。\n（" +
                                           store + "）\nリンクは前のままです。" +
                                           "他のプログラムを終了してから、もう一度起動して下さい。");
    EXPECT_EQ(r.failure, ui.messages.back().text);
    EXPECT_EQ(errorLogger().entries().back().procedure, "subDB_Link");
    EXPECT_EQ(writer.release(), 0);
  }
  EXPECT_EQ(dumpStore(store), before);
}

TEST_F(StartupLockTest, CancelWhileWaitingEndsWithoutChangingTheStore) {
  const std::string before = dumpStore(store);
  ui.cancelAfterChecks = 0;  // the user presses キャンセル as soon as the wait shows
  {
    HeldStore writer = hold(HeldStore::Mode::Write, 120);
    ASSERT_TRUE(writer.ready()) << writer.answer();
    const StartupResult r = runStartup();
    EXPECT_FALSE(r.ok);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().text, "他のプログラムがデータベースを使用中のため、リンクの再作成を中止しました。\n（" +
                                           store + "）\nリンクは前のままです。");
    EXPECT_EQ(writer.release(), 0);
  }
  EXPECT_EQ(dumpStore(store), before);
}

// A store another program holds exclusively (nobody else can even read it),
// at start-up and at the maintenance command: the compaction says it goes on
// without, opening tries ten times, and the step that needed the store ends
// naming it and the lock. The store is as it was.
TEST_F(StartupLockTest, StoreHeldExclusivelyIsNamedAndLeftAsItWas) {
  lockWait = std::chrono::seconds(1);
  const std::string compactionRefused =
      "データベースが使用されているために、最適化が実行できませんでした。\n最適化を行わずに処理を続行します。";
  const std::string linksRefused = "他のプログラムがデータベースを使用中のため、リンクの再作成ができませんでした。\n（" + store +
                                   "）\nリンクは前のままです。他のプログラムを終了してから、もう一度起動して下さい。";
  for (const bool maintenance : {false, true}) {
    SCOPED_TRACE(maintenance ? "maintenance command" : "start-up");
    const std::string before = dumpStore(store);
    AnalyzerState state;
    Startup startup(state, ui, lockWait);
    if (maintenance) {
      ASSERT_TRUE(startup.Main().ok);  // the main window is up
      // The command lets go of the store first; the other program takes it
      // as soon as it can, before the command opens it again.
      state.dbMain.reset();
    }
    ui.messages.clear();
    {
      HeldStore holder = hold(HeldStore::Mode::Exclusive, 120);
      ASSERT_TRUE(holder.ready()) << holder.answer();
      const bool ok = maintenance ? startup.mnuDB_Init() : startup.Main().ok;
      EXPECT_FALSE(ok);
      EXPECT_EQ(db::lastDBOpnAttempts(), db::kDBOpnAttempts);
      std::vector<std::string> texts;
      for (const auto& m : ui.messages) texts.push_back(m.text);
      EXPECT_TRUE(test::contains(texts, compactionRefused));
      ASSERT_FALSE(texts.empty());
      EXPECT_EQ(texts.back(), linksRefused);
      EXPECT_EQ(holder.release(), 0);
    }
    EXPECT_EQ(dumpStore(store), before);
  }
}

}  // namespace
}  // namespace kv::analyzer
