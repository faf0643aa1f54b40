// clsKVFavoGet on a private session bus (the test runs inside
// dbus-run-session), called by the real command-line clients while this
// process serves the bus and runs a stand-in generator.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <memory>
#include <stdexcept>

#include "common/log/error_logger.h"
#include "favorites/server/cls_kv_favo_get.h"
#include "favorites/server/favo_get_adaptor.h"
#include "favorites/server/server_state.h"
#include "tests/favoget/favoget_test_support.h"
#include "tests/support/temp_dir.h"

namespace kv::favoget {
namespace {

using test::busctlCall;
using test::Client;
using test::ClientResult;
using test::FakeRun;
using test::gdbusCall;
using test::serveEventsUntil;

class FavoGetBusTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run inside dbus-run-session";
  }

  void SetUp() override {
    // Busy flag and settings are process-wide, so a value left by an earlier test would otherwise
    // reach this one.
    serverState() = ServerState{};
    errorLogger().reset();
    object_ = std::make_unique<clsKVFavoGet>(fake_.function());
    // The window exists once the object does. Setting it after function() was handed over still
    // works, because the run function holds a pointer to fake_ and reads the field at run time.
    fake_.window = &object_->frmKVFavoGet();
    published_ = std::make_unique<test::PublishedObject>(*object_);
    ASSERT_TRUE(published_->published) << published_->error;
  }

  void TearDown() override {
    // Name and path are withdrawn while the object they point to is still alive.
    published_.reset();
    object_.reset();
    serverState() = ServerState{};
  }

  kv::test::TempDir app_;
  // Must stay below app_, whose path this initializer reads; members are built in declaration
  // order.
  kv::test::ScopedEnv appDir_{"KV_APPDIR", app_.path()};
  kv::test::ScopedEnv winDir_{"KV_WINDIR", app_.path()};
  // Declared before object_ so that it outlives it: the object's run function points back into
  // this member.
  FakeRun fake_;
  std::unique_ptr<clsKVFavoGet> object_;
  std::unique_ptr<test::PublishedObject> published_;
};

TEST_F(FavoGetBusTest, IntrospectionCarriesTheMethodsAndTheClassIdentity) {
  const ClientResult r =
      Client("gdbus", {"introspect", "--session", "--xml", "-d", kBusName, "-o", kObjectPath}).wait();
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Matched as literal text, so attribute order and quoting count too. Type "n" is the D-Bus
  // signed 16-bit integer.
  for (const char* expected : {
           "<interface name=\"KVFavoget._clsKVFavoGet\">",
           "<annotation name=\"KVFavoget.TypeLibrary.Name\" value=\"本日のお気に入り検索\"/>",
           "<annotation name=\"KVFavoget.TypeLibrary.Id\" value=\"{A68D58E1-3FAF-40C3-8F70-60E55C3FD949}\"/>",
           "<annotation name=\"KVFavoget.TypeLibrary.Version\" value=\"8.0\"/>",
           "<annotation name=\"KVFavoget.Class.Name\" value=\"clsKVFavoGet\"/>",
           "<annotation name=\"KVFavoget.Class.Id\" value=\"{FEA59178-DF3A-4026-9687-0231A5865528}\"/>",
           "<annotation name=\"KVFavoget.Interface.Id\" value=\"{19E53772-5F5F-45F9-B7D2-67CFECD8A1C9}\"/>",
           "<annotation name=\"KVFavoget.ProgId\" value=\"本日のお気に入り検索.clsKVFavoGet\"/>",
           "<arg name=\"intChoku\" type=\"n\" direction=\"in\"/>",
           "<method name=\"KVFavoGetAfter\">"}) {
    EXPECT_NE(r.out.find(expected), std::string::npos) << expected << "\n" << r.out;
  }
}

TEST_F(FavoGetBusTest, GdbusCallPassesEveryParameterAndGetsTheResult) {
  fake_.body = [](favorites::ServerProgress&) { return true; };
  ClientResult r = Client("gdbus", gdbusCall("KVFavoGet", {"06250105", "false", "2025/01/05", "1", "false"})).wait();
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "(true,)");
  // Stops the test before runs[0] would index an empty vector.
  ASSERT_EQ(fake_.runs.size(), 1u);
  EXPECT_EQ(fake_.runs[0].settings.strRkey, "06250105");
  EXPECT_FALSE(fake_.runs[0].settings.bolT);
  EXPECT_EQ(fake_.runs[0].settings.strSymd, "2025/01/05");
  EXPECT_TRUE(fake_.runs[0].settings.intChoku);

  fake_.body = [](favorites::ServerProgress&) { return false; };
  r = Client("gdbus", gdbusCall("KVFavoGet", {"", "true", "", "0", "true"})).wait();
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "(false,)");
}

