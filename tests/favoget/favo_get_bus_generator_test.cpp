// What a caller on the bus is told about a run of the real generator: the
// object on a private session bus (the test runs inside dbus-run-session),
// called by gdbus and busctl. true only for a run that committed rows; a
// failed or cancelled run answers false and leaves T本日のお気に入り and
// Tお気に入り該当馬 exactly as they were.

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <memory>
#include <string>

#include "favorites/server/cls_kv_favo_get.h"
#include "tests/favoget/favoget_store_fixture.h"
#include "tests/favoget/favoget_test_support.h"

namespace kv::favoget {
namespace {

using test::busctlCall;
using test::Client;
using test::ClientResult;
using test::dumpTables;
using test::gdbusCall;

class FavoGetBusGeneratorTest : public test::FavoGetStoreFixture {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "run inside dbus-run-session";
    FavoGetStoreFixture::SetUpTestSuite();
  }

  void SetUp() override {
    FavoGetStoreFixture::SetUp();
    // The real generator; hook_ acts before the run serves its events.
    object_ = std::make_unique<clsKVFavoGet>(
        test::hookedRun(progress_, [this](int favorite, FrmKVFavoGet& window) { hook_(favorite, window); }));
    published_ = std::make_unique<test::PublishedObject>(*object_);
    ASSERT_TRUE(published_->published) << published_->error;
  }

  void TearDown() override {
    published_.reset();
    object_.reset();
    FavoGetStoreFixture::TearDown();
  }

  // Today's card through gdbus; its answer.
  std::string callToday() {
    const ClientResult r = Client("gdbus", gdbusCall("KVFavoGet", {"", "true", "", "0", "false"})).wait();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return r.out;
  }

  test::ProgressHook hook_ = [](int, FrmKVFavoGet&) {};
  std::unique_ptr<test::HookedProgress> progress_;
  std::unique_ptr<clsKVFavoGet> object_;
  std::unique_ptr<test::PublishedObject> published_;
};

TEST_F(FavoGetBusGeneratorTest, FailedRunAnswersFalseAndLeavesBothTables) {
  ASSERT_EQ(callToday(), "(true,)");
  const std::string before = dumpTables(store());
  ASSERT_NE(before.find("A本命"), std::string::npos);
  test::execute(store(), test::kFailingFavorite);
  EXPECT_EQ(callToday(), "(false,)");
  ASSERT_TRUE(progress_);
  EXPECT_GT(progress_->racesShown, 0) << "rows had been written before the error";
  EXPECT_EQ(dumpTables(store()), before);
  EXPECT_TRUE(test::generatorErrorLogged());
}

TEST_F(FavoGetBusGeneratorTest, CancelledRunAnswersFalseAndLeavesBothTables) {
  ASSERT_EQ(callToday(), "(true,)");
  const std::string before = dumpTables(store());
  for (int favorite : {1, 2}) {
    SCOPED_TRACE(favorite);
    hook_ = test::pressCancelBefore(favorite);
    // Past-date mode over the whole card: the old rows are deleted, the
    // favorites before the press write theirs, then 中止.
    const ClientResult r =
        Client("busctl", busctlCall("KVFavoGet", "sbsnb", {"", "false", "2024/12/21", "0", "false"})).wait();
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "b false");
    EXPECT_EQ(progress_->racesShown > 0, favorite > 1) << "rows written before the press";
    EXPECT_EQ(dumpTables(store()), before);
  }
  hook_ = [](int, FrmKVFavoGet&) {};
  EXPECT_EQ(callToday(), "(true,)") << "a run that commits answers true";
}

}  // namespace
}  // namespace kv::favoget
