/*
 * Checks the favorites server object, which works on one run at a time for the whole process.
 * KVFavoGet runs at once and returns the run's result; KVFavoGetAfter takes the server, shows the
 * window and leaves the run to a timer. Both pass their settings, the busy flag and the cancel
 * flag through serverState(), which all objects share, so a call made while the server is taken is
 * turned away. FakeRun takes the place of the generator and records what each run saw. Whatever
 * ends a run, the busy flag must be cleared and the window hidden afterwards.
 */
#include "favorites/server/cls_kv_favo_get.h"

#include <gtest/gtest.h>

#include <QMetaObject>
#include <memory>
#include <ostream>
#include <stdexcept>

#include "common/log/error_logger.h"
#include "common/settings/app_paths.h"
#include "common/text/cp932.h"
#include "favorites/server/server_state.h"
#include "tests/favoget/favoget_test_support.h"
#include "tests/support/temp_dir.h"

namespace kv::favoget {
namespace {

using test::FakeRun;
using test::serveEventsUntil;

// Writes a CP932 CR LF text file.
void writeFile(const std::string& path, const std::string& utf8Text) {
  // Callers write plain line feeds and each gets a CR in front, so the texts passed in must not
  // hold CR LF already.
  std::string text;
  for (char ch : utf8Text) {
    if (ch == '\n') text += '\r';
    text += ch;
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  const std::string bytes = utf8ToCp932(text);
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

class ClsKVFavoGetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The server state and the logger outlive a single test, so both start fresh here; otherwise a
    // busy flag left behind would turn away the next test's calls.
    serverState() = ServerState{};
    errorLogger().reset();
  }
  void TearDown() override { serverState() = ServerState{}; }

  std::unique_ptr<clsKVFavoGet> makeObject() {
    auto object = std::make_unique<clsKVFavoGet>(fake_.function());
    // The run has to know which window to look at, so this points it to the window of the object
    // made last.
    fake_.window = &object->frmKVFavoGet();
    return object;
  }

  // The folder comes first because both variables take its path, and for the same reason it is
  // destroyed last.
  kv::test::TempDir app_;
  kv::test::ScopedEnv appDir_{"KV_APPDIR", app_.path()};
  kv::test::ScopedEnv winDir_{"KV_WINDIR", app_.path()};
  FakeRun fake_;
};

TEST_F(ClsKVFavoGetTest, ClassInitializeReadsTheCatalogAndWritesTheNotice) {
  // The files must be there before the object is made, because its construction reads them.
  writeFile(app_.file("KVAnalyze.ini"),
            "[DB]\nDbName=KVAnalyze.mdb\n[JOIN]\nCount=1\nTable001=T直前情報データ\n"
            "Link001=LEFT JOIN D直前情報データ AS T直前情報データ ON x = y\n"
            "[HENKAN]\nCount=1\nThis01=T番組データ\nData01=D番組データ\n");
  writeFile(app_.file("VELK.INI"), "[FILENAME]\nLOGDAT=server.log\n");
  auto object = makeObject();

  EXPECT_EQ(object->catalog().strDBName, app_.file("KVAnalyze.mdb"));
  ASSERT_EQ(object->catalog().intJoinCount, 1);
  EXPECT_EQ(object->catalog().strJoinTable.at(1), "T直前情報データ");
  ASSERT_EQ(object->catalog().intHenkanCount, 1);
  EXPECT_EQ(object->catalog().strHenkanData.at(1), "D番組データ");
  EXPECT_EQ(errorLogger().LogFileName, "server.log");
  EXPECT_EQ(errorLogger().LogAppName, executableName());
  EXPECT_EQ(errorLogger().LogFormName, "frmKVFavoGet");
  const auto& entries = errorLogger().entries();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].notice);
  EXPECT_EQ(entries[0].error.description, "起動しました");
  EXPECT_EQ(entries[0].procedure, "Class_Initialize");
  EXPECT_FALSE(object->frmKVFavoGet().isVisible());
  // A new object is idle: the window is hidden and the timer is set to 1 ms but not started.
  EXPECT_FALSE(object->frmKVFavoGet().Timer1.isActive());
  EXPECT_EQ(object->frmKVFavoGet().Timer1.interval(), 1);
}

