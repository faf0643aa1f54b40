// The list tab: the runner list the scan fills (and its 2000-row limit),
// the layout query and its per-run completion, the layout list built from
// the runner list, and the layout chooser's rule.

#include <gtest/gtest.h>

#include "analyzer/core/engine/analysis.h"
#include "analyzer/core/list/list_row_query.h"
#include "analyzer/core/list/list_view.h"
#include "analyzer/core/query/query_parts.h"
#include "common/process/race_viewer.h"
#include "common/text/private_profile.h"
#include "tests/analyzer/race_fixture.h"

namespace kv::analyzer::enginetest {
namespace {

// The FROM body expected when a layout needs no extra join. The SQL is compared character for
// character, so the trailing blank belongs to the expected text.
constexpr const char* kCore =
    "((D番組データ INNER JOIN D競走馬データ ON D番組データ.レースキー = D競走馬データ.レースキー) "
    "INNER JOIN D払戻情報データ ON D番組データ.レースキー = D払戻情報データ.レースキー) "
    "INNER JOIN D成績データ ON D競走馬データ.競走成績キー = D成績データ.競走成績キー ";

// Fills two parallel vectors that are read from index 1. Entry 0 is an empty placeholder, so
// count, starting at zero, stays equal to the index of the last pair.
void addPair(std::vector<std::string>& from, std::vector<std::string>& to, std::int16_t& count, const std::string& a,
             const std::string& b) {
  if (from.empty()) from.emplace_back(), to.emplace_back();
  from.push_back(a);
  to.push_back(b);
  ++count;
}

// Registers one optional join in the same 1-based form: the table, the join clause, and the
// condition that narrows it to one run. That condition may hold @RKEY, @KKEY and @UNO; an empty
// one adds no condition.
void addJoin(Catalog& c, const std::string& table, const std::string& link, const std::string& key) {
  if (c.strJoinTable.empty()) c.strJoinTable.emplace_back(), c.strJoinLink.emplace_back(), c.strJoinKey.emplace_back();
  c.strJoinTable.push_back(table);
  c.strJoinLink.push_back(link);
  c.strJoinKey.push_back(key);
  ++c.intJoinCount;
}

class ListViewTest : public ::testing::Test {
 protected:
  RaceFixture f;

  // Gives five counted runs: rows 1 to 3 of the runner list are the first race, rows 4 and 5 the
  // second. The tests address rows by these positions.
  void addRaces() {
    Runner firstStart{"03", "シータ", 3, 8.0};
    // Without a rotation the layout list shows 初出走 instead of a number. The half kilo in the
    // weight makes the decimal visible there.
    firstStart.rotation = std::nullopt;
    firstStart.weight = 54.5;
    // The first payout list holds the win, the second the places: horse 01 gets 200 and 110, horse
    // 02 only 150.
    f.addRace("05240101", "20240101", 1600, {{"01", "アルファ", 1, 2.0}, {"02", "ベータ", 2, 4.0}, firstStart},
              {{{"01", 200}}, {{"01", 110}, {"02", 150}, {"03", 300}}});
    f.addRace("06240111", "20240102", 2000, {{"01", "ゼータ", std::nullopt, 3.0}, {"02", "イータ", 1, 6.0}},
              {{{"02", 600}}, {{"02", 210}}});
  }

  // A failed ASSERT leaves only this helper, not the test that called it, so the caller's own
  // checks still run.
  void analyse() {
    ASSERT_TRUE(subKekkaHyouji(f.state, f.window, f.ui, RaceFixture::statement(), false));
  }

