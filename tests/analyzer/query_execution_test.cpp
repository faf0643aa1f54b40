// The built statements run on a small store holding the race tables: every
// kind of condition, key, favorite link and pair-bet statement executes and
// selects the runs it should.

#include <gtest/gtest.h>

#include <algorithm>

#include "analyzer/core/query/query_builder.h"
#include "common/db/connection.h"
#include "common/log/error_logger.h"
#include "tests/analyzer/query_test_catalog.h"
#include "tests/support/temp_dir.h"

namespace kv::analyzer {
namespace {

// Builds a store with two races and five runners, then runs the statements produced by the query
// builder functions against it. Every test starts with SetUp, which makes a new store, loads the
// test catalog and leaves the window with an empty condition list. A test then fills in window
// fields or condition rows, has a builder turn them into SQL, and compares the values of one
// result column with a written list. The expected lists follow from the inserted rows, so changing
// one value there can move runs in or out of several tests. The error log is shared beyond the
// fixture, which is why SetUp clears it first.
const char* const kDigits[] = {"１", "２", "３", "４", "５", "６", "７"};

void createRaceTables(db::Connection& db) {
  db.Execute("CREATE TABLE D番組データ (レースキー CHAR(8), 年月日 CHAR(8), 場コード CHAR(2), トラック CHAR(1), "
             "距離 LONG, クラス CHAR(1))");
  db.Execute("CREATE TABLE D競走馬データ (レースキー CHAR(8), 馬番 CHAR(2), 競走成績キー CHAR(16), 馬名 CHAR(18), "
             "騎手コード CHAR(5), 騎手名 CHAR(10), 調教師コード CHAR(5), 馬体重 LONG, 間隔 LONG, "
             "前走成績キー1 CHAR(16), 前走レースキー1 CHAR(8), 前走成績キー2 CHAR(16), 前走レースキー2 CHAR(8))");
  db.Execute("CREATE TABLE D成績データ (競走成績キー CHAR(16), 着順 LONG, 異常区分 CHAR(1), 確定単勝オッズ SINGLE, "
             "確定複勝オッズ SINGLE, 馬番 CHAR(2), レースキー CHAR(8), 騎手コード CHAR(5), 騎手名 CHAR(10))");
  std::string payouts = "CREATE TABLE D払戻情報データ (レースキー CHAR(8)";
  const std::pair<const char*, int> bets[] = {{"単勝馬番", 3}, {"単勝払戻", 3}, {"複勝馬番", 5}, {"複勝払戻", 5},
                                              {"枠連組合せ", 3}, {"枠連払戻", 3}, {"馬連組合せ", 3}, {"馬連払戻", 3},
                                              {"ワイド組合せ", 7}, {"ワイド払戻", 7}, {"馬単組合せ", 6}, {"馬単払戻", 6},
                                              {"３連複組合せ", 3}, {"３連複払戻", 3}};
  // Each bet column is repeated with a full-width digit, so 単勝馬番 with count 3 gives 単勝馬番１ to
  // 単勝馬番３. The largest count, 7, equals the length of kDigits; a higher one would index past its
  // end.
  for (const auto& [column, count] : bets)
    for (int i = 0; i < count; ++i) payouts += std::string(", ") + column + kDigits[i] + " CHAR(6)";
  db.Execute(payouts + ")");
  db.Execute("CREATE TABLE 偏差値データ (競走成績キー CHAR(16), レースキー CHAR(8), 馬番 CHAR(2), 偏差値 SINGLE)");
  db.Execute("CREATE TABLE お気に入り (名称 CHAR(50), グループ名 CHAR(50), ＷＨＥＲＥ文 MEMO)");

  // The two races differ in course, track, distance, class and month, so a condition on any one of
  // these splits the runs into a, b, c and d, e.
  db.Execute("INSERT INTO D番組データ VALUES ('05200101', '20200105', '05', '1', 1600, 'A')");
  db.Execute("INSERT INTO D番組データ VALUES ('06200102', '20200612', '06', '2', 1200, 'C')");
  // Race 2's runners ran in race 1 before (d after b, e after a).
  db.Execute("INSERT INTO D競走馬データ VALUES ('05200101', '01', '0520010101', 'アルファ', 'J1', '騎手A', 'T1', 460, "
             "NULL, NULL, NULL, NULL, NULL)");
  // The doubled apostrophe stores the name Let's Go, which lets the name conditions check that a
  // quote in a value does not break the statement.
  db.Execute("INSERT INTO D競走馬データ VALUES ('05200101', '02', '0520010102', 'Let''s Go', 'J2', '騎手B', 'T2', 480, "
             "NULL, NULL, NULL, NULL, NULL)");
  db.Execute("INSERT INTO D競走馬データ VALUES ('05200101', '03', '0520010103', 'ガンマ', 'J3', '騎手C', 'T1', 440, "
             "NULL, NULL, NULL, NULL, NULL)");
  // Only the first previous run is filled in. The links to the second stay Null for all runners,
  // so keys and conditions that look two runs back find nothing.
  db.Execute("INSERT INTO D競走馬データ VALUES ('06200102', '01', '0620010201', 'デルタ', 'J1', '騎手A', 'T2', 470, 3, "
             "'0520010102', '05200101', NULL, NULL)");
  db.Execute("INSERT INTO D競走馬データ VALUES ('06200102', '02', '0620010202', 'イプシロン', 'J2', '騎手B', 'T3', 450, "
             "5, '0520010101', '05200101', NULL, NULL)");
  // b was ridden by a substitute (declared 騎手B, rode 騎手D); e was excluded.
  db.Execute("INSERT INTO D成績データ VALUES ('0520010101', 1, '0', 2.5, 1.2, '01', '05200101', 'J1', '騎手A')");
  db.Execute("INSERT INTO D成績データ VALUES ('0520010102', 2, '0', 4.0, 1.5, '02', '05200101', 'J4', '騎手D')");
  db.Execute("INSERT INTO D成績データ VALUES ('0520010103', 3, '0', 10.0, 2.0, '03', '05200101', 'J3', '騎手C')");
  db.Execute("INSERT INTO D成績データ VALUES ('0620010201', 1, '0', 3.0, 1.1, '01', '06200102', 'J1', '騎手A')");
  db.Execute("INSERT INTO D成績データ VALUES ('0620010202', 2, '1', 5.0, 1.8, '02', '06200102', 'J2', '騎手B')");
  // Columns left out of the list stay Null. Race 1 pays three places and race 2 pays two, and both
  // have 0102 as the quinella combination.
  db.Execute("INSERT INTO D払戻情報データ (レースキー, 単勝馬番１, 単勝払戻１, 複勝馬番１, 複勝払戻１, 複勝馬番２, "
             "複勝払戻２, 複勝馬番３, 複勝払戻３, 馬連組合せ１, 馬連払戻１) VALUES ('05200101', '01', '250', '01', '120', "
             "'02', '150', '03', '200', '0102', '600')");
  db.Execute("INSERT INTO D払戻情報データ (レースキー, 単勝馬番１, 単勝払戻１, 複勝馬番１, 複勝払戻１, 複勝馬番２, "
             "複勝払戻２, 馬連組合せ１, 馬連払戻１) VALUES ('06200102', '01', '300', '01', '110', '02', '180', '0102', "
             "'500')");
  // In race 1 the index falls as the runner number rises (60, 52, 45), so sorting by index gives a
  // different order from sorting by number and the tests can tell them apart.
  db.Execute("INSERT INTO 偏差値データ VALUES ('0520010101', '05200101', '01', 60)");
  db.Execute("INSERT INTO 偏差値データ VALUES ('0520010102', '05200101', '02', 52)");
  db.Execute("INSERT INTO 偏差値データ VALUES ('0520010103', '05200101', '03', 45)");
  db.Execute("INSERT INTO 偏差値データ VALUES ('0620010201', '06200102', '01', 58)");
  db.Execute("INSERT INTO 偏差値データ VALUES ('0620010202', '06200102', '02', 50)");
  // Favorites are stored with the T table names, while the store has only D tables. The catalog's
  // name pairs link the two. The doubled quotes leave '1' as a quoted literal inside the stored
  // text.
  db.Execute("INSERT INTO お気に入り VALUES ('芝', '場', 'T番組データ.トラック = ''1''')");
  db.Execute("INSERT INTO お気に入り VALUES ('人気', '人', 'T成績データ.確定単勝オッズ < 4.5')");
  db.Execute("INSERT INTO お気に入り VALUES ('Bob''s', '人', 'T番組データ.クラス = ''C''')");
}

class QueryExecutionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    errorLogger().reset();
    state.catalog = test::queryTestCatalog();
    state.dbMain = db::Connection::create(dir.file("KVAnalyze.mdb"));
    createRaceTables(*state.dbMain);
    test::resetConditions(window);
  }