TEST_F(ClsKVFavoGetTest, MissingCatalogIsLoggedAndTheObjectStillAnswers) {
  auto object = makeObject();
  EXPECT_EQ(object->catalog().strDBName, "");
  const auto& entries = errorLogger().entries();
  // The failed read comes first and the start notice last, so construction goes on after the
  // error.
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(entries[0].procedure, "subIniGetAll");
  EXPECT_FALSE(entries[0].notice);
  EXPECT_EQ(entries.back().error.description, "起動しました");
  fake_.body = [](favorites::ServerProgress&) { return false; };
  EXPECT_FALSE(object->KVFavoGet("", true, "", 0, false));
}

// intChoku goes in as a number and is expected back as a flag, so the two have separate fields.
struct CallCase {
  std::string strRkey;
  bool bolT;
  std::string strSymd;
  std::int16_t intChoku;
  bool flgShow;
  bool runResult;
  bool expectedChoku;
};

// GoogleTest finds this function through the namespace of CallCase, so it has to stay beside the
// type. It makes a failing case readable.
void PrintTo(const CallCase& c, std::ostream* os) {
  *os << "rkey=" << c.strRkey << " bolT=" << c.bolT << " symd=" << c.strSymd << " choku=" << c.intChoku
      << " show=" << c.flgShow;
}

// Joins the fixture above with the parameter interface, so that the cases share its set-up and
// makeObject.
class KVFavoGetSettingsTest : public ClsKVFavoGetTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(KVFavoGetSettingsTest, StoresTheSettingsRunsOnceAndReturnsTheRunsResult) {
  const CallCase& c = GetParam();
  auto object = makeObject();
  fake_.body = [&](favorites::ServerProgress&) { return c.runResult; };
  EXPECT_EQ(object->KVFavoGet(c.strRkey, c.bolT, c.strSymd, c.intChoku, c.flgShow), c.runResult);
  ASSERT_EQ(fake_.runs.size(), 1u);
  const auto& run = fake_.runs[0];
  EXPECT_EQ(run.settings.strRkey, c.strRkey);
  EXPECT_EQ(run.settings.bolT, c.bolT);
  EXPECT_EQ(run.settings.strSymd, c.strSymd);
  // Any non-zero number counts as true: 1 and -1 both set the flag, 0 clears it.
  EXPECT_EQ(run.settings.intChoku, c.expectedChoku);
  // The flag and the window are noted from inside the run; the two checks after them show that
  // both are taken back once the call returns.
  EXPECT_TRUE(run.busyDuringRun);
  EXPECT_TRUE(run.windowShown);
  EXPECT_FALSE(serverState().blnBusy);
  EXPECT_FALSE(object->frmKVFavoGet().isVisible());
}

INSTANTIATE_TEST_SUITE_P(Calls, KVFavoGetSettingsTest,
                         ::testing::Values(CallCase{"", true, "", 0, false, true, false},
                                           CallCase{"", true, "", 0, true, true, false},  // flgShow changes nothing
                                           CallCase{"05250101", true, "", 0, false, false, false},
                                           CallCase{"", false, "2025/01/05", 0, false, true, false},
                                           CallCase{"", true, "", 1, false, true, true},
                                           CallCase{"", true, "", -1, false, true, true}));  // any non-zero

TEST_F(ClsKVFavoGetTest, SecondCallDuringARunIsTurnedAwayWithoutRunning) {
  auto first = makeObject();
  // A separate object with its own window, yet it is turned away because the busy flag belongs to
  // the process.
  clsKVFavoGet second(fake_.function());
  // Starts as true so that the false below can only come from the refused call.
  bool secondResult = true;
  fake_.body = [&](favorites::ServerProgress&) {
    // The calls come from inside the first run, while the server is busy, and carry different
    // settings so that an overwrite would show.
    secondResult = second.KVFavoGet("06250101", false, "2020/01/01", 1, false);
    second.KVFavoGetAfter("06250101", false);
    return true;
  };
  EXPECT_TRUE(first->KVFavoGet("05250101", true, "", 0, false));
  EXPECT_FALSE(secondResult);
  ASSERT_EQ(fake_.runs.size(), 1u);  // the turned-away calls never reached the generator
  // The settings are still those of the first call: a refused call must leave them alone, since
  // the run under way works with them.
  EXPECT_EQ(serverState().settings.strRkey, "05250101");
  EXPECT_TRUE(serverState().settings.bolT);
  EXPECT_FALSE(serverState().settings.intChoku);
  EXPECT_FALSE(second.frmKVFavoGet().isVisible());
  EXPECT_FALSE(second.frmKVFavoGet().Timer1.isActive());
  // One pass of the event loop gives a wrongly queued run the chance to start before the runs are
  // counted again.
  QCoreApplication::processEvents();
  EXPECT_EQ(fake_.runs.size(), 1u);
}

