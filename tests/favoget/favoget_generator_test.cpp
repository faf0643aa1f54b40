// clsKVFavoGet with the real generator on a generated store: the 中止 button
// and a failing favorite leave T本日のお気に入り and Tお気に入り該当馬 exactly as
// they were before the run.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/log/error_logger.h"
#include "favorites/server/cls_kv_favo_get.h"
#include "favorites/server/server_state.h"
#include "tests/favoget/favoget_store_fixture.h"
#include "tests/favoget/favoget_test_support.h"

namespace kv::favoget {
namespace {

using test::dumpTables;
using test::execute;
using test::HookedProgress;
using test::hookedRun;
using test::pressCancelBefore;

using FavoGetGeneratorTest = test::FavoGetStoreFixture;

TEST_F(FavoGetGeneratorTest, CancelRollsBackToTheTablesOfTheRunBefore) {
  clsKVFavoGet plain(generatorRun());
  ASSERT_TRUE(plain.KVFavoGet("", true, "", 0, false));
  const std::string before = dumpTables(store());
  ASSERT_NE(before.find("A本命"), std::string::npos);

  std::unique_ptr<HookedProgress> progress;
  clsKVFavoGet object(hookedRun(progress, pressCancelBefore(2)));
  // Past-date mode over the whole card: the old rows are deleted, the first
  // favorite writes its runners, then 中止.
  EXPECT_FALSE(object.KVFavoGet("", false, "2024/12/21", 0, false)) << "rows had been written, then rolled back";
  ASSERT_TRUE(progress);
  EXPECT_GT(progress->racesShown, 0);
  EXPECT_EQ(dumpTables(store()), before);
  EXPECT_FALSE(serverState().blnBusy);
  EXPECT_FALSE(object.frmKVFavoGet().isVisible());

  // Pressed before the first favorite: nothing written, nothing changed.
  clsKVFavoGet early(hookedRun(progress, pressCancelBefore(1)));
  EXPECT_FALSE(early.KVFavoGet("", true, "", 0, false));
  EXPECT_EQ(dumpTables(store()), before);
}

TEST_F(FavoGetGeneratorTest, ErrorInsideTheGeneratorRollsBackAndAnswersFalse) {
  std::unique_ptr<HookedProgress> progress;
  clsKVFavoGet object(hookedRun(progress, [](int, FrmKVFavoGet&) {}));
  ASSERT_TRUE(object.KVFavoGet("", true, "", 0, false));
  const std::string before = dumpTables(store());
  execute(store(), test::kFailingFavorite);
  errorLogger().reset();
  EXPECT_FALSE(object.KVFavoGet("", true, "", 0, false));
  EXPECT_GT(progress->racesShown, 0) << "the favorites before it had written rows";
  EXPECT_EQ(dumpTables(store()), before);
  EXPECT_TRUE(test::generatorErrorLogged());

  // Only the failing favorite shown: nothing written, false.
  execute(store(), "UPDATE お気に入り SET 表示=0 WHERE 名称<>'E壊れた'");
  EXPECT_FALSE(object.KVFavoGet("", true, "", 0, false));
  EXPECT_EQ(dumpTables(store()), before);
}

TEST_F(FavoGetGeneratorTest, CallDuringAnAfterRunIsTurnedAwayWithoutTouchingTheStore) {
  clsKVFavoGet plain(generatorRun());
  ASSERT_TRUE(plain.KVFavoGet("", true, "", 0, false));
  std::string beforeCall, afterCall;
  bool secondResult = true;
  clsKVFavoGet second(generatorRun());
  std::unique_ptr<HookedProgress> progress;
  clsKVFavoGet object(hookedRun(progress, [&](int served, FrmKVFavoGet&) {
    if (served != 2) return;
    // Another caller's call arrives while the run serves events.
    beforeCall = dumpTables(store());
    secondResult = second.KVFavoGet("", false, "2024/12/21", 1, false);
    afterCall = dumpTables(store());
  }));
  object.KVFavoGetAfter("", false);
  ASSERT_TRUE(test::serveEventsUntil([&] { return !serverState().blnBusy; }));
  EXPECT_FALSE(secondResult);
  ASSERT_FALSE(beforeCall.empty());
  EXPECT_EQ(afterCall, beforeCall);
  EXPECT_EQ(serverState().settings.strSymd, "");  // the turned-away call stored nothing
  EXPECT_FALSE(serverState().settings.intChoku);
}

TEST_F(FavoGetGeneratorTest, MissingStoreGivesFalseAndCreatesNothing) {
  std::filesystem::remove(store());
  clsKVFavoGet object(generatorRun());
  EXPECT_FALSE(object.KVFavoGet("", true, "", 0, false));
  EXPECT_FALSE(std::filesystem::exists(store()));
}

}  // namespace
}  // namespace kv::favoget