  // The values of one column of the statement's rows, in order.
  std::vector<std::string> column(const std::string& sql, const std::string& name) {
    // Values are compared as text in row order, and the expectations below count on a Null coming
    // back as an empty string.
    std::vector<std::string> values;
    auto rows = state.dbMain->openSnapshot(sql);
    for (; !rows->eof(); rows->MoveNext()) values.push_back(rows->text(name));
    return values;
  }
  // The result keys of the single-horse statement. Runs of one race come in
  // no particular order, so they are sorted (a result key starts with its
  // race key, so race order is kept).
  std::vector<std::string> runs() {
    std::vector<std::string> keys = column(funSqlCreate2(state, window), "競走成績キー");
    std::sort(keys.begin(), keys.end());
    return keys;
  }

  // Declared before state because members are destroyed in reverse order: the state holding the
  // connection goes before the directory its store file lies in.
  kv::test::TempDir dir;
  AnalyzerState state;
  AnalysisWindowModel window;
};

using Keys = std::vector<std::string>;
// A result key is the eight-character race key followed by the two-digit runner number: a, b and c
// ran in 05200101, d and e in 06200102.
const std::string a = "0520010101", b = "0520010102", c = "0520010103", d = "0620010201", e = "0620010202";

TEST_F(QueryExecutionTest, EveryKindOfConditionSelectsItsRuns) {
  // The value text differs by item. Odds 0.3 to 0.45 select 3.0 (d) and 4.0 (b). For 騎手・調教師 the
  // pairs are a J1/T1, b J2/T2, c J3/T1, d J1/T2 and e J2/T3: J1+T2 with flags 0,1 needs both and
  // leaves d, while 1,0 drops every run having either and leaves c and e. Target 1 tests the
  // previous run, so distance 1500 to 1700 finds d and e through race 1's 1600. The target 2 rows
  // compare with that run: d went from 1600 to 1200.
  const struct {
    const char* item;
    const char* value;
    int target;
    Keys expected;
  } cases[] = {
      {"距離", "1000,1400", 0, {d, e}},
      {"トラック", "1,0,0", 0, {a, b, c}},
      {"トラック以外", "1,0,0,1", 0, {a, b, c}},
      {"開催場所", "0,0,1", 0, {d, e}},
      {"クラス", "A,B", 0, {a, b, c}},
      {"馬名", "Let's Go+ガンマ,0", 0, {b, c}},
      {"馬名", "アルファ,1", 0, {b, c, d, e}},
      {"開催日", "2020/06/01,2020/06/30", 0, {d, e}},
      {"オッズ", "0.3,0.45", 0, {b, d}},
      {"間隔", "1,5,1", 0, {a, b, c}},
      {"間隔", "1,4,0", 0, {d}},
      {"騎手", "x,J1,0,0", 0, {a, d}},
      {"騎手・調教師", "x+y,J2+T2,0,0", 0, {b, d, e}},
      {"騎手・調教師", "x+y,J1+T2,0,1", 0, {d}},
      {"騎手・調教師", "x+y,J1+T2,1,0", 0, {c, e}},
      {"年", "2020,2020", 0, {a, b, c, d, e}},
      {"馬体重", "450,470", 0, {a, d, e}},
      {"偏差値", "55,70", 0, {a, d}},
      {"騎手名", "騎手D,0", 0, {b}},  // the jockey who rode, not the declared one
      {"距離", "1500,1700", 1, {d, e}},
      {"馬名", "Let's Go,0", 1, {d}},
      {"距離", "3,0,", 2, {d, e}},
      {"馬体重", "3,0,", 2, {d, e}},
      {"馬体重", "2,1,5", 2, {}},
      {"年", "0,1,0", 2, {d, e}},
      {"騎手コード", "1,0,", 2, {d, e}},
      {"距離", "0,0,", 4, {}},
  };
  // The list is reset for each row, otherwise conditions would pile up and later rows would select
  // too few runs.
  for (const auto& row : cases) {
    SCOPED_TRACE(std::string(row.item) + " " + row.value + " target " + std::to_string(row.target));
    test::resetConditions(window);
    test::addCondition(window, row.item, row.value, row.target);
    EXPECT_EQ(runs(), row.expected);
  }
  // Checked once after the loop, so a logged error shows up here without the trace that names its
  // row.
  EXPECT_TRUE(errorLogger().entries().empty());
}

