// Aggregated favorites: creating one from a result grid, opening it again,
// and building today's table from it.

#include <gtest/gtest.h>

#include "analyzer/core/model/analysis_window_model.h"
#include "analyzer/core/syukei/syukei_favorite_add.h"
#include "analyzer/core/syukei/syukei_favorite_open.h"
#include "analyzer/core/syukei/syukei_today.h"
#include "tests/analyzer/mark_store_fixture.h"

namespace kv::analyzer::syukei {
namespace {

using marktest::MarkRunner;

// Follows an aggregated favorite from result grid to statistics table, saved key slots and today's
// table, and back into an analysis window. setResult fills the grid and key boxes of the fixture's
// window, and create answers the name prompt and runs the add command on that window. Tests that
// vary the keys therefore change the window between these two calls. The build for today is given
// only a favorite's name, so create has to come before it. The scripted ui collects messages and
// progress labels, which show how far a command got.
struct ResultRow {
  std::string distance, weight, odds;  // key labels
  long runs, first, second, third;
  double win, top2, top3, winReturn, placeReturn;
};

class SyukeiFavoriteTest : public ::testing::Test, public marktest::MarkStoreFixture {
 protected:
  // The caption differs from the favorite names used in the tests, so a name taken from it by
  // mistake would show.
  SyukeiFavoriteTest() { window.Caption = "分析A"; }

  // The result grid an analysis keyed by 距離 (range labels), 斤量 (integer
  // labels) and 基準オッズ (decimal labels) leaves, with the cell kinds the
  // engine gives: key labels by how they read, counts integer, rates decimal.
  void setResult(const std::vector<ResultRow>& rows) {
    Grid& g = window.vaSpread2;
    const std::vector<std::string> titles = {"距離",     "斤量",     "基準オッズ", "総件数",    "１着件数",
                                             "２着件数", "３着件数", "着外件数",   "勝率",      "連対率",
                                             "複勝率",   "単回収率", "複回収率",   "単配当合計"};
    g.setColumnCount(static_cast<long>(titles.size()));
    for (std::size_t c = 0; c < titles.size(); ++c) g.setTitle(static_cast<long>(c + 1), titles[c]);
    g.setRowCount(static_cast<long>(rows.size()));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const long r = static_cast<long>(i + 1);
      const ResultRow& row = rows[i];
      g.setText(1, r, row.distance);
      // The setter chosen here matters: 斤量 as an integer cell is expected to become a LONG column,
      // 基準オッズ with one decimal a SINGLE column.
      g.setInteger(2, r, std::stod(row.weight));
      g.setNumber(3, r, std::stod(row.odds), 1);
      // The fifth count is what remains after the first three places: 10 runs with 2, 1 and 1 give
      // 6, the value the tests of today's table expect as 着外件数.
      const long counts[] = {row.runs, row.first, row.second, row.third, row.runs - row.first - row.second - row.third};
      for (int c = 0; c < 5; ++c) g.setInteger(4 + c, r, static_cast<double>(counts[c]));
      const double rates[] = {row.win, row.top2, row.top3, row.winReturn, row.placeReturn};
      for (int c = 0; c < 5; ++c) g.setNumber(9 + c, r, rates[c], 1);
      // Any integer will do for 単配当合計: it goes into the statistics table but has no column in
      // today's table.
      g.setInteger(14, r, 1234);
    }
    // Range texts and row labels must fit together. "3,1200,1600" belongs to the labels ～1200,
    // 1200～1600 and 1600～, and "0" to plain values such as 55; with other ranges today's runners
    // would get labels that match no stored row.
    window.txtKomoku[0] = "距離", window.txtRange[0] = "3,1200,1600";
    window.txtKomoku[1] = "斤量", window.txtRange[1] = "0";
    window.txtKomoku[2] = "基準オッズ", window.txtRange[2] = "0";
  }

  // Replaces the whole answer list, so an answer left over from an earlier call cannot be used.
  // std::nullopt plays a cancelled prompt, which differs from an empty or blank text.
  SyukeiAddResult create(const std::optional<std::string>& name) {
    ui.inputAnswers = {name};
    return mnuSyukeiFavoAdd(state, window, ui);
  }

  // Reads the type as written in CREATE TABLE, which SQLite keeps even where it does not enforce
  // it. Both names are put into the SQL as they stand, so they must not contain an apostrophe.
  std::string declaredType(const std::string& table, const std::string& column) {
    return db::toText(value("SELECT type FROM pragma_table_info('" + table + "') WHERE name = '" + column + "'"));
  }

