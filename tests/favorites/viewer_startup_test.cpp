// The viewer's start-up steps that need no window: the display-settings
// table and the decision whether today's favorites are generated again.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "favorites/core/viewer_startup.h"
#include "tests/favorites/generator_fixture.h"

namespace kv::favorites::test {
namespace {

using ::testing::ElementsAre;

TEST(ViewerDisplaySettings, CreatedWithTheDefaultRowsAndTheAuthorRow) {
  GeneratorFixture f;
  subDB_Init(f.db());
  const auto rows = f.rows("SELECT 項目名, 表示順, サイズ, テーブル名 FROM 本日のお気に入り表示設定 ORDER BY rowid");
  ASSERT_EQ(rows.size(), 48u);
  EXPECT_EQ(rows[0], "開催場所|1|3|T本日のお気に入り");
  EXPECT_EQ(rows[1], "R|2|2|T本日のお気に入り");
  EXPECT_EQ(rows[6], "QPT印|7|2|T本日のお気に入り");
  EXPECT_EQ(rows[24], "複勝払戻|25|5|T本日のお気に入り");
  EXPECT_EQ(rows[25], "総件数|0|10|お気に入り");
  EXPECT_EQ(rows[46], "登録日時|0|10|お気に入り");
  EXPECT_EQ(rows[47], "作者名|0|5|お気に入り");
  // Running it again changes nothing.
  subDB_Init(f.db());
  EXPECT_EQ(f.rows("SELECT 項目名, 表示順, サイズ, テーブル名 FROM 本日のお気に入り表示設定 ORDER BY rowid"), rows);
}

TEST(ViewerDisplaySettings, AnExistingTableOnlyGetsTheAuthorRow) {
  GeneratorFixture f;
  f.db().Execute("CREATE TABLE 本日のお気に入り表示設定 (項目名 CHAR(50),表示順 LONG,サイズ SINGLE ,テーブル名 CHAR(20),"
                 "PRIMARY KEY(項目名 ))");
  f.db().Execute("INSERT INTO 本日のお気に入り表示設定 VALUES ('馬名', 1, 20, 'T本日のお気に入り')");
  subDB_Init(f.db());
  EXPECT_THAT(f.rows("SELECT 項目名, 表示順, サイズ FROM 本日のお気に入り表示設定 ORDER BY rowid"),
              ElementsAre("馬名|1|20", "作者名|0|5"));
}

TEST(ViewerStartupGeneration, AsksWhenTheFavoritesAreOfTheLatestCard) {
  GeneratorFixture f;
  f.addRace("T", "05244811", "20241222", {{"01", "アルファ"}});
  f.addFavorite("A", "T競走馬データ.馬番 = '01'");
  EXPECT_EQ(todaysFavoritesDate(f.db()), "");
  EXPECT_EQ(latestCardDate(f.db()), "20241222");

  // Different dates: generated without a question.
  EXPECT_TRUE(generateAtStartup(f.viewer, f.ui, false));
  EXPECT_TRUE(f.ui.messages.empty());
  EXPECT_EQ(todaysFavoritesDate(f.db()), "20241222");

  // Same dates: the question; No leaves the rows as they are.
  f.db().Execute("UPDATE T本日のお気に入り SET 馬名='前回'");
  f.ui.msgAnswers = {MsgAnswer::No};
  EXPECT_FALSE(generateAtStartup(f.viewer, f.ui, false));
  ASSERT_EQ(f.ui.messages.size(), 1u);
  EXPECT_EQ(f.ui.messages[0].text, "既に本日のお気に入りは作成済です。再作成しますか？");
  EXPECT_EQ(f.ui.messages[0].buttons, MsgButtons::YesNo);
  EXPECT_TRUE(f.ui.messages[0].systemModal);
  EXPECT_EQ(f.ui.messages[0].caption, "本日のお気に入り");
  EXPECT_THAT(f.rows("SELECT 馬名 FROM T本日のお気に入り"), ElementsAre("前回"));

  // Yes generates again; /SKIP never asks nor generates.
  f.ui.msgAnswers = {MsgAnswer::Yes};
  EXPECT_TRUE(generateAtStartup(f.viewer, f.ui, false));
  EXPECT_THAT(f.rows("SELECT 馬名 FROM T本日のお気に入り"), ElementsAre("アルファ"));
  EXPECT_FALSE(generateAtStartup(f.viewer, f.ui, true));
  EXPECT_EQ(f.ui.messages.size(), 2u);
}

TEST(ViewerStartupGeneration, NothingWrittenIsShown) {
  GeneratorFixture f;
  f.addRace("T", "05244811", "20241222", {{"01", "アルファ"}});
  EXPECT_TRUE(generateAtStartup(f.viewer, f.ui, false));
  EXPECT_THAT(f.ui.messageTexts(), ElementsAre("本日のお気に入りは１件もありません"));
}

// Both tables empty: the two dates are empty and equal, so the question is asked.
TEST(ViewerStartupGeneration, EmptyTablesAsk) {
  GeneratorFixture f;
  f.ui.msgAnswers = {MsgAnswer::No};
  EXPECT_FALSE(generateAtStartup(f.viewer, f.ui, false));
  EXPECT_THAT(f.ui.messageTexts(), ElementsAre("既に本日のお気に入りは作成済です。再作成しますか？"));
}

}  // namespace
}  // namespace kv::favorites::test