  // The size is put into the SQL without quotes, so "12" stores a number and "Null" stores a real
  // Null. Layout and item names are quoted but not escaped and must hold no apostrophe.
  void addLayoutRow(const std::string& layout, const std::string& item, int order, const std::string& size) {
    f.db().Execute("INSERT INTO 一覧表示設定 VALUES ('" + layout + "','" + item + "'," + std::to_string(order) + "," +
                   size + ")");
  }
};

TEST_F(ListViewTest, RunnerListHoldsOneRowPerCountedRun) {
  addRaces();
  analyse();
  const Grid& list = f.window.vaSpread4;
  const std::vector<std::string> titles = {"開催日", "開催場所", "Ｒ", "馬番", "馬名", "着順", "単配当", "複配当",
                                           "レースキー", "競走成績キー"};
  ASSERT_EQ(list.columnCount(), 10);
  // Grid columns count from 1 and the vector from 0, hence the c - 1.
  for (long c = 1; c <= 10; ++c) EXPECT_EQ(list.title(c), titles[static_cast<std::size_t>(c - 1)]);
  EXPECT_EQ(list.columnWidth(5), 14);
  for (long c = 6; c <= 8; ++c) EXPECT_EQ(list.cellKind(c, 1), CellKind::Integer);
  ASSERT_EQ(list.rowCount(), 5);
  const std::vector<std::string> first = {"20240101", "東京", "1R",  "01",       "アルファ",
                                          "1",        "200",  "110", "05240101", "0524010101"};
  for (long c = 1; c <= 10; ++c) EXPECT_EQ(list.text(c, 1), first[static_cast<std::size_t>(c - 1)]) << c;
  EXPECT_EQ(list.text(8, 2), "150");  // second: place payout only
  EXPECT_EQ(list.text(7, 2), "0");
  // Row 4 is the first run of the second race. Its key 06240111 gives the course from the leading
  // 06 and the race number from the trailing 11; 05240101 gave 東京 and 1R in the same way.
  EXPECT_EQ(list.text(2, 4), "中山");
  EXPECT_EQ(list.text(3, 4), "11R");
  EXPECT_EQ(list.text(6, 4), "");  // no finish
}

// 120 races of 18 runners make 2160 runs, 160 more than the limit lets into the list.
TEST_F(ListViewTest, LimitBoxKeepsTwoThousandRowsButCountsEveryRun) {
  // One transaction around the inserts spares a commit for each of them.
  f.db().BeginTrans();
  for (int race = 0; race < 120; ++race) {
    std::vector<Runner> runners;
    for (int h = 1; h <= 18; ++h) runners.push_back({(h < 10 ? "0" : "") + std::to_string(h), "馬", h});
    char key[16];
    // Twelve races share each four-digit group, which keeps the keys unique and eight characters
    // long: race 0 gives 05000001, race 119 gives 05000912.
    std::snprintf(key, sizeof key, "05%04d%02d", race / 12, race % 12 + 1);
    f.addRace(key, "20240101", 1600, runners, {{{"01", 200}}, {}});
  }
  f.db().CommitTrans();
  f.window.chkSeigen = true;
  analyse();
  EXPECT_EQ(f.window.vaSpread4.rowCount(), 2000);
  // The statistics grid still counts the runs that the limit kept out of the list.
  EXPECT_EQ(f.window.vaSpread2.text(1, 1), "2160");
  f.window.chkSeigen = false;
  // The second analysis replaces the rows of the first; appending would give 4160.
  analyse();
  EXPECT_EQ(f.window.vaSpread4.rowCount(), 2160);
}

TEST_F(ListViewTest, LayoutQueryHasOneColumnPerRowThenTheRaceKey) {
  Catalog& c = f.state.catalog;
  // Maps the race table to its previous-run alias. The comparison item 前走比較距離 needs it to become
  // the current distance minus that of 前走番組_1.
  addPair(c.strZenKon, c.strZenZen, c.intZenCount, "D番組データ", "前走番組_1");
  addJoin(c, "前走番組_1", "LEFT JOIN D番組データ AS 前走番組_1 ON D競走馬データ.前走レースキー1 = 前走番組_1.レースキー",
          "");
  addLayoutRow("基本", "馬名", 0, "12");
  // A Null size comes back as width 0 in the result.
  addLayoutRow("基本", "２走前距離", 1, "Null");
  addLayoutRow("基本", "前走比較距離", 2, "8");
  const LayoutQuery q = funIchiranSql(f.state, f.window, "基本");
  // Only the text is checked and the query is not run: ２走前距離 reads 前走番組_2, for which no join was
  // registered. A registered join wraps everything before it in parentheses.
  EXPECT_EQ(q.sql,
            "SELECT D競走馬データ.馬名 AS 馬名,前走番組_2.距離 AS ２走前距離,"
            "D番組データ.距離 - 前走番組_1.距離 AS 前走比較距離,D番組データ.レースキー AS レースキー  FROM (" +
                std::string(kCore) +
                ") LEFT JOIN D番組データ AS 前走番組_1 ON D競走馬データ.前走レースキー1 = 前走番組_1.レースキー");
  // Widths are 1-based like the columns, with a placeholder at 0. The race key appended at the end
  // has no width entry.
  EXPECT_EQ(q.widths, (std::vector<double>{0, 12, 0, 8}));
}

TEST_F(ListViewTest, LayoutWithoutRowsGivesTheRaceKeyAlone) {
  // The apostrophe in the layout name would break the lookup if it went into the SQL unescaped;
  // the empty error log below shows that the lookup ran.
  const LayoutQuery q = funIchiranSql(f.state, f.window, "ない'設定");
  EXPECT_EQ(q.sql, "SELECT D番組データ.レースキー AS レースキー  FROM " + std::string(kCore));
  EXPECT_EQ(q.widths, std::vector<double>{0});
  EXPECT_TRUE(errorLogger().entries().empty());
}

TEST_F(ListViewTest, UnknownLayoutItemIsReportedAndLeftOut) {
  addLayoutRow("基本", "謎の項目", 0, "5");
  addLayoutRow("基本", "馬名", 1, "9");
  const LayoutQuery q = funIchiranSql(f.state, f.window, "基本");
  // Two blanks stand before FROM and the search matches from the second, so the expected text ends
  // with one blank.
  EXPECT_EQ(q.sql.substr(0, q.sql.find(" FROM ")),
            "SELECT D競走馬データ.馬名 AS 馬名,D番組データ.レースキー AS レースキー ");
  // The width 5 of the unknown item is dropped together with its column. Keeping it would shift
  // every later width by one column.
  EXPECT_EQ(q.widths, (std::vector<double>{0, 9}));
  EXPECT_EQ(q.unknownItems, std::vector<std::string>{"謎の項目"});
  ASSERT_EQ(errorLogger().entries().size(), 1u);
  EXPECT_EQ(errorLogger().entries()[0].procedure, "funIchiranSql");
  EXPECT_EQ(errorLogger().entries()[0].error.description, "一覧表示設定「基本」の項目「謎の項目」は項目ファイルにありません。");
}

TEST_F(ListViewTest, RowCompletionNarrowsToOneRunAndFillsJoinKeys) {
  // A local catalog is enough, because the completion depends only on its arguments.
  Catalog c;
  addJoin(c, "偏差値データ", "LEFT JOIN 偏差値データ ON x", "偏差値データ.レースキー = '@RKEY' AND 偏差値データ.馬番 = '@UNO' AND 偏差値データ.競走成績キー = '@KKEY'");
  // The query never names this table, and its condition must be missing from the expected text:
  // the database would reject a condition on a table that is not joined.
  addJoin(c, "D直前情報データ", "LEFT JOIN D直前情報データ ON y", "D直前情報データ.競走成績キー = '@KKEY'");
  const std::string query = "SELECT 偏差値データ.平均偏差値 AS 平均偏差値,D番組データ.レースキー AS レースキー  FROM x";
  // The race key is required of the race, runner and payout tables alike, the horse number of the
  // runner and the result key of the result table; the conditions of the joins in use follow.
  EXPECT_EQ(funIchiranRowSql(c, query, "05240101", "0524010101", "01"),
            query +
                " WHERE D番組データ.レースキー = '05240101' AND D競走馬データ.レースキー = '05240101'"
                " AND D競走馬データ.馬番 = '01' AND D成績データ.競走成績キー = '0524010101'"
                " AND D払戻情報データ.レースキー = '05240101'"
                " AND 偏差値データ.レースキー = '05240101' AND 偏差値データ.馬番 = '01'"
                " AND 偏差値データ.競走成績キー = '0524010101'");
  // A value is data: its apostrophes are doubled.
  EXPECT_NE(funIchiranRowSql(c, query, "O'K", "k", "u").find("= 'O''K'"), std::string::npos);
}

class LayoutListTest : public ListViewTest {
 protected:
  // The layout list takes its runs from the runner list, so the analysis has to fill that list
  // before a test shows a layout.
  void SetUp() override {
    addRaces();
    analyse();
    addLayoutRow("基本", "開催場所", 0, "6");
    addLayoutRow("基本", "馬番", 1, "0");
    addLayoutRow("基本", "着順", 2, "Null");
    addLayoutRow("基本", "ローテーション", 3, "7");
    addLayoutRow("基本", "斤量", 4, "5");
  }
  const Grid& list() { return f.window.vaSpread1; }
};

TEST_F(LayoutListTest, BuildsOneRowPerRunWithCellKindsByFieldType) {
  showListLayout(f.state, f.window, f.ui, "基本");
  const Grid& g = list();
  EXPECT_EQ(f.window.lblIchiran, "基本");
  EXPECT_TRUE(g.isVisible());
  EXPECT_FALSE(f.window.vaSpread4.isVisible());
  EXPECT_FALSE(f.ui.progressVisible);
  ASSERT_EQ(g.rowCount(), 5);
  // Five layout items plus the race key, which is appended as the last column.
  ASSERT_EQ(g.columnCount(), 6);
  const std::vector<std::string> titles = {"開催場所", "馬番", "着順", "ローテーション", "斤量", "レースキー"};
  for (long c = 1; c <= 6; ++c) EXPECT_EQ(g.title(c), titles[static_cast<std::size_t>(c - 1)]);
  EXPECT_EQ(g.columnWidth(1), 6);
  EXPECT_EQ(g.columnWidth(4), 7);
  EXPECT_EQ(g.columnWidth(6), 0);  // the race key is hidden
  EXPECT_NE(g.columnWidth(2), 0);  // a stored 0 keeps the default width
  // Row 3 is the first starter (シータ).
  EXPECT_EQ(g.text(1, 3), "東京");
  EXPECT_EQ(g.cellKind(1, 3), CellKind::Edit);  // text fields keep their kind
  EXPECT_EQ(g.text(2, 3), "03");
  EXPECT_EQ(g.cellKind(3, 3), CellKind::Integer);
  EXPECT_EQ(g.text(3, 3), "3");
  // The kind is set per cell, not per column: a missing rotation becomes static text, while row 1
  // of the same column is an integer.
  EXPECT_EQ(g.text(4, 3), "初出走");
  EXPECT_EQ(g.cellKind(4, 3), CellKind::StaticText);
  EXPECT_EQ(g.text(4, 1), "28");
  EXPECT_EQ(g.cellKind(4, 1), CellKind::Integer);
  EXPECT_EQ(g.cellKind(5, 3), CellKind::Decimal);
  EXPECT_EQ(g.text(5, 3), "54.5");
  // Weights show one decimal even when whole. This runner sets no weight, so 55 is the fixture's
  // default.
  EXPECT_EQ(g.text(5, 1), "55.0");
  EXPECT_EQ(g.text(6, 4), "06240111");
  EXPECT_EQ(g.text(3, 4), "");  // a Null shows empty
  EXPECT_EQ(f.ui.progressLabels.back(), "表示中です");
}

TEST_F(LayoutListTest, UsesOnePreparedStatementForEveryRun) {
  const LayoutQuery q = funIchiranSql(f.state, f.window, "基本");
  ListRowQuery rows(f.state, q.sql);
  EXPECT_TRUE(rows.isPrepared());
  // The arguments are race key, result key and horse number, in that order.
  db::Recordset* record = rows.open("06240111", "0624011102", "02");
  ASSERT_NE(record, nullptr);
  ASSERT_FALSE(record->eof());
  // Record fields count from 0, so field 1 is the second layout item, 馬番.
  EXPECT_EQ(db::toText(record->field(1)), "02");
  // The conditions must all hold, so a horse number that contradicts the result key finds nothing.
  // That gives a record at its end, not a null pointer.
  record = rows.open("06240111", "0624011102", "01");  // horse number and result key disagree
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->eof());
}

TEST_F(LayoutListTest, AValueOutsideQuotesRunsTheTextOfEachRun) {
  // A placeholder without quotes prevents the single prepared statement, so the values are written
  // into the text for each run. Horse 03 finished third, so the condition holds for row 3 and its
  // finish still appears.
  addJoin(f.state.catalog, "D成績データ", "", "D成績データ.着順 >= @UNO");
  const LayoutQuery q = funIchiranSql(f.state, f.window, "基本");
  ListRowQuery rows(f.state, q.sql);
  EXPECT_FALSE(rows.isPrepared());
  showListLayout(f.state, f.window, f.ui, "基本");
  EXPECT_EQ(list().text(3, 3), "3");
}

TEST_F(LayoutListTest, TheSameLayoutAgainIsNotRebuiltUntilTheNextAnalysis) {
  showListLayout(f.state, f.window, f.ui, "基本");
  // A hand-written cell reveals a rebuild, which would overwrite it with the course name.
  f.window.vaSpread1.setText(1, 1, "印");
  // The default layout is the runner list itself, so this only switches which grid is visible.
  showListLayout(f.state, f.window, f.ui, kDefaultLayout);
  EXPECT_TRUE(f.window.vaSpread4.isVisible());
  EXPECT_FALSE(f.window.vaSpread1.isVisible());
  showListLayout(f.state, f.window, f.ui, "基本");
  EXPECT_EQ(list().text(1, 1), "印");  // shown as built
  f.window.txtKomoku[0] = "開催場所";  // an analysis needs a condition, a favorite or a key
  ASSERT_TRUE(subBunseki(f.state, f.window, f.ui));
  // The analysis empties the layout list, since its rows belong to the earlier runs.
  EXPECT_EQ(list().rowCount(), 0);
  showListLayout(f.state, f.window, f.ui, "基本");
  EXPECT_EQ(list().text(1, 1), "東京");
}

TEST_F(LayoutListTest, UnknownItemsAreShownToTheUserOnceAndTheRestOfTheListStays) {
  addLayoutRow("基本", "謎の項目", 5, "5");
  addLayoutRow("基本", "幻の項目", 6, "5");
  showListLayout(f.state, f.window, f.ui, "基本");
  // The five known items and the race key remain; the two unknown ones take no column.
  EXPECT_EQ(list().columnCount(), 6);
  EXPECT_EQ(list().text(1, 3), "東京");
  // Both items share one message box, in layout order.
  EXPECT_EQ(f.ui.messageTexts(),
            std::vector<std::string>{"一覧表示設定「基本」の次の項目は項目ファイルにないため、表示しません。\n謎の項目、幻の項目"});

  // Built again after another analysis: the list is the same, the box is not shown again.
  f.window.txtKomoku[0] = "開催場所";
  ASSERT_TRUE(subBunseki(f.state, f.window, f.ui));
  showListLayout(f.state, f.window, f.ui, "基本");
  EXPECT_EQ(list().text(1, 3), "東京");
  EXPECT_EQ(f.ui.messages.size(), 1u);
  EXPECT_EQ(errorLogger().entries().back().procedure, "funIchiranSql");  // still logged each time
}

TEST_F(LayoutListTest, AnotherLayoutRebuildsTheList) {
  addLayoutRow("別", "馬名", 0, "10");
  showListLayout(f.state, f.window, f.ui, "基本");
  showListLayout(f.state, f.window, f.ui, "別");
  // One layout item plus the race key.
  EXPECT_EQ(list().columnCount(), 2);
  EXPECT_EQ(list().text(1, 2), "ベータ");
  EXPECT_EQ(list().columnWidth(1), 10);
}

TEST_F(LayoutListTest, CancelKeepsTheRowsBuiltAndTheListCountsAsBuilt) {
  f.ui.cancelAfterChecks = 2;
  showListLayout(f.state, f.window, f.ui, "基本");
  EXPECT_EQ(list().rowCount(), 2);
  // Cancelling is switched off again, so the unchanged row count below shows that the list counts
  // as built and was not cancelled a second time.
  f.ui.cancelAfterChecks = -1;
  showListLayout(f.state, f.window, f.ui, "基本");
  EXPECT_EQ(list().rowCount(), 2);  // not resumed
}

TEST_F(LayoutListTest, ARunWithoutRecordLeavesItsRowEmpty) {
  // Column 9 of the runner list holds the race key from which the layout row is looked up. No race
  // has this key, yet the row must stay so that later runs keep their positions.
  f.window.vaSpread4.setText(9, 2, "99999999");
  showListLayout(f.state, f.window, f.ui, "基本");
  EXPECT_EQ(list().rowCount(), 5);
  EXPECT_EQ(list().text(1, 2), "");
  EXPECT_EQ(list().text(1, 3), "東京");
}

TEST_F(LayoutListTest, NarrowingIsNotRememberedWideningIsForThatLayoutOnly) {
  addLayoutRow("別", "開催場所", 0, "4");
  rememberLayoutColumnWidth(f.state, "基本", "開催場所", 0);
  // レースキー is not an item of the layout. Its width must not create a settings row, which the count
  // at the end checks.
  rememberLayoutColumnWidth(f.state, "基本", "レースキー", 9);
  rememberLayoutColumnWidth(f.state, "基本", "開催場所", 11.5);
  // The order is by character code, so 別 comes before 基本. Its width stays 4 because a width is
  // stored per layout.
  auto rows = f.db().openSnapshot("SELECT 設定名, サイズ FROM 一覧表示設定 WHERE 項目名='開催場所' ORDER BY 設定名");
  ASSERT_FALSE(rows->eof());
  EXPECT_EQ(rows->text("設定名"), "別");
  EXPECT_EQ(rows->text("サイズ"), "4");
  rows->MoveNext();
  EXPECT_EQ(rows->text("設定名"), "基本");
  EXPECT_EQ(rows->text("サイズ"), "11.5");
  rows.reset();
  auto count = f.db().openSnapshot("SELECT COUNT(*) FROM 一覧表示設定 WHERE 項目名='レースキー'");
  EXPECT_EQ(db::toText(count->field(0)), "0");
}

TEST_F(ListViewTest, ChooserListsTheLayoutsAndSelectsTheCurrentChoice) {
  addLayoutRow("基本", "馬名", 0, "1");
  addLayoutRow("基本", "馬番", 1, "1");
  addLayoutRow("血統", "馬名", 0, "1");
  LayoutChooser chooser;
  chooser.choice = "血統";
  chooser.activate(f.state);
  // The default entry is always at index 0, and a layout with several items is listed once.
  EXPECT_EQ(chooser.List1, (std::vector<std::string>{"配当のみ（デフォルト）", "基本", "血統"}));
  EXPECT_EQ(chooser.ListIndex, 2);
  // A choice that is no longer among the layouts falls back to the default entry.
  chooser.choice = "消えた設定";
  chooser.activate(f.state);
  EXPECT_EQ(chooser.ListIndex, 0);
}

TEST_F(ListViewTest, ChooserTakesClicksAndEnterButNotTheSelectionAKeyMoves) {
  addLayoutRow("基本", "馬名", 0, "1");
  LayoutChooser chooser;
  chooser.choice = kDefaultLayout;
  chooser.activate(f.state);
  EXPECT_EQ(chooser.keyDown(40), std::nullopt);  // arrow down …
  EXPECT_EQ(chooser.click(1), std::nullopt);     // … moves the selection: no choice
  EXPECT_EQ(chooser.choice, kDefaultLayout);
  // Key 13 is Enter. It takes the entry that the arrow key had selected.
  EXPECT_EQ(chooser.keyDown(13), std::optional<std::string>("基本"));
  EXPECT_EQ(chooser.choice, "基本");
  chooser.activate(f.state);
  // With no arrow key before it, a click is a choice and returns the layout at once.
  EXPECT_EQ(chooser.click(0), std::optional<std::string>(kDefaultLayout));
}

}  // namespace
}  // namespace kv::analyzer::enginetest

