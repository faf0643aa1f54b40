/*
 * Creates a store with the race tables and lets tests add races, build the matching select
 * statement and read grid cells by title. The constructor must have made the connection before
 * addRace can insert anything. addRace writes the race, its payouts, and for each runner an entry
 * and a result that share one result key. statement joins the four tables on these same keys, so
 * column names and key forms must stay in step between the table definitions, the inserts and the
 * select list.
 */
#include "tests/analyzer/race_fixture.h"

#include "analyzer/core/conditions/condition_columns.h"

namespace kv::analyzer::enginetest {
namespace {

// Executed from top to bottom, so a table has to stand before the index and the inserts that use
// it. The race inserts give no column names, which makes the column order here binding for
// addRace.
constexpr const char* kTables[] = {
    "CREATE TABLE D番組データ (レースキー CHAR(8), 年月日 CHAR(8), 場コード CHAR(2), レース番号 CHAR(2), 距離 LONG, "
    "CONSTRAINT PrimaryKey PRIMARY KEY (レースキー))",
    "CREATE TABLE D競走馬データ (レースキー CHAR(8), 馬番 CHAR(2), 競走成績キー CHAR(16), 馬名 CHAR(18), "
    "騎手コード CHAR(5), 騎手名 CHAR(12), ローテーション LONG, 斤量 SINGLE, "
    "CONSTRAINT PrimaryKey PRIMARY KEY (レースキー, 馬番))",
    "CREATE TABLE D払戻情報データ (レースキー CHAR(8), 単勝馬番１ CHAR(2), 単勝馬番２ CHAR(2), 単勝馬番３ CHAR(2), "
    "単勝払戻１ LONG, 単勝払戻２ LONG, 単勝払戻３ LONG, 複勝馬番１ CHAR(2), 複勝馬番２ CHAR(2), 複勝馬番３ CHAR(2), "
    "複勝馬番４ CHAR(2), 複勝馬番５ CHAR(2), 複勝払戻１ LONG, 複勝払戻２ LONG, 複勝払戻３ LONG, 複勝払戻４ LONG, "
    "複勝払戻５ LONG, CONSTRAINT PrimaryKey PRIMARY KEY (レースキー))",
    "CREATE TABLE D成績データ (競走成績キー CHAR(16), レースキー CHAR(8), 馬番 CHAR(2), 着順 SHORT, 異常区分 CHAR(1), "
    "騎手名 CHAR(12), 確定単勝オッズ DOUBLE, 確定複勝オッズ DOUBLE, CONSTRAINT PrimaryKey PRIMARY KEY (競走成績キー))",
    "CREATE INDEX D成績データ_レースキー ON D成績データ (レースキー)",
    "CREATE TABLE 騎手マスタ (騎手コード CHAR(5), 騎手名 CHAR(12))",
    "INSERT INTO 騎手マスタ VALUES ('01', '武豊')",
    "INSERT INTO 騎手マスタ VALUES ('02', '岡部')",
    "INSERT INTO 騎手マスタ VALUES ('0''', 'アポ')",
    "CREATE TABLE 分析結果表示設定 (項目名 CHAR(50),表示順 LONG,サイズ SINGLE ,PRIMARY KEY(項目名 ))",
    "CREATE TABLE 一覧表示設定 (設定名 CHAR(50) , 項目名 CHAR(50),表示順 LONG,サイズ SINGLE ,"
    "PRIMARY KEY( 設定名,項目名 ))",
};

// Adds the outer quotes only, so an apostrophe inside the text must already be doubled by the
// caller.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

std::string numberOrNull(const std::optional<double>& value) {
  // Tests whether a value is present, not its size: odds of 0 are written as a number and only a
  // missing value becomes Null.
  return value ? db::numberText(*value) : std::string("Null");
}

}  // namespace

RaceFixture::RaceFixture() {
  errorLogger().reset();
  state.catalog = fixtureCatalog();
  state.dbMain = db::Connection::create(dir.file("KVAnalyze.mdb"));
  state.dbMain->BeginTrans();
  for (const char* sql : kTables) state.dbMain->Execute(sql);
  state.dbMain->CommitTrans();
  // The condition list holds only its empty input row.
  window.vaSpread3.setColumnCount(cond::kColumnCount);
  window.vaSpread3.setRowCount(1);
}

void RaceFixture::addRace(const std::string& raceKey, const std::string& date, int distance,
                          const std::vector<Runner>& runners, const Payouts& payouts) {
  db::Connection& d = db();
  d.BeginTrans();
  // Course and race number are cut out of the key: 06200102 gives course 06 and race 02. A key
  // shorter than six characters makes substr throw.
  d.Execute("INSERT INTO D番組データ VALUES (" + quoted(raceKey) + "," + quoted(date) + "," +
            quoted(raceKey.substr(0, 2)) + "," + quoted(raceKey.substr(6, 2)) + "," + std::to_string(distance) + ")");
  std::string pay = "INSERT INTO D払戻情報データ VALUES (" + quoted(raceKey);
  // Numbers and amounts are separate column groups, hence two loops per bet. One winner 01 paying
  // 250 gives '01',Null,Null and then 250,Null,Null. Missing entries become Null and those beyond
  // the third are not written.
  for (std::size_t i = 0; i < 3; ++i) pay += "," + (i < payouts.win.size() ? quoted(payouts.win[i].first) : "Null");
  for (std::size_t i = 0; i < 3; ++i)
    pay += "," + (i < payouts.win.size() ? std::to_string(payouts.win[i].second) : "Null");
  for (std::size_t i = 0; i < 5; ++i)
    pay += "," + (i < payouts.place.size() ? quoted(payouts.place[i].first) : "Null");
  for (std::size_t i = 0; i < 5; ++i)
    pay += "," + (i < payouts.place.size() ? std::to_string(payouts.place[i].second) : "Null");
  d.Execute(pay + ")");
  for (const Runner& r : runners) {
    // Runner 01 of race 05200101 gets the key 0520010101. Both rows below must carry it, because
    // statement joins entries and results on it. A repeated runner number would violate the
    // primary keys.
    const std::string resultKey = raceKey + r.number;
    d.Execute("INSERT INTO D競走馬データ VALUES (" + quoted(raceKey) + "," + quoted(r.number) + "," + quoted(resultKey) +
              "," + quoted(r.name) + "," + quoted(r.jockey) + ",'騎手'," +
              (r.rotation ? std::to_string(*r.rotation) : "Null") + "," + db::numberText(r.weight) + ")");
    // The jockey name and the place odds of 1.5 are the same for every runner, so tests cannot
    // tell runners apart by them.
    d.Execute("INSERT INTO D成績データ VALUES (" + quoted(resultKey) + "," + quoted(raceKey) + "," + quoted(r.number) +
              "," + (r.finish ? std::to_string(*r.finish) : "Null") + "," + quoted(r.anomaly) + ",'騎手'," +
              numberOrNull(r.odds) + ",1.5)");
  }
  d.CommitTrans();
}

std::string RaceFixture::statement(const std::string& where, const std::string& extraColumns,
                                   const std::string& orderBy) {
  std::string select =
      "SELECT D番組データ.レースキー AS レースキー, D番組データ.年月日 AS 開催日, "
      "D競走馬データ.競走成績キー AS 競走成績キー,D競走馬データ.馬番 AS 馬番,D競走馬データ.馬名 AS 馬名,";
  for (const char* digit : {"１", "２", "３"})
    select += std::string("D払戻情報データ.単勝馬番") + digit + " AS 単勝馬番" + digit + ",D払戻情報データ.単勝払戻" +
              digit + " AS 単勝払戻" + digit + ",";
  for (const char* digit : {"１", "２", "３", "４", "５"})
    select += std::string("D払戻情報データ.複勝馬番") + digit + " AS 複勝馬番" + digit + ",D払戻情報データ.複勝払戻" +
              digit + " AS 複勝払戻" + digit + ",";
  // extraColumns is attached straight after the last column, so a text that is not empty has to
  // begin with its own comma.
  select +=
      "D成績データ.着順 AS 着順,D成績データ.異常区分 AS 異常区分,D成績データ.騎手名 AS 成績騎手,"
      "D成績データ.確定単勝オッズ AS 確定単勝オッズ,D成績データ.確定複勝オッズ AS 確定複勝オッズ " +
      extraColumns;
  // These are inner joins, so a race without a payout row would vanish from the result. addRace
  // writes one even when no payouts are given.
  std::string sql = select +
                    " FROM ((D番組データ INNER JOIN D競走馬データ ON D番組データ.レースキー = D競走馬データ.レースキー) "
                    "INNER JOIN D払戻情報データ ON D番組データ.レースキー = D払戻情報データ.レースキー) "
                    "INNER JOIN D成績データ ON D競走馬データ.競走成績キー = D成績データ.競走成績キー ";
  if (!where.empty()) sql += " WHERE " + where;
  // orderBy is appended unchanged and needs its own leading space and ORDER BY, as the default
  // has. An empty text leaves the rows unordered.
  return sql + orderBy;
}

std::string RaceFixture::cell(const Grid& grid, const std::string& title, long row) {
  for (long c = 1; c <= grid.columnCount(); ++c)
    if (grid.title(c) == title) return grid.text(c, row);
  // A missing column returns a text naming the title, so a failed comparison shows which column
  // was absent. When titles repeat, the leftmost column is read.
  return "<no column " + title + ">";
}

}  // namespace kv::analyzer::enginetest