TEST_F(FavoGetBusTest, BusctlCallWithTheSixteenBitInteger) {
  // busctl takes the types from the signature: string, boolean, string, 16-bit integer, boolean.
  // Its output puts the result type first, hence "b true".
  const ClientResult r =
      Client("busctl", busctlCall("KVFavoGet", "sbsnb", {"05250101", "true", "", "0", "false"})).wait();
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "b true");
  ASSERT_EQ(fake_.runs.size(), 1u);
  EXPECT_EQ(fake_.runs[0].settings.strRkey, "05250101");
  EXPECT_TRUE(fake_.runs[0].settings.bolT);
  EXPECT_FALSE(fake_.runs[0].settings.intChoku);
}

TEST_F(FavoGetBusTest, AfterRepliesBeforeItsRunEnds) {
  // The run waits for the caller to have its reply; were the reply held back
  // until the run ended, the caller would still be waiting here.
  std::unique_ptr<Client> client;
  bool replyArrivedDuringRun = false;
  // client is captured by reference and still null here; the null check covers a run that starts
  // before the assignment below.
  fake_.body = [&](favorites::ServerProgress&) {
    replyArrivedDuringRun = serveEventsUntil([&] { return client && client->finished(); });
    return true;
  };
  client = std::make_unique<Client>(
      "dbus-send", QStringList{"--session", "--print-reply", QString("--dest=") + kBusName, kObjectPath,
                               QString(kInterfaceName) + ".KVFavoGetAfter", "string:05250101", "boolean:false"});
  const ClientResult r = client->wait();
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Both conditions are needed: a recorded run may still be in progress, and an idle server may
  // not have started it yet.
  ASSERT_TRUE(serveEventsUntil([&] { return !fake_.runs.empty() && !serverState().blnBusy; }));
  EXPECT_TRUE(replyArrivedDuringRun);
  EXPECT_EQ(fake_.runs[0].settings.strRkey, "05250101");
  // The one boolean sent was false, so bolT is not simply that argument passed on.
  EXPECT_TRUE(fake_.runs[0].settings.bolT);
}

TEST_F(FavoGetBusTest, CallDuringAnAfterRunReturnsFalseWithoutARun) {
  ClientResult during;
  fake_.body = [&](favorites::ServerProgress&) {
    // Another program's call arrives while this run serves events.
    during = Client("gdbus", gdbusCall("KVFavoGet", {"", "false", "2020/01/05", "1", "false"})).wait();
    return true;
  };
  const ClientResult after = Client("gdbus", gdbusCall("KVFavoGetAfter", {"05250101", "false"})).wait();
  ASSERT_EQ(after.exitCode, 0) << after.err;
  EXPECT_EQ(after.out, "()");
  // during is filled in by the body, so it is read after the run has ended. Its exit code starts
  // at -1, which makes a call that never happened fail below.
  ASSERT_TRUE(serveEventsUntil([&] { return !fake_.runs.empty() && !serverState().blnBusy; }));
  ASSERT_EQ(during.exitCode, 0) << during.err;
  EXPECT_EQ(during.out, "(false,)");
  // A run is recorded before its body executes, so a second one would show up here even if it
  // ended early.
  ASSERT_EQ(fake_.runs.size(), 1u);
  // Had the refused call stored its arguments, the key would be empty and bolT false.
  EXPECT_EQ(serverState().settings.strRkey, "05250101");
  EXPECT_TRUE(serverState().settings.bolT);
}

TEST_F(FavoGetBusTest, FaultOfTheMethodIsTheCallersError) {
  // The explicit return type is required: a lambda that just throws deduces void, which does not
  // convert to a function returning bool.
  fake_.body = [](favorites::ServerProgress&) -> bool { throw std::runtime_error("窓を表示できません"); };
  const ClientResult r = Client("gdbus", gdbusCall("KVFavoGet", {"", "true", "", "0", "false"})).wait();
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("窓を表示できません"), std::string::npos) << r.err;
  EXPECT_FALSE(serverState().blnBusy);
  // SetUp emptied the log, so the last entry comes from this call.
  EXPECT_EQ(errorLogger().entries().back().procedure, "KVFavoGet");
}

}  // namespace
}  // namespace kv::favoget