TEST_F(ClsKVFavoGetTest, AfterReturnsBeforeAnyWorkAndRunsFromTheTimer) {
  auto object = makeObject();
  object->KVFavoGetAfter("05250101", true);
  // Nothing has run yet, because the timer can fire only once the event loop is served.
  EXPECT_TRUE(fake_.runs.empty());
  EXPECT_TRUE(object->frmKVFavoGet().isVisible());
  EXPECT_TRUE(object->frmKVFavoGet().Timer1.isActive());
  // Waiting for the run alone is not enough: it is recorded while the server is still busy, so the
  // flag must be clear too.
  ASSERT_TRUE(serveEventsUntil([&] { return !fake_.runs.empty() && !serverState().blnBusy; }));
  ASSERT_EQ(fake_.runs.size(), 1u);
  EXPECT_EQ(fake_.runs[0].settings.strRkey, "05250101");
  EXPECT_TRUE(fake_.runs[0].busyDuringRun);
  EXPECT_TRUE(fake_.runs[0].windowShown);
  EXPECT_FALSE(object->frmKVFavoGet().isVisible());
  // The timer has to stop, or it would start another run every millisecond.
  EXPECT_FALSE(object->frmKVFavoGet().Timer1.isActive());
  QCoreApplication::processEvents();
  EXPECT_EQ(fake_.runs.size(), 1u);  // one call, one run
}

TEST_F(ClsKVFavoGetTest, AfterAlwaysUsesTodayModeAndNormalFavoritesAndKeepsTheDate) {
  auto object = makeObject();
  // The first call leaves day mode off, the direct flag on and a date behind, so the second run
  // shows which of them KVFavoGetAfter sets anew.
  object->KVFavoGet("06250101", false, "2025/01/05", 1, false);
  object->KVFavoGetAfter("", false);
  ASSERT_TRUE(serveEventsUntil([&] { return fake_.runs.size() == 2 && !serverState().blnBusy; }));
  const auto& settings = fake_.runs[1].settings;
  EXPECT_EQ(settings.strRkey, "");
  EXPECT_TRUE(settings.bolT);
  EXPECT_FALSE(settings.intChoku);
  // KVFavoGetAfter has no date parameter, so the date of the call before is still there.
  EXPECT_EQ(settings.strSymd, "2025/01/05");
}

TEST_F(ClsKVFavoGetTest, CallBetweenAfterAndItsTimerIsTurnedAway) {
  auto object = makeObject();
  clsKVFavoGet other(fake_.function());
  object->KVFavoGetAfter("05250101", false);
  // The server counts as taken from the moment KVFavoGetAfter returns, not from when its timer
  // fires. Otherwise this call could change the settings the waiting run depends on.
  EXPECT_FALSE(other.KVFavoGet("", false, "2020/01/01", 1, false));
  EXPECT_TRUE(fake_.runs.empty());
  ASSERT_TRUE(serveEventsUntil([&] { return !fake_.runs.empty() && !serverState().blnBusy; }));
  ASSERT_EQ(fake_.runs.size(), 1u);
  EXPECT_EQ(fake_.runs[0].settings.strRkey, "05250101");
  EXPECT_TRUE(fake_.runs[0].settings.bolT);
}

TEST_F(ClsKVFavoGetTest, Command1SetsTheCancelFlagTheRunSeesAfterServingEvents) {
  auto object = makeObject();
  FrmKVFavoGet& window = object->frmKVFavoGet();
  bool cancelledBefore = true, cancelledAfter = false;
  fake_.body = [&](favorites::ServerProgress& progress) {
    // The button press waits in the event queue until the run serves it.
    QMetaObject::invokeMethod(&window, [&] { window.Command1_Click(); }, Qt::QueuedConnection);
    // The press is still queued here, so the flag is unset; doEvents delivers it. A run that does
    // not serve events cannot be cancelled.
    cancelledBefore = progress.cancelled();
    progress.doEvents();
    cancelledAfter = progress.cancelled();
    return false;
  };
  EXPECT_FALSE(object->KVFavoGet("", true, "", 0, false));
  EXPECT_FALSE(cancelledBefore);
  EXPECT_TRUE(cancelledAfter);
  EXPECT_STREQ(FrmKVFavoGet::kCommand1Caption, "中止");
}

