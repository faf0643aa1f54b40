// The result column widths and colour thresholds the analysis window keeps
// in the store.

#include <gtest/gtest.h>

#include "analyzer/core/model/window_settings_store.h"
#include "common/db/connection.h"
#include "common/log/error_logger.h"
#include "common/store/store_tables.h"
#include "tests/support/temp_dir.h"

namespace kv::analyzer {
namespace {

// Checks what storeResultColumnWidth and saveColorSettings leave in a database file by reading it
// back with SQL. SetUp runs for each test, giving it both settings tables with their default rows,
// so one test can drop a table without disturbing another. Grid row 0 holds the column titles, and
// a stored width is found by its title, not by its column number.
class WindowSettingsStoreTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  AnalyzerState state;
  Grid results;

  void SetUp() override {
    errorLogger().reset();
    errorLogger().LogFileName = dir.file("KV.log");
    state.dbMain = db::Connection::create(dir.file("KVAnalyze.mdb"));
    state.dbMain->Execute(store::kCreateResultDisplaySettings);
    for (const auto& row : store::resultDisplaySettingsDefaultRows()) state.dbMain->Execute(row);
    state.dbMain->Execute(store::kCreateColorSettings);
    state.dbMain->Execute(store::kInsertColorSettingsDefault);
    results.setColumnCount(3);
    results.setText(1, 0, "総件数");
    results.setText(2, 0, "開催場所'区分");
  }

  // The title goes into the SQL text as given, so a caller doubles an apostrophe itself. The
  // result is order/size, or "none" when no row has the title.
  std::string sizeOf(const std::string& title) {
    auto rs = state.dbMain->openSnapshot("select 表示順, サイズ from 分析結果表示設定 where 項目名='" + title + "'");
    return rs->eof() ? "none" : rs->text("表示順") + "/" + rs->text("サイズ");
  }
};

TEST_F(WindowSettingsStoreTest, WidthOfAKnownTitleIsUpdatedAndANewTitleIsAddedWithOrderZero) {
  results.setColumnWidth(1, 12.5);
  storeResultColumnWidth(*state.dbMain, results, 1);
  EXPECT_EQ(sizeOf("総件数"), "1/12.5");

  results.setColumnWidth(2, 8);
  storeResultColumnWidth(*state.dbMain, results, 2);
  EXPECT_EQ(sizeOf("開催場所''区分"), "0/8");  // an apostrophe in a title is data

  // Untitled columns and hidden widths are not remembered.
  results.setColumnWidth(3, 9);
  storeResultColumnWidth(*state.dbMain, results, 3);
  results.setColumnWidth(1, 0);
  storeResultColumnWidth(*state.dbMain, results, 1);
  EXPECT_EQ(sizeOf("総件数"), "1/12.5");
  // Passing over a width is not an error, and the title with the apostrophe must not have caused a
  // failed statement.
  EXPECT_TRUE(errorLogger().entries().empty());
}

TEST_F(WindowSettingsStoreTest, ColourDialogOkWritesTheSingleRow) {
  ColorSettings colors;
  colors.回収率値 = 120;
  colors.複勝率色 = 255;
  ASSERT_TRUE(saveColorSettings(state, colors));
  EXPECT_EQ(state.colors.回収率値, 120);
  auto rs = state.dbMain->openSnapshot("select count(*) as n, max(回収率値) as v, max(複勝率色) as c from 色設定");
  // SetUp already put in a default row, so a count of 1 shows that saving did not add a second.
  EXPECT_EQ(rs->text("n"), "1");
  EXPECT_EQ(rs->text("v"), "120");
  EXPECT_EQ(rs->text("c"), "255");
}

TEST_F(WindowSettingsStoreTest, ColourDialogWithoutTheTableIsLogged) {
  state.dbMain->Execute("DROP TABLE 色設定");
  EXPECT_FALSE(saveColorSettings(state, ColorSettings{}));
  ASSERT_EQ(errorLogger().entries().size(), 1u);
  EXPECT_EQ(errorLogger().entries()[0].procedure, "Command2_Click");
}

}  // namespace
}  // namespace kv::analyzer