namespace kv::analyzer::enginetest {
namespace {

TEST_F(ListViewTest, DoubleClickHandsTheRaceKeyToTheViewerButNotFromTheTitleRow) {
  addRaces();
  analyse();
  // Row 0 is the title row and holds no run.
  EXPECT_EQ(listedRaceKey(f.window.vaSpread4, 0, false), std::nullopt);
  const auto key = listedRaceKey(f.window.vaSpread4, 4, false);
  ASSERT_EQ(key, std::optional<std::string>("06240111"));
  // The key goes into KVView.ini in the fixture's own directory and is read back from there.
  ASSERT_TRUE(writeRaceViewerKey(f.dir.path(), *key));
  EXPECT_EQ(getPrivateProfileString("KVView", "RACE_KEY", "", f.dir.file("KVView.ini")), "06240111");
  f.db().Execute("INSERT INTO 一覧表示設定 VALUES ('基本','馬名',0,5)");
  showListLayout(f.state, f.window, f.ui, "基本");
  // The flag is true for the layout list, where the race key is the last column instead of column
  // 9. Row 5 is the second run of the second race.
  EXPECT_EQ(listedRaceKey(f.window.vaSpread1, 5, true), std::optional<std::string>("06240111"));
}

}  // namespace
}  // namespace kv::analyzer::enginetest
