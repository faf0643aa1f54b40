/*
 * Supplies the catalog and the condition rows that the query builder tests work with.
 * queryTestCatalog fills the items through addItem, the joins through addJoin and the table name
 * pairs through addPair. The join and pair lists are counted from 1, with an unused first slot,
 * and their counters must grow together with them. The window helpers share another rule: the last
 * row of the condition grid is the empty input row, so resetConditions comes first and each added
 * condition fills that row and appends the next one.
 */
#pragma once
// A small hand-made catalog and window for the condition and query builder
// tests: one item of every Type, previous-run renaming into aliased tables,
// joins with key templates, and today's-to-past table names.

#include <string>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/conditions/condition_columns.h"
#include "analyzer/core/model/analysis_window_model.h"
#include "common/catalog/catalog.h"

namespace kv::analyzer::test {

inline void addItem(Catalog& c, const std::string& group, const std::string& name, const std::string& key, int type,
                    const std::string& data, const std::string& range = "0") {
  c.appendItem(group, name, key, type, data, range);
}

inline void addJoin(Catalog& c, const std::string& table, const std::string& link, const std::string& key = "") {
  // The first call puts an empty entry into slot 0 of all three lists, so real joins start at
  // index 1 and intJoinCount is also the index of the last one. Only the table list is tested,
  // which works as long as the three are filled nowhere else.
  if (c.strJoinTable.empty()) c.strJoinTable.emplace_back(), c.strJoinLink.emplace_back(), c.strJoinKey.emplace_back();
  c.strJoinTable.push_back(table);
  c.strJoinLink.push_back(link);
  c.strJoinKey.push_back(key);
  ++c.intJoinCount;
}

inline void addPair(std::vector<std::string>& from, std::vector<std::string>& to, std::int16_t& count,
                    const std::string& a, const std::string& b) {
  // Same layout as the joins: slot 0 is a filler, from[i] belongs to to[i], and count ends up as
  // the last valid index.
  if (from.empty()) from.emplace_back(), to.emplace_back();
  from.push_back(a);
  to.push_back(b);
  ++count;
}

// Link texts of the previous-run aliases (runs 1 and 2) and of the index table.
inline std::string previousRaceLink(int run) {
  // The run number goes into both the alias and the link column: run 1 joins D番組データ as 前走番組_1 on
  // 前走レースキー1. Separate aliases let one statement join the same table for both runs.
  const std::string n = std::to_string(run);
  return "LEFT JOIN D番組データ AS 前走番組_" + n + " ON D競走馬データ.前走レースキー" + n + " = 前走番組_" + n +
         ".レースキー";
}
inline std::string previousRunnerLink(int run) {
  // Joins on the result key rather than the race key, so a single runner of the earlier race is
  // matched instead of its whole field.
  const std::string n = std::to_string(run);
  return "LEFT JOIN D競走馬データ AS 前走競走馬_" + n + " ON D競走馬データ.前走成績キー" + n + " = 前走競走馬_" + n +
         ".競走成績キー";
}
inline const char* kIndexLink = "LEFT JOIN 偏差値データ ON D競走馬データ.競走成績キー = 偏差値データ.競走成績キー";
// Besides its link, this table has a key template that finds a row by race key and runner number,
// with @RKEY and @UNO holding their places.
inline const char* kIndexKey = "偏差値データ.レースキー = '@RKEY' AND 偏差値データ.馬番 = '@UNO'";

inline Catalog queryTestCatalog() {
  Catalog c;
  // List items give their choices as code:name, and a condition value holds one flag per choice in
  // the same order: 0,0,1 means 06 here.
  addItem(c, "レース条件", "開催場所", "D番組データ.場コード", 0, "01:札幌,05:東京,06:中山", "1");
  addItem(c, "レース条件", "トラック", "D番組データ.トラック", 0, "1:芝,2:ダ,3:障", "1");
  addItem(c, "レース条件", "トラック以外", "D番組データ.トラック", 0, "1:芝,2:ダ,3:障,99999:[以外]", "1");
  addItem(c, "レース条件", "距離", "D番組データ.距離", 2, "1000,3600", "2,200");
  addItem(c, "レース条件", "クラス", "D番組データ.クラス", 1, "A,Z");
  addItem(c, "馬", "馬名", "D競走馬データ.馬名", 5, "");
  addItem(c, "レース条件", "開催日", "D番組データ.年月日", 6, "");
  addItem(c, "馬", "オッズ", "D成績データ.確定単勝オッズ", 7, "10,1,1.5,2,3,5", "2,5");
  addItem(c, "馬", "間隔", "D競走馬データ.間隔", 8, "1,5");
  addItem(c, "騎手", "騎手", "D競走馬データ.騎手コード", 9, "SELECT 騎手名,騎手コード FROM 騎手マスタ");
  // The key names two columns joined by &, and condition values follow with two parts joined by +,
  // as in J2+T2.
  addItem(c, "騎手", "騎手・調教師", "D競走馬データ.騎手コード & D競走馬データ.調教師コード", 9,
          "SELECT 騎手名,騎手コード FROM 騎手マスタ");
  // The key may be an expression: the first four characters of the date 20200105 give 2020.
  addItem(c, "レース条件", "年", "left(D番組データ.年月日,4)", 3, "2019,2020,2021");
  addItem(c, "馬", "馬体重", "D競走馬データ.馬体重", 4, "400,420,440,460,480,500", "3,440,480");
  addItem(c, "指数", "偏差値", "偏差値データ.偏差値", 2, "30,70");
  addItem(c, "騎手", "騎手名", "D競走馬データ.騎手名", 5, "");
  addItem(c, "その他", "未対応", "D番組データ.距離", 12, "");
  addItem(c, "レース条件", "レースキー", "D番組データ.レースキー", 1, "", "0");
  addItem(c, "騎手", "騎手コード", "D競走馬データ.騎手コード", 1, "");
  addItem(c, "馬", "着順", "D成績データ.着順", 4, "1,2,3,4,5");

  // Fills join slots 1 to 4, race then runner for each run, and leaves slot 5 to the index table.
  for (int run = 1; run <= 2; ++run) {
    addJoin(c, "前走番組_" + std::to_string(run), previousRaceLink(run));
    addJoin(c, "前走競走馬_" + std::to_string(run), previousRunnerLink(run));
  }
  addJoin(c, "偏差値データ", kIndexLink, kIndexKey);

  // These pairs turn the T names used in favorites into the store's tables, for example
  // T成績データ.確定単勝オッズ into D成績データ.確定単勝オッズ.
  addPair(c.strHenkanThis, c.strHenkanData, c.intHenkanCount, "T番組データ", "D番組データ");
  addPair(c.strHenkanThis, c.strHenkanData, c.intHenkanCount, "T競走馬データ", "D競走馬データ");
  addPair(c.strHenkanThis, c.strHenkanData, c.intHenkanCount, "T成績データ", "D成績データ");
  addPair(c.strHenkanThis, c.strHenkanData, c.intHenkanCount, "T払戻情報データ", "D払戻情報データ");

  // The dot belongs to the pair, so only a table name in front of a column matches. D番組データ.距離
  // becomes 前走番組_1.距離, the distance of the previous race.
  addPair(c.strZenKon, c.strZenZen, c.intZenCount, "D番組データ.", "前走番組_1.");
  addPair(c.strZenKon, c.strZenZen, c.intZenCount, "D競走馬データ.", "前走競走馬_1.");
  addPair(c.strZenKon, c.strZenZen, c.intZenCount, "D成績データ.", "前走成績_1.");
  return c;
}

// The condition list as the window starts: titles and the empty last row.
inline void resetConditions(AnalysisWindowModel& window) {
  Grid& g = window.vaSpread3;
  g.setColumnCount(cond::kColumnCount);
  g.setRowCount(1);
  // Grid columns count from 1 and the title array from 0, hence the c - 1.
  for (long c = 1; c <= cond::kColumnCount; ++c) g.setTitle(c, cond::kColumnTitles[static_cast<std::size_t>(c - 1)]);
}

// Writes a condition row into the empty last row and adds a new empty row,
// as the condition editor does.
inline void addCondition(AnalysisWindowModel& window, const std::string& name, const std::string& value,
                         int target = 0, bool masked = false) {
  Grid& g = window.vaSpread3;
  if (g.rowCount() < 1) resetConditions(window);
  const long row = g.rowCount();
  g.setText(cond::kColMask, row, masked ? "1" : "");
  g.setText(cond::kColName, row, name);
  // The target is kept twice, as a caption and as a number in kColTargetIndex, and both must
  // agree. It indexes kTargetCaptions unchecked, so pass only a position that exists there.
  g.setText(cond::kColTarget, row, cond::kTargetCaptions[static_cast<std::size_t>(target)]);
  g.setText(cond::kColValue, row, value);
  g.setNumber(cond::kColTargetIndex, row, target);
  // Growing the grid last leaves a new empty row at the end, which the next call takes as its own.
  // Calls can therefore follow one another without passing row numbers.
  g.setRowCount(row + 1);
}

inline void addExtended(AnalysisWindowModel& window, const std::string& sql, bool masked = false) {
  Grid& g = window.vaSpread3;
  if (g.rowCount() < 1) resetConditions(window);
  const long row = g.rowCount();
  g.setText(cond::kColMask, row, masked ? "1" : "");
  g.setText(cond::kColName, row, cond::kExtendedName);
  // An extended condition carries its SQL as both the display text and the value, and is marked by
  // the fixed name kExtendedName instead of a catalog item.
  g.setText(cond::kColDisplay, row, sql);
  g.setText(cond::kColValue, row, sql);
  g.setNumber(cond::kColTargetIndex, row, 0);
  g.setRowCount(row + 1);
}

}  // namespace kv::analyzer::test
