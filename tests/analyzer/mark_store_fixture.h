/*
 * Builds a small database in a temporary folder and fills it with races on request. The
 * constructor installs the catalog, opens the connection and creates one set of tables with the
 * prefix D and an identical set with T. addRace then turns MarkRunner values into INSERT
 * statements for one of the two sets, and value and count read results back. These calls share the
 * connection held in state, so they work only once the constructor has opened it. The inserts name
 * no columns, so their value order has to follow the CREATE TABLE statements.
 */
#pragma once
// A store with a few hand-made runners for the mark statistics and the
// aggregated favorites: the past and today's race tables with the marks and
// indices the mark statistics read, Sアドイン項目管理, and a catalog whose items
// name those columns, with the join of the just-before-race table and the
// today/past renaming.

#include <optional>
#include <string>

#include "analyzer/core/analyzer_state.h"
#include "common/catalog/catalog.h"
#include "common/db/connection.h"
#include "common/db/value.h"
#include "common/log/error_logger.h"
#include "common/ui/scripted_ui.h"
#include "tests/support/temp_dir.h"

namespace kv::analyzer::marktest {

// The defaults describe a runner with nothing missing, so a test sets just the fields it cares
// about. An empty optional reaches the table as Null, not as zero or an empty string.
struct MarkRunner {
  std::string number = "01";
  std::string name = "テストホース";
  std::optional<double> odds = 5.0;           // 基準オッズ
  std::optional<std::string> qptMark = "2";   // ＱＰＴ印
  std::optional<double> qptGap = 4.5;         // ＱＰＴ最大差
  std::optional<std::string> infoMark = "1";  // 情報印
  std::optional<double> infoIndex = 1.5;      // 情報指数
  std::optional<int> goalRank = 3;            // ゴール順位
  std::optional<double> goalGap = 2.0;        // ゴール差
  std::optional<double> jockeyWin = 10, jockeyTop2 = 25, jockeyTop3 = 40;
  // When false, addRace writes no row at all, and the odds mark, paddock mark and paddock index
  // below go unused. That differs from a row whose values are Null.
  bool lateInfo = true;                       // a D直前情報データ row
  std::optional<std::string> oddsMark = "5";  // 直前オッズ印
  std::optional<std::string> paddockMark = "2";
  std::optional<double> paddockIndex = 52.0;  // 直前パドック指数
};

// Doubles each apostrophe so that the text cannot end its own literal: a'b becomes 'a''b'. An
// empty string gives '' and stays distinct from Null.
inline std::string sqlText(const std::optional<std::string>& v) {
  if (!v) return "Null";
  std::string quoted = "'";
  for (char c : *v) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}
inline std::string sqlNumber(const std::optional<double>& v) { return v ? db::numberText(*v) : "Null"; }

class MarkStoreFixture {
 public:
  MarkStoreFixture() {
    errorLogger().reset();
    state.catalog = catalog();
    state.catalog.strDBName = dir.file("KVAnalyze.mdb");
    state.dbMain = db::Connection::create(state.catalog.strDBName);
    // Both prefixes get the same columns, which lets a statement written for the D tables run on
    // the T tables once the names are exchanged.
    for (const char* prefix : {"D", "T"}) {
      const std::string p = prefix;
      db().Execute(
          "CREATE TABLE " + p +
          "番組データ (レースキー CHAR(8), 年月日 CHAR(8), 距離 LONG, CONSTRAINT PrimaryKey PRIMARY KEY (レースキー))");
      db().Execute(
          "CREATE TABLE " + p +
          "競走馬データ (レースキー CHAR(8), 馬番 CHAR(2), 競走成績キー CHAR(16), 馬名 CHAR(18), "
          "基準オッズ SINGLE, ＱＰＴ印 CHAR(1), ＱＰＴ最大差 SINGLE, 情報印 CHAR(1), 情報指数 SINGLE, ゴール順位 "
          "SHORT, "
          "ゴール差 SINGLE, 騎手期待単勝率 SINGLE, 騎手期待連対率 SINGLE, 騎手期待3着内率 SINGLE, 斤量 SINGLE, "
          "CONSTRAINT PrimaryKey PRIMARY KEY (レースキー, 馬番))");
      db().Execute("CREATE TABLE " + p +
                   "直前情報データ (競走成績キー CHAR(16), 直前オッズ印 CHAR(1), 直前オッズ指数 SINGLE, "
                   "直前パドック印 CHAR(1), 直前パドック指数 SINGLE)");
    }
    db().Execute(
        "CREATE TABLE Sアドイン項目管理 (ソフトID CHAR(20), 区分 CHAR(1), MDB名 CHAR(255), テーブル名 CHAR(50), "
        "項目名 CHAR(50), 説明 CHAR(255))");
  }
  ~MarkStoreFixture() { errorLogger().reset(); }