TEST_F(ClsKVFavoGetTest, CancelFlagIsClearedAtTheStartOfEveryRun) {
  auto object = makeObject();
  // Stands for a cancel left over from earlier; the button press below does the same between the
  // two runs. Neither may stop the run that follows.
  serverState().blnCancel = true;
  object->KVFavoGet("", true, "", 0, false);
  object->frmKVFavoGet().Command1_Click();
  object->KVFavoGetAfter("", false);
  ASSERT_TRUE(serveEventsUntil([&] { return fake_.runs.size() == 2 && !serverState().blnBusy; }));
  EXPECT_FALSE(fake_.runs[0].cancelledAtStart);
  EXPECT_FALSE(fake_.runs[1].cancelledAtStart);
}

TEST_F(ClsKVFavoGetTest, LabelsShowDuringTheRunAndAreClearedWithTheWindow) {
  auto object = makeObject();
  FrmKVFavoGet& window = object->frmKVFavoGet();
  int changes = 0;
  QObject::connect(&window, &FrmKVFavoGet::labelsChanged, [&] { ++changes; });
  std::string seen;
  fake_.body = [&](favorites::ServerProgress& progress) {
    progress.setLblMsg("本日のお気に入り一覧作成中です");
    progress.setLblFavoName("A");
    progress.setLblRace("20250105 中山 01");
    // The labels have to be read inside the run, because they are emptied when the window goes
    // away.
    seen = window.lblMsg() + "|" + window.lblFavoName() + "|" + window.lblRace();
    return true;
  };
  object->KVFavoGet("", true, "", 0, false);
  EXPECT_EQ(seen, "本日のお気に入り一覧作成中です|A|20250105 中山 01");
  // The three label changes give at least three signals; clearing the labels afterwards may add
  // more.
  EXPECT_GE(changes, 3);
  EXPECT_EQ(window.lblMsg(), "");
  EXPECT_FALSE(window.isVisible());
}

TEST_F(ClsKVFavoGetTest, FaultOfTheRunReachesTheCallerAndFreesTheServer) {
  auto object = makeObject();
  fake_.body = [](favorites::ServerProgress&) -> bool { throw std::runtime_error("壊れた実行"); };
  // The exception passes through to the caller, but the busy flag and the window must be put right
  // on the way out.
  EXPECT_THROW(object->KVFavoGet("", true, "", 0, false), std::runtime_error);
  EXPECT_FALSE(serverState().blnBusy);
  EXPECT_FALSE(object->frmKVFavoGet().isVisible());
  fake_.body = [](favorites::ServerProgress&) { return true; };
  // A second run on the same object proves that the fault did not leave the server blocked.
  EXPECT_TRUE(object->KVFavoGet("", true, "", 0, false));
}

TEST_F(ClsKVFavoGetTest, FaultOfAnAfterRunIsLoggedAndFreesTheServer) {
  auto object = makeObject();
  fake_.body = [](favorites::ServerProgress&) -> bool { throw std::runtime_error("壊れた実行"); };
  object->KVFavoGetAfter("", false);
  // A run started by the timer has no caller to receive the exception, so it must end in the log
  // and not escape into the event loop.
  ASSERT_TRUE(serveEventsUntil([&] { return !fake_.runs.empty() && !serverState().blnBusy; }));
  // The fault is the newest entry; the entries written when the object was made stand before it.
  const auto& last = errorLogger().entries().back();
  EXPECT_EQ(last.procedure, "Timer1_Timer");
  EXPECT_EQ(last.error.description, "壊れた実行");
  EXPECT_FALSE(object->frmKVFavoGet().isVisible());
}

TEST_F(ClsKVFavoGetTest, ObjectReleasedBeforeItsTimerGivesTheServerBack) {
  {
    // The inner block ends the object's life while its timer is still waiting.
    auto object = makeObject();
    object->KVFavoGetAfter("", false);
    EXPECT_TRUE(serverState().blnBusy);
  }
  // Releasing the object must clear the busy flag, because its run can no longer do so and all
  // later calls would be turned away.
  EXPECT_FALSE(serverState().blnBusy);
  QCoreApplication::processEvents();
  EXPECT_TRUE(fake_.runs.empty());
}

}  // namespace
}  // namespace kv::favoget