TEST_F(QueryExecutionTest, ConditionsExtendedRowsAndMasks) {
  EXPECT_EQ(runs(), (Keys{a, b, c, d, e}));
  // This row is masked. If it counted, its distance range would leave only race 2 and the result
  // could not contain a or c.
  test::addCondition(window, "距離", "1000,1400", 0, true);
  // The weight range keeps a (460), c (440) and e (450). The extended row then removes e, which is
  // class C and finished second.
  test::addCondition(window, "馬体重", "440,465");
  test::addExtended(window, "$D番組データ.クラス = 'A' OR D成績データ.着順 = 3");
  EXPECT_EQ(runs(), (Keys{a, c}));
}

TEST_F(QueryExecutionTest, FavoriteLinks) {
  window.txtFavorite = "芝";
  EXPECT_EQ(runs(), (Keys{a, b, c}));
  // With the group box ticked the text is a group name. 人気 gives a, b and d, Bob's gives d and e,
  // and their union lacks only c.
  window.txtFavorite = "人";
  window.chkFavoGroup = true;  // 人気 OR Bob's (class C)
  EXPECT_EQ(runs(), (Keys{a, b, d, e}));

  // Race filter: races with more than one (or exactly one) popular runner.
  window.txtFavorite = "人気";
  window.chkFavoGroup = false;
  window.chkFavorite = true;
  // Race 1 has two popular runners (a at 2.5, b at 4.0) and race 2 has one (d at 3.0). The filter
  // picks whole races, so c comes back although its own odds are 10.0.
  window.cboHaving = {">", "1"};
  EXPECT_EQ(runs(), (Keys{a, b, c}));
  window.cboHaving = {"=", "1"};
  EXPECT_EQ(runs(), (Keys{d, e}));
  window.cboHaving = {"", ""};
  test::addCondition(window, "馬番以外の条件", "", 0, true);  // masked rows never count
  EXPECT_EQ(runs(), (Keys{a, b, c, d, e}));
  EXPECT_TRUE(errorLogger().entries().empty());
}

