// The progress window on a (virtual) display: it follows its model and its
// 中止 button sets the run's cancel flag.

#include "favorites/server/frm_kv_favo_get_widget.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "favorites/server/server_state.h"

namespace kv::favoget {
namespace {

TEST(FrmKVFavoGetWidgetTest, ShownOnlyWhileTheModelIsShownAndDrawsItsLabels) {
  serverState() = ServerState{};
  FrmKVFavoGet model;
  FrmKVFavoGetWidget window(model);
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.Command1()->text(), QString("中止"));
  EXPECT_EQ(window.objectName(), QString("frmKVFavoGet"));

  model.Show();
  EXPECT_TRUE(window.isVisible());
  model.setLblMsg("本日のお気に入り一覧作成中です");
  model.setLblFavoName("A本命");
  model.setLblRace("20241222 中山 01");
  EXPECT_EQ(window.lblMsg()->text(), QString("本日のお気に入り一覧作成中です"));
  EXPECT_EQ(window.lblFavoName()->text(), QString("A本命"));
  EXPECT_EQ(window.lblRace()->text(), QString("20241222 中山 01"));

  window.Command1()->click();
  EXPECT_TRUE(model.cancelled());
  EXPECT_TRUE(serverState().blnCancel);

  model.Unload();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(window.lblMsg()->text(), QString());
  serverState() = ServerState{};
}

}  // namespace
}  // namespace kv::favoget

int main(int argc, char** argv) {
  // Never a real window from a test, also when CTest lists the tests
  // without the tests' environment.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
