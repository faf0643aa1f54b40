/*
 * Creates the tables that pair-bet analysis reads and fills them race by race. The constructor
 * prepares the database and the condition grid; addRace, addFavorite and setCondition then add
 * what a test needs, and errors and cellOf read the outcome. The payout table's column list is
 * generated by payoutColumns, and addRace fills it through appendSlots, so both must keep the same
 * order of bets and the same slot counts. The error log is shared by the whole process, which is
 * why the constructor empties it first.
 */
#include "tests/analyzer/pair_bet_fixture.h"

#include "analyzer/core/conditions/condition_columns.h"
#include "tests/analyzer/race_fixture.h"

namespace kv::analyzer::pairtest {
namespace {

// Returns a fragment that starts with a comma, to be appended after the last fixed column. For
// each bet the combinations come first and the payouts after them: 馬連 gives three CHAR(4) columns,
// then three LONG columns.
std::string payoutColumns() {
  struct Bet {
    const char* name;
    int slots;
    int width;
  };
  const Bet bets[] = {{"枠連", 3, 2}, {"馬連", 3, 4}, {"ワイド", 7, 4}, {"馬単", 6, 4}, {"３連複", 3, 6}};
  // The column names use full-width digits. Seven are enough because ワイド has the most slots.
  const char* digits[] = {"１", "２", "３", "４", "５", "６", "７"};
  std::string columns;
  for (const Bet& bet : bets) {
    for (int i = 0; i < bet.slots; ++i)
      columns += std::string(", ") + bet.name + "組合せ" + digits[i] + " CHAR(" + std::to_string(bet.width) + ")";
    for (int i = 0; i < bet.slots; ++i) columns += std::string(", ") + bet.name + "払戻" + digits[i] + " LONG";
  }
  return columns;
}

// Adds the quotes and nothing else, so the text must not contain an apostrophe of its own.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Writes count combinations, then count payouts, with Null for slots that have no entry; entries
// beyond count are dropped. With one entry 0102 / 1000 and a count of 3 it appends
// ,'0102',Null,Null,1000,Null,Null.
void appendSlots(std::string& values, const std::vector<std::pair<std::string, int>>& slots, int count) {
  for (int i = 0; i < count; ++i)
    values += "," + (i < static_cast<int>(slots.size()) ? quoted(slots[static_cast<std::size_t>(i)].first) : "Null");
  for (int i = 0; i < count; ++i)
    values += "," + (i < static_cast<int>(slots.size()) ? std::to_string(slots[static_cast<std::size_t>(i)].second)
                                                        : "Null");
}

}  // namespace

PairBetFixture::PairBetFixture() {
  errorLogger().reset();
  state.catalog = enginetest::fixtureCatalog();
  state.dbMain = db::Connection::create(dir.file("KVAnalyze.mdb"));
  const std::string statements[] = {
      "CREATE TABLE D番組データ (レースキー CHAR(8), 年月日 CHAR(8), 場コード CHAR(2), レース番号 CHAR(2), 距離 LONG, "
      "PRIMARY KEY (レースキー))",
      "CREATE TABLE D競走馬データ (レースキー CHAR(8), 馬番 CHAR(2), 競走成績キー CHAR(16), 馬名 CHAR(18), "
      "騎手コード CHAR(5), 騎手名 CHAR(12), ローテーション LONG, 斤量 SINGLE, PRIMARY KEY (レースキー, 馬番))",
      "CREATE TABLE D払戻情報データ (レースキー CHAR(8), 単勝馬番１ CHAR(2), 単勝馬番２ CHAR(2), 単勝馬番３ CHAR(2), "
      "単勝払戻１ LONG, 単勝払戻２ LONG, 単勝払戻３ LONG, 複勝馬番１ CHAR(2), 複勝馬番２ CHAR(2), 複勝馬番３ CHAR(2), "
      "複勝馬番４ CHAR(2), 複勝馬番５ CHAR(2), 複勝払戻１ LONG, 複勝払戻２ LONG, 複勝払戻３ LONG, 複勝払戻４ LONG, "
      "複勝払戻５ LONG" + payoutColumns() + ", PRIMARY KEY (レースキー))",
      "CREATE TABLE D成績データ (競走成績キー CHAR(16), レースキー CHAR(8), 馬番 CHAR(2), 着順 SHORT, 異常区分 CHAR(1), "
      "騎手名 CHAR(12), 確定単勝オッズ DOUBLE, 確定複勝オッズ DOUBLE, PRIMARY KEY (競走成績キー))",
      "CREATE TABLE 分析結果表示設定 (項目名 CHAR(50),表示順 LONG,サイズ SINGLE ,PRIMARY KEY(項目名 ))",
      "CREATE TABLE 一覧表示設定 (設定名 CHAR(50) , 項目名 CHAR(50),表示順 LONG,サイズ SINGLE ,"
      "PRIMARY KEY( 設定名,項目名 ))",
      "CREATE TABLE お気に入り (名称 CHAR(50) NOT NULL, グループ名 CHAR(50), 条件 MEMO, ＷＨＥＲＥ文 MEMO, "
      "PRIMARY KEY (名称))",
  };
  for (const std::string& sql : statements) state.dbMain->Execute(sql);
  // setCondition changes only the number of rows and relies on the columns set here.
  window.vaSpread3.setColumnCount(cond::kColumnCount);
  window.vaSpread3.setRowCount(1);
}

void PairBetFixture::addRace(const std::string& raceKey, const std::vector<Horse>& horses,
                             const PairPayoutRow& payouts) {
  db::Connection& d = db();
  // One transaction covers the whole race, so its rows in the four tables are committed together.
  d.BeginTrans();
  // The course code and race number are cut from the key: 05240101 gives course 05 and race 01.
  d.Execute("INSERT INTO D番組データ VALUES (" + quoted(raceKey) + ",'20240101'," + quoted(raceKey.substr(0, 2)) + "," +
            quoted(raceKey.substr(6, 2)) + ",1600)");
  // The 16 Nulls stand for the 単勝 and 複勝 columns: three runners and three payouts, then five and
  // five.
  std::string values = quoted(raceKey) + ",Null,Null,Null,Null,Null,Null,Null,Null,Null,Null,Null,Null,Null,Null,Null,Null";
  appendSlots(values, payouts.wakuren, 3);
  appendSlots(values, payouts.umaren, 3);
  appendSlots(values, payouts.wide, 7);
  appendSlots(values, payouts.umatan, 6);
  appendSlots(values, payouts.sanrenpuku, 3);
  d.Execute("INSERT INTO D払戻情報データ VALUES (" + values + ")");
  for (const Horse& h : horses) {
    // Both runner tables store this same key, which is what ties a runner to its result. It is 10
    // characters long here.
    const std::string resultKey = raceKey + h.number;
    d.Execute("INSERT INTO D競走馬データ VALUES (" + quoted(raceKey) + "," + quoted(h.number) + "," + quoted(resultKey) +
              ",'馬" + h.number + "','01','騎手',28," + db::numberText(h.weight) + ")");
    d.Execute("INSERT INTO D成績データ VALUES (" + quoted(resultKey) + "," + quoted(raceKey) + "," + quoted(h.number) +
              "," + (h.finish ? std::to_string(*h.finish) : "Null") + "," + quoted(h.anomaly) + ",'騎手',5,1.5)");
  }
  d.CommitTrans();
}

// The condition goes between quotes unchanged, so string literals inside it need their apostrophes
// doubled by the caller.
void PairBetFixture::addFavorite(const std::string& name, const std::string& group, const std::string& where) {
  db().Execute("INSERT INTO お気に入り (名称, グループ名, ＷＨＥＲＥ文) VALUES (" + quoted(name) + "," + quoted(group) +
               ",'" + where + "')");
}

// Writes to row 1 each time, so a second call replaces the condition instead of adding one. Row 2
// is left as it is.
void PairBetFixture::setCondition(const std::string& where) {
  Grid& grid = window.vaSpread3;
  grid.setRowCount(2);
  grid.setText(cond::kColName, 1, cond::kExtendedName);
  grid.setText(cond::kColValue, 1, where);
}

// Notices are left out, so an empty list means that no real error was logged since the last reset.
std::vector<std::string> PairBetFixture::errors() {
  std::vector<std::string> out;
  for (const auto& entry : errorLogger().entries())
    if (!entry.notice) out.push_back(entry.procedure + " " + std::to_string(entry.error.number));
  return out;
}

// Several amounts sit on the edge of a payout band: 999 and 1999 end one, while 1000, 5000 and
// 10000 begin one. A band chosen one yen off would show up.
PairPayoutRow standardPayouts() {
  PairPayoutRow p;
  p.wakuren = {{"12", 900}};
  p.umaren = {{"0102", 1000}};
  p.wide = {{"0102", 400}, {"0103", 999}, {"0203", 10000}};
  p.umatan = {{"0102", 1999}};
  p.sanrenpuku = {{"010203", 5000}};
  return p;
}

std::vector<Horse> fiveHorses() { return {{"01", 1}, {"02", 2}, {"03", 3}, {"04", 4}, {"05", 5}}; }

// Columns are searched from 1 and the first matching title wins. A missing title returns a text
// naming it, so a failed comparison shows the cause instead of an empty cell.
std::string cellOf(const Grid& grid, const std::string& title, long row) {
  for (long c = 1; c <= grid.columnCount(); ++c)
    if (grid.title(c) == title) return grid.text(c, row);
  return "<no column " + title + ">";
}

}  // namespace kv::analyzer::pairtest