TEST_F(QueryExecutionTest, KeysSelectAndSort) {
  window.txtKomoku[0] = "開催場所";
  window.txtKomoku[1] = "前走距離";
  window.txtKomoku[2] = "２走前比較距離";
  window.txtKomoku[3] = "偏差値";
  const std::string sql = funSqlCreate2(state, window);
  // Rows are sorted by the keys in turn. Course separates the races, the two previous-run keys are
  // equal within each race, and so the index decides: c, b, a, then e, d.
  EXPECT_EQ(column(sql, "開催場所"), (Keys{"05", "05", "05", "06", "06"}));
  EXPECT_EQ(column(sql, "前走距離"), (Keys{"", "", "", "1600", "1600"}));
  EXPECT_EQ(column(sql, "偏差値"), (Keys{"45", "52", "60", "50", "58"}));
  EXPECT_EQ(column(sql, "２走前比較距離"), (Keys{"", "", "", "", ""}));
  EXPECT_TRUE(errorLogger().entries().empty());
}

TEST_F(QueryExecutionTest, PairBetStatements) {
  test::addCondition(window, "偏差値", "50,70");
  window.txtJiku = "人気";
  // Index 50 to 70 keeps everyone but c (45). The second statement follows the axis favorite
  // instead and loses e, whose odds are 5.0. The third returns one row per selected run, hence
  // 0102 four times.
  EXPECT_EQ(column(funSqlCreateUma(state, window, 1), "競走成績キー"), (Keys{a, b, d, e}));
  EXPECT_EQ(column(funSqlCreateUma(state, window, 2), "競走成績キー"), (Keys{a, b, d}));
  EXPECT_EQ(column(funSqlCreateUma(state, window, 3), "馬連組合せ１"), (Keys{"0102", "0102", "0102", "0102"}));

  // Partners of axis 01 in race 1.
  EXPECT_EQ(column(funSqlCreateUmaRace(state, window, "05200101", "01", 1), "馬番"), (Keys{"02", "03"}));
  EXPECT_EQ(column(funSqlCreateUmaRace(state, window, "05200101", "01", 2), "馬番"), (Keys{"02"}));
  EXPECT_EQ(column(funSqlCreateUmaRace(state, window, "05200101", "01", 3), "馬番"), (Keys{"02"}));
  window.txtKomoku[0] = "偏差値";
  // The key now sets the order of the partners: 02 (index 52) comes before 01 (60).
  EXPECT_EQ(column(funSqlCreateUmaRace(state, window, "05200101", "03", 1), "馬番"), (Keys{"02", "01"}));

  PairBetWindowModel pair;
  // The first favorite picks the axis and the second its partners. Run d is an axis although its
  // track is not 1, and 03 is a partner although its odds are not below 4.5.
  pair.txtFavorite = {"人気", "芝"};
  EXPECT_EQ(column(funSqlCreateUma(state, pair, 0), "競走成績キー"), (Keys{a, b, d}));
  EXPECT_EQ(column(funSqlCreateUmaRace(state, pair, "05200101", "02", 0), "馬番"), (Keys{"01", "03"}));
  EXPECT_TRUE(errorLogger().entries().empty());
}

}  // namespace
}  // namespace kv::analyzer