  // Static and free of the database, so the catalog can be had without a fixture. The item keys
  // name D tables only; the T tables are reached through the renaming pairs below.
  static Catalog catalog() {
    Catalog c;
    const auto item = [&](const char* name, const std::string& key, int type, const std::string& range) {
      c.appendItem("テスト", name, key, type, "", range);
    };
    item("基準オッズ", "D競走馬データ.基準オッズ", 2, "2,5");
    item("QPT印", "D競走馬データ.ＱＰＴ印", 0, "0");
    item("QPT最大差", "D競走馬データ.ＱＰＴ最大差", 2, "2,3");
    item("情報印", "D競走馬データ.情報印", 0, "0");
    item("情報指数", "D競走馬データ.情報指数", 2, "0");
    item("ゴール順位", "D競走馬データ.ゴール順位", 4, "0");
    item("ゴール差", "D競走馬データ.ゴール差", 2, "0");
    item("騎手期待単勝率", "D競走馬データ.騎手期待単勝率", 2, "0");
    item("騎手期待連対率", "D競走馬データ.騎手期待連対率", 2, "0");
    item("騎手期待3着内率", "D競走馬データ.騎手期待3着内率", 2, "0");
    item("直前オッズ印", "D直前情報データ.直前オッズ印", 0, "0");
    item("直前オッズ指数", "D直前情報データ.直前オッズ指数", 2, "0");
    item("直前パドック印", "D直前情報データ.直前パドック印", 0, "0");
    item("直前パドック指数", "D直前情報データ.直前パドック指数", 2, "0");
    item("距離", "D番組データ.距離", 2, "3,1200,1600");
    item("斤量", "D競走馬データ.斤量", 2, "0");
    item("馬名", "D競走馬データ.馬名", 5, "0");
    // The lists are counted from 1: element 0 is a blank filler and the count leaves it out, so
    // one join means two elements.
    c.intJoinCount = 1;
    c.strJoinTable = {"", "直前情報データ"};
    // The LEFT JOIN keeps a runner without a just-before-race row; its columns from that table
    // then read as Null.
    c.strJoinLink = {"", "LEFT JOIN D直前情報データ ON D競走馬データ.競走成績キー = D直前情報データ.競走成績キー"};
    c.strJoinKey = {"", ""};
    // Entry n of the first list pairs with entry n of the second, for n from 1 to 4. The
    // constructor creates neither table of the fourth pair.
    c.intHenkanCount = 4;
    c.strHenkanThis = {"", "T番組データ", "T競走馬データ", "T直前情報データ", "本日の印別成績"};
    c.strHenkanData = {"", "D番組データ", "D競走馬データ", "D直前情報データ", "過去の印別成績"};
    return c;
  }

  // A race of today's card (today) or of the past tables.
  void addRace(bool today, const std::string& raceKey, int distance, const std::vector<MarkRunner>& runners) {
    const std::string p = today ? "T" : "D";
    db().Execute("INSERT INTO " + p + "番組データ VALUES ('" + raceKey + "','20241222'," + std::to_string(distance) +
                 ")");
    for (const MarkRunner& r : runners) {
      // Fills the 16 characters of the key: 8 of race key, 2 of runner number and 6 zeros, such as
      // 0524010101000000. The late-info row below repeats it, because the join compares this key.
      const std::string resultKey = raceKey + r.number + "000000";
      db().Execute("INSERT INTO " + p + "競走馬データ VALUES ('" + raceKey + "','" + r.number + "','" + resultKey +
                   "'," + sqlText(r.name) + "," + sqlNumber(r.odds) + "," + sqlText(r.qptMark) + "," +
                   sqlNumber(r.qptGap) + "," + sqlText(r.infoMark) + "," + sqlNumber(r.infoIndex) + "," +
                   (r.goalRank ? std::to_string(*r.goalRank) : "Null") + "," + sqlNumber(r.goalGap) + "," +
                   sqlNumber(r.jockeyWin) + "," + sqlNumber(r.jockeyTop2) + "," + sqlNumber(r.jockeyTop3) + ",55)");
      if (r.lateInfo)
        db().Execute("INSERT INTO " + p + "直前情報データ VALUES ('" + resultKey + "'," + sqlText(r.oddsMark) + ",50," +
                     sqlText(r.paddockMark) + "," + sqlNumber(r.paddockIndex) + ")");
    }
  }

  // One value of a table, Null when the row or value is missing.
  db::Value value(const std::string& sql) {
    db::Statement s = db().prepare(sql);
    return s.step() ? s.column(0) : db::Value{};
  }
  // Gives -1 when there is no row or no number, so a missing result differs from a real count of
  // 0. Fractions are cut off.
  long count(const std::string& sql) {
    const auto v = db::toNumber(value(sql));
    return v ? static_cast<long>(*v) : -1;
  }

  db::Connection& db() { return *state.dbMain; }

  // Declared before state, so the connection in state is destroyed before the folder that holds
  // its file.
  kv::test::TempDir dir;
  AnalyzerState state;
  ScriptedUi ui;
};

}  // namespace kv::analyzer::marktest