  AnalysisWindowModel window;
};

// The first and third row share all three keys but have 10 and 7 runs, which shows which one a
// lookup takes. The fourth row has values of its own, so reading it back proves that rows after
// the first are stored too.
const std::vector<ResultRow> kRows = {
    {"1200～1600", "55", "5.5", 10, 2, 1, 1, 20.0, 30.0, 40.0, 85.5, 90.1},
    {"1600～", "55", "5.5", 4, 1, 0, 0, 25.0, 25.0, 25.0, 120.0, 60.0},
    {"1200～1600", "55", "5.5", 7, 0, 0, 0, 0.0, 0.0, 0.0, 0.0, 0.0},  // the same labels again
    {"～1200", "56", "3.5", 3, 1, 1, 1, 33.3, 66.7, 100.0, 150.2, 130.0},
};

TEST_F(SyukeiFavoriteTest, AWindowWithoutResultOrKeysIsRefused) {
  window.vaSpread2.setColumnCount(1);
  // One untitled column counts as no result. With 30 columns and 総件数 already in column 1 there is
  // a result, but no key column stands before the statistics.
  EXPECT_EQ(create("集計A").outcome, SyukeiAddOutcome::NoResult);
  window.vaSpread2.setColumnCount(30);
  window.vaSpread2.setTitle(1, "総件数");
  EXPECT_EQ(create("集計A").outcome, SyukeiAddOutcome::NoKeys);
  ASSERT_EQ(ui.messages.size(), 2u);
  EXPECT_EQ(ui.messages[0].text, "分析実行を行ってから追加して下さい");
  EXPECT_EQ(ui.messages[1].text, "集計キーが指定されていないものは集計お気に入りに追加できません");
  EXPECT_TRUE(ui.messages[0].systemModal && ui.messages[1].systemModal);
  // Both refusals come before anything is written, so not even the key table exists.
  EXPECT_FALSE(db().tableExists("集計お気に入り"));
}

TEST_F(SyukeiFavoriteTest, CancelOrBlanksChangeNothing) {
  setResult(kRows);
  // Set beforehand so that the test can tell a cancelled add, which must keep the mark, from a
  // completed one, which clears it.
  window.SaveFlgSet(true);
  EXPECT_EQ(create(std::nullopt).outcome, SyukeiAddOutcome::Cancelled);
  // The name is trimmed before it is judged, so blanks alone count as a cancel and not as a
  // refused name.
  EXPECT_EQ(create("   ").outcome, SyukeiAddOutcome::Cancelled);
  EXPECT_TRUE(ui.progressLabels.empty());
  EXPECT_FALSE(db().tableExists("集計お気に入り"));
  EXPECT_TRUE(window.unsavedChanges());
}

TEST_F(SyukeiFavoriteTest, StatisticsTableTakesColumnTypesFromTheFirstRowAndEveryRow) {
  setResult(kRows);
  window.SaveFlgSet(true);
  // The blanks around the name must be gone from the returned name as well as from the table name;
  // the queries below use the trimmed form.
  const SyukeiAddResult r = create(" 集計A ");
  ASSERT_EQ(r.outcome, SyukeiAddOutcome::Created);
  EXPECT_EQ(r.name, "集計A");
  EXPECT_FALSE(window.unsavedChanges());
  EXPECT_EQ(declaredType("集計A", "距離"), "CHAR(50)");
  EXPECT_EQ(declaredType("集計A", "斤量"), "LONG");
  EXPECT_EQ(declaredType("集計A", "基準オッズ"), "SINGLE");
  EXPECT_EQ(declaredType("集計A", "１着件数"), "LONG");
  EXPECT_EQ(declaredType("集計A", "勝率"), "SINGLE");
  EXPECT_EQ(declaredType("集計A", "単配当合計"), "LONG");
  EXPECT_EQ(db().columnNames("集計A").size(), 14u);
  // All four rows arrive although two have equal keys, so the key columns must not be made unique.
  EXPECT_EQ(count("SELECT COUNT(*) FROM 集計A"), 4);
  // The shown texts, made numbers by the column types.
  EXPECT_EQ(db::toText(value("SELECT typeof(斤量) || ',' || typeof(勝率) || ',' || 距離 FROM 集計A WHERE rowid = 4")),
            "integer,real,～1200");
  // SQLite stores a real in double precision even in a column declared SINGLE, so 33.3 comes back
  // without a rounding tail.
  EXPECT_EQ(db::toText(value("SELECT 勝率 FROM 集計A WHERE rowid = 4")), "33.3");
  // The labels record the order of the steps: statistics table, key table, today's table,
  // registry.
  EXPECT_EQ(ui.progressLabels,
            (std::vector<std::string>{"集計A作成中です", "「集計お気に入り」テーブル作成中です",
                                      "「本日の集計A」テーブル作成中です", "「Sアドイン項目管理」登録中です"}));
  EXPECT_FALSE(ui.progressVisible);
}

TEST_F(SyukeiFavoriteTest, KeySlotsAndRegistryRowsAreWritten) {
  setResult(kRows);
  ASSERT_EQ(create("集計A").outcome, SyukeiAddOutcome::Created);
  std::vector<std::string> columns = {"名称"};
  // Key and range columns alternate, so 20 slots give 40 columns after 名称.
  for (int i = 1; i <= 20; ++i)
    columns.push_back("集計KEY" + std::to_string(i)), columns.push_back("集計RANGE" + std::to_string(i));
  EXPECT_EQ(db().columnNames("集計お気に入り"), columns);
  EXPECT_EQ(declaredType("集計お気に入り", "集計KEY20"), "CHAR(20)");
  EXPECT_EQ(declaredType("集計お気に入り", "集計RANGE1"), "CHAR(50)");
  // In SQLite, joining with Null gives Null. The expected text ending in "|" therefore also proves
  // that the unused slot 集計KEY4 holds empty text and not Null.
  EXPECT_EQ(
      db::toText(value("SELECT 集計KEY1 || '|' || 集計RANGE1 || '|' || 集計KEY3 || '|' || 集計KEY4 FROM 集計お気に入り "
                       "WHERE 名称 = '集計A'")),
      "距離|3,1200,1600|基準オッズ|");

  // Four columns identify the runner and ten hold statistics. The favorite's keys are left out,
  // and so is 単配当合計, although the statistics table has it.
  std::vector<std::string> todayColumns = {"レースキー", "馬番",     "競走成績キー", "馬名",     "総件数",
                                           "１着件数",   "２着件数", "３着件数",     "着外件数", "勝率",
                                           "連対率",     "複勝率",   "単回収率",     "複回収率"};
  EXPECT_EQ(db().columnNames("本日の集計A"), todayColumns);
  EXPECT_EQ(declaredType("本日の集計A", "競走成績キー"), "CHAR(16)");
  EXPECT_EQ(declaredType("本日の集計A", "３着件数"), "LONG");
  EXPECT_EQ(declaredType("本日の集計A", "複回収率"), "SINGLE");

  // The registry keeps the square brackets as part of the text, here around the names that begin
  // with a full-width digit. 着外件数 has none, so the brackets are not put on every count.
  const std::vector<std::string> items = {"総件数", "[１着件数]", "[２着件数]", "[３着件数]", "着外件数",
                                          "勝率",   "連対率",     "複勝率",     "単回収率",   "複回収率"};
  db::Statement rows = db().prepare("SELECT * FROM Sアドイン項目管理 ORDER BY rowid");
  for (const std::string& item : items) {
    ASSERT_TRUE(rows.step());
    EXPECT_EQ(rows.columnText(0), "KVAnalyze");
    EXPECT_EQ(rows.columnText(1), "B");
    EXPECT_EQ(rows.columnText(2), state.catalog.strDBName);
    EXPECT_EQ(rows.columnText(3), "本日の集計A");
    EXPECT_EQ(rows.columnText(4), item);
    EXPECT_EQ(rows.columnText(5), " ");
  }
  // A further row would mean that a column outside the ten was registered.
  EXPECT_FALSE(rows.step());
}

TEST_F(SyukeiFavoriteTest, CreatingAgainReplacesStatisticsAndKeysAndKeepsTodaysRows) {
  setResult(kRows);
  ASSERT_EQ(create("集計A").outcome, SyukeiAddOutcome::Created);
  // This row is a marker: it survives only if the second create leaves an existing table for today
  // alone.
  db().Execute("INSERT INTO 本日の集計A (レースキー) VALUES ('05241201')");
  // One row instead of four and another range text make old and new contents distinguishable, so
  // the counts of 1 below show replacement and not appending.
  setResult({kRows[0]});
  window.txtRange[0] = "3,1000,2000";
  ASSERT_EQ(create("集計A").outcome, SyukeiAddOutcome::Created);
  EXPECT_EQ(count("SELECT COUNT(*) FROM 集計A"), 1);
  EXPECT_EQ(count("SELECT COUNT(*) FROM 集計お気に入り"), 1);
  EXPECT_EQ(db::toText(value("SELECT 集計RANGE1 FROM 集計お気に入り")), "3,1000,2000");
  EXPECT_EQ(count("SELECT COUNT(*) FROM 本日の集計A"), 1);
  // Still ten and not twenty: registering the same table again must not double its rows.
  EXPECT_EQ(count("SELECT COUNT(*) FROM Sアドイン項目管理"), 10);
}

// The message is the complete text, since it is compared for equality and not searched for a part.
struct RefusedName {
  std::string name;
  std::string message;
};

TEST_F(SyukeiFavoriteTest, ANameThatWouldChangeTheSqlIsRefused) {
  // Serves two cases: its name is refused as already taken, and it is the table that the DROP
  // TABLE text aims at, so its survival is checked at the end.
  db().Execute("CREATE TABLE お気に入り (名称 CHAR(50))");
  const std::string form =
      "は集計お気に入り名称に使えません。名称はテーブル名になるため、文字・数字・「_」だけで付け、"
      "数字で始めないで下さい（空白・記号・「'」は使えません）。";
  // The cases reach different rules: characters, leading digit, SQL word, existing table, the
  // favorites' own table and length. 集計お気に入り does not exist yet at this point, so looking up
  // existing tables would not refuse it. The 51 letters are valid in form and exceed the limit of
  // 50 by one.
  const std::vector<RefusedName> cases = {
      {"集計 A", "「集計 A」" + form},
      {"x'); DROP TABLE お気に入り; --", "「x'); DROP TABLE お気に入り; --」" + form},
      {"1集計", "「1集計」" + form},
      {"集計-A", "「集計-A」" + form},
      {"select", "「select」はSQLの予約語のため、集計お気に入り名称に使えません。"},
      {"お気に入り", "「お気に入り」は既にストアのテーブル名として使われているため、集計お気に入り名称に使えません。"},
      {"D番組データ",
       "「D番組データ」は既にストアのテーブル名として使われているため、集計お気に入り名称に使えません。"},
      {"集計お気に入り", "「集計お気に入り」はストアのテーブル名のため、集計お気に入り名称に使えません。"},
      {std::string(51, 'a'),
       "「" + std::string(51, 'a') + "」は集計お気に入り名称に使えません。名称は50文字以内で付けて下さい。"},
  };
  setResult(kRows);
  for (const RefusedName& c : cases) {
    // Without this the list would grow from case to case, and the comparison with exactly one
    // message would fail from the second case on.
    ui.messages.clear();
    EXPECT_EQ(create(c.name).outcome, SyukeiAddOutcome::NameRefused) << c.name;
    ASSERT_EQ(ui.messageTexts(), std::vector<std::string>{c.message}) << c.name;
  }
  EXPECT_TRUE(ui.progressLabels.empty());
  EXPECT_TRUE(db().tableExists("お気に入り"));
  EXPECT_TRUE(db().tableExists("D番組データ"));
  EXPECT_FALSE(db().tableExists("集計お気に入り"));
  // Full-width letters, digits after the first character and "_" are fine.
  EXPECT_EQ(create("集計_Ａ1").outcome, SyukeiAddOutcome::Created);
}

class SyukeiTodayTest : public SyukeiFavoriteTest {
 protected:
  // Today's card: 1400 m / 55 kg falls into two stored rows (the first wins),
  // 1000 m / 57 kg into none, 1800 m / 55 kg into "1600～".
  void addTodaysCard() {
    MarkRunner a, b, c;
    // The apostrophe has to pass from the runner table into today's table unchanged, which an
    // unescaped SQL literal would break.
    a.number = "01", a.name = "O'Brien";
    b.number = "02", b.odds = 9.9;
    c.number = "03";
    addRace(true, "05241201", 1400, {a});
    addRace(true, "05241202", 1000, {b});
    addRace(true, "05241203", 1800, {c});
    // 1000 m does fall into the stored range ～1200, but that row is for 56 kg. With 57 this runner
    // misses by weight alone, which shows that all keys must match.
    db().Execute("UPDATE T競走馬データ SET 斤量 = 57 WHERE 馬番 = '02'");
  }
  std::string todayRow(const std::string& number) {
    // A Null in any joined column would make the whole text Null, so the zeros expected for an
    // unmatched runner must really be stored.
    return db::toText(
        value("SELECT レースキー || '|' || 馬名 || '|' || 総件数 || '|' || [１着件数] || '|' || 着外件数 || '|' || "
              "勝率 || '|' || 複回収率 FROM 本日の集計A WHERE 馬番 = '" +
              number + "'"));
  }
};

TEST_F(SyukeiTodayTest, EveryRunnerGetsItsGroupFirstMatchOrTenZeros) {
  setResult(kRows);
  // The 基準オッズ column stays in the grid; only the key slot goes. The runners' odds therefore play
  // no part in the match.
  window.txtKomoku[2].clear(), window.txtRange[2].clear();  // keys 距離 and 斤量 only
  window.vaSpread2.setColumnCount(14);
  ASSERT_EQ(create("集計A").outcome, SyukeiAddOutcome::Created);
  addTodaysCard();
  // A row from an earlier day: the build has to empty the table first, or the count below would be
  // 4.
  db().Execute("INSERT INTO 本日の集計A (レースキー) VALUES ('old')");
  // Drops the labels that create left, so the later comparison sees only those of the build.
  ui.progressLabels.clear();
  const SyukeiTodayResult r = subSyukeiFavorite2(state, "集計A", ui);
  EXPECT_TRUE(r.built);
  EXPECT_EQ(r.runners, 3);
  EXPECT_EQ(r.matched, 2);
  EXPECT_EQ(r.unmatched, 1);
  EXPECT_EQ(r.failed, 0);
  EXPECT_EQ(count("SELECT COUNT(*) FROM 本日の集計A"), 3);
  // 1400 m and 55 kg fit the rows with 10 and 7 runs; the first stored one is taken, hence 10 and
  // 90.1.
  EXPECT_EQ(todayRow("01"), "05241201|O'Brien|10|2|6|20|90.1");
  EXPECT_EQ(todayRow("02"), "05241202|テストホース|0|0|0|0|0");
  // 1800 m reads as 1600～, the row with 4 runs and 1 win, which leaves 4 - 1 = 3 outside the
  // places.
  EXPECT_EQ(todayRow("03"), "05241203|テストホース|4|1|3|25|60");
  EXPECT_EQ(ui.progressLabels, std::vector<std::string>{"本日の集計A作成中です"});
  EXPECT_FALSE(ui.progressVisible);
  EXPECT_TRUE(errorLogger().entries().empty());
}

TEST_F(SyukeiTodayTest, EmptyKeySlotsAreSkippedWithTheirRanges) {
  setResult(kRows);
  // Slots 1 and 3 filled, slot 2 empty with a range text of its own: the keys
  // are 距離 with "3,1200,1600" and 斤量 with "0" (were slot 2's "2,100" taken
  // for 斤量, 55 would read "0～100" and nothing would match).
  window.txtKomoku[1] = "", window.txtRange[1] = "2,100";
  // 斤量 moves to the third slot, so keys and ranges must be read as pairs by slot number and not
  // counted off separately.
  window.txtKomoku[2] = "斤量", window.txtRange[2] = "0";
  ASSERT_EQ(create("集計A").outcome, SyukeiAddOutcome::Created);
  addTodaysCard();
  const SyukeiTodayResult r = subSyukeiFavorite2(state, "集計A", ui);
  EXPECT_EQ(r.matched, 2);
  EXPECT_EQ(r.unmatched, 1);
  EXPECT_EQ(todayRow("01"), "05241201|O'Brien|10|2|6|20|90.1");
  EXPECT_EQ(todayRow("03"), "05241203|テストホース|4|1|3|25|60");
  EXPECT_TRUE(errorLogger().entries().empty());
}

TEST_F(SyukeiTodayTest, WithoutAFavoriteNothingHappens) {
  // Building all favorites when there are none is an ordinary case that returns 0 silently. Asking
  // for one by name, as below, brings a message instead.
  EXPECT_EQ(subSyukeiFavorite(state, ui), 0);
  EXPECT_TRUE(ui.messages.empty());
  EXPECT_TRUE(errorLogger().entries().empty());
  const SyukeiTodayResult r = subSyukeiFavorite2(state, "無い", ui);
  EXPECT_FALSE(r.built);
  EXPECT_EQ(ui.messageTexts(), std::vector<std::string>{"集計お気に入りが登録されていません"});
}

TEST_F(SyukeiTodayTest, TheTodayCommandBuildsEveryFavorite) {
  setResult(kRows);
  // Only the key is cleared and its range "0" stays behind; a range without a key must be ignored.
  window.txtKomoku[2].clear();
  ASSERT_EQ(create("集計A").outcome, SyukeiAddOutcome::Created);
  ASSERT_EQ(create("集計B").outcome, SyukeiAddOutcome::Created);
  addTodaysCard();
  EXPECT_EQ(subSyukeiFavorite(state, ui), 2);
  EXPECT_EQ(count("SELECT COUNT(*) FROM 本日の集計A"), 3);
  EXPECT_EQ(count("SELECT COUNT(*) FROM 本日の集計B"), 3);
}

TEST_F(SyukeiFavoriteTest, OpenListIsEmptyBeforeTheFirstFavorite) {
  SyukeiOpenModel dialog;
  // The key table does not exist yet, and loading must treat that as an empty list and not as an
  // error.
  dialog.Form_Load(state);
  EXPECT_TRUE(dialog.List1.empty());
  EXPECT_EQ(dialog.ListIndex, -1);
  // With ListIndex at -1 there is nothing to take, so the click has to leave the name empty
  // instead of reading List1 at that index.
  dialog.Command1_Click();
  EXPECT_EQ(dialog.strFavoName, "");
  EXPECT_TRUE(errorLogger().entries().empty());
  int windows = 0;
  // One spare window, so that an unwanted request for one fails the check on windows instead of
  // indexing an empty vector.
  std::vector<AnalysisWindowModel> opened(1);
  EXPECT_EQ(subSyukeiFavoOpen(
                state, [&](SyukeiOpenModel& d) { d.Form_Load(state), d.Command1_Click(); },
                [&]() -> AnalysisWindowModel& { return opened[static_cast<std::size_t>(windows++)]; }),
            0);
  EXPECT_EQ(windows, 0);
}

TEST_F(SyukeiFavoriteTest, OpeningBringsBackKeysRangesAndTheStoredResult) {
  setResult(kRows);
  ASSERT_EQ(create("集計A").outcome, SyukeiAddOutcome::Created);
  // The second favorite has one row, so the four rows expected after opening index 0 can only come
  // from 集計A.
  setResult({kRows[1]});
  ASSERT_EQ(create("集計B").outcome, SyukeiAddOutcome::Created);

  SyukeiOpenModel dialog;
  dialog.Form_Load(state);
  EXPECT_EQ(dialog.List1, (std::vector<std::string>{"集計A", "集計B"}));
  EXPECT_EQ(dialog.ListIndex, 0);
  dialog.Command2_Click();
  EXPECT_EQ(dialog.strFavoName, "");

  // Sized before use because the callback hands out references to the elements; growing the vector
  // later could leave them dangling.
  std::vector<AnalysisWindowModel> opened(2);
  int windows = 0;
  const int count = subSyukeiFavoOpen(
      state,
      [&](SyukeiOpenModel& d) {
        d.Form_Load(state);
        d.ListIndex = 0;
        d.Command1_Click();
      },
      [&]() -> AnalysisWindowModel& { return opened[static_cast<std::size_t>(windows++)]; });
  ASSERT_EQ(count, 1);
  const AnalysisWindowModel& w = opened[0];
  EXPECT_EQ(w.Caption, "集計A");
  EXPECT_EQ(w.txtKomoku[0], "距離");
  EXPECT_EQ(w.txtRange[0], "3,1200,1600");
  EXPECT_EQ(w.txtKomoku[2], "基準オッズ");
  EXPECT_EQ(w.txtKomoku[3], "");
  EXPECT_EQ(w.SSTab1, 1);
  // A favorite stores keys and results but no conditions, so the condition grid must come back
  // empty.
  EXPECT_EQ(w.vaSpread3.rowCount(), 0);
  const Grid& g = w.vaSpread2;
  ASSERT_EQ(g.columnCount(), 14);
  ASSERT_EQ(g.rowCount(), 4);
  EXPECT_EQ(g.title(1), "距離");
  EXPECT_EQ(g.title(5), "１着件数");
  EXPECT_EQ(g.text(1, 4), "～1200");
  // The stored favorite has to yield the cell kinds again, integer for 斤量 and decimal for 勝率, or
  // the texts would be formatted differently from the original result.
  EXPECT_EQ(g.cellKind(2, 1), CellKind::Integer);
  EXPECT_EQ(g.cellKind(9, 1), CellKind::Decimal);
  EXPECT_EQ(g.text(9, 4), "33.3");
  EXPECT_EQ(g.text(4, 1), "10");
}

}  // namespace
}  // namespace kv::analyzer::syukei
