/*
 * Loads one race from the store as display text: heading, runner lines and payouts. loadRaceView
 * finds which family of tables, T or D, holds the race and reads everything else from that family.
 * Results are gathered first and joined to the runners by 競走成績キー. The helpers turn codes into
 * catalog labels and raw numbers into text, and missing values mostly end as empty strings.
 */
#include "addins/view/core/race_view.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <cstdio>
#include <map>

#include "common/db/sql_literal.h"
#include "common/race/payout_slots.h"
#include "favorites/core/race_symbols.h"

namespace kv::view {
namespace {

// A field's text, "" when the table has no such column or the value is Null.
std::string textOf(const db::Recordset& rs, const std::string& name) {
  const int index = rs.fieldIndex(name);
  return index < 0 ? std::string() : db::toText(rs.field(index));
}

// Nothing, rather than 0, for a column the table lacks, so callers can leave the cell empty.
std::optional<double> numberOf(const db::Recordset& rs, const std::string& name) {
  const int index = rs.fieldIndex(name);
  return index < 0 ? std::nullopt : db::toNumber(rs.field(index));
}

// 57 with one place gives "57.0"; no value gives an empty text.
std::string fixed(std::optional<double> value, int places) {
  if (!value) return {};
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", places, *value);
  return buffer;
}

// The label of a code in the data list ("1:芝,2:ダート") of the catalog item
// whose key is D<table>.<column>; the code itself when no item lists it.
std::string codeLabel(const Catalog& catalog, const std::string& table, const std::string& column,
                      const std::string& code) {
  if (code.empty()) return code;
  // Items select the past tables; today's columns carry the same codes.
  const std::string key = "D" + table.substr(1) + "." + column;
  // For 芝ダ of T番組データ the key is D番組データ.芝ダ. An item that has the key but not the code does not end
  // the search, so a later item with the same key can still supply the label.
  for (std::size_t i = 0; i < catalog.strKey.size(); ++i) {
    if (catalog.strKey[i] != key) continue;
    const std::string& list = catalog.strData[i];
    std::size_t start = 0;
    // The last entry ends at the list's size and moves start past it, which ends the loop. In
    // "1:芝,2:ダート" code 2 fails on the first entry and returns ダート from the second.
    while (start <= list.size()) {
      const std::size_t comma = std::min(list.find(',', start), list.size());
      const std::string entry = list.substr(start, comma - start);
      const std::size_t colon = entry.find(':');
      if (colon != std::string::npos && entry.substr(0, colon) == code) return entry.substr(colon + 1);
      start = comma + 1;
    }
  }
  return code;
}

// One bet type in the payout row: slots counts its pairs of combination and payout columns,
// partWidth is the length of one number within a combination, and ordered selects the arrow as
// separator.
struct BetKind {
  const char* kind;
  const char* combinationPrefix;
  const char* payoutPrefix;
  std::size_t slots;
  std::size_t partWidth;
  bool ordered;
};

// Payouts are listed in this order. slots must not exceed 7, the last digit slotDigit knows.
constexpr BetKind kBetKinds[] = {
    {"単勝", "単勝馬番", "単勝払戻", race::kWinPayoutSlots, 2, false},
    {"複勝", "複勝馬番", "複勝払戻", race::kPlacePayoutSlots, 2, false},
    {"枠連", "枠連組合せ", "枠連払戻", 3, 1, false},
    {"馬連", "馬連組合せ", "馬連払戻", 3, 2, false},
    {"ワイド", "ワイド組合せ", "ワイド払戻", 7, 2, false},
    {"馬単", "馬単組合せ", "馬単払戻", 6, 2, true},
    {"３連複", "３連複組合せ", "３連複払戻", 3, 2, false},
};

// Slot digits beyond the five of the win and place columns.
const char* slotDigit(std::size_t slot) {
  // slot counts from 0, so slot 5 gives ６ and slot 6 gives ７. The subtraction relies on the shared
  // digit list having five entries.
  static constexpr const char* kMore[] = {"６", "７"};
  return slot < std::size(race::kPayoutSlotDigits) ? race::kPayoutSlotDigits[slot] : kMore[slot - 5];
}

RaceHeading headingOf(const db::Recordset& rs, const Catalog& catalog, const std::string& table, bool today) {
  RaceHeading h;
  h.raceKey = textOf(rs, "レースキー");
  h.today = today;
  const std::string ymd = textOf(rs, "年月日");
  // "20240107" becomes "2024/01/07"; a text of any other length is shown unchanged.
  h.date = ymd.size() == 8 ? ymd.substr(0, 4) + "/" + ymd.substr(4, 2) + "/" + ymd.substr(6, 2) : ymd;
  h.course = favorites::courseName(h.raceKey.substr(0, 2));
  // The name comes from the first two characters of the race key; the 場コード label is only the
  // fallback.
  if (h.course.empty()) h.course = codeLabel(catalog, table, "場コード", textOf(rs, "場コード"));
  const std::string kai = textOf(rs, "開催回"), nichi = textOf(rs, "開催日目");
  if (!kai.empty() && !nichi.empty()) h.meeting = kai + "回" + nichi + "日";
  const std::string number = textOf(rs, "レース番号");
  // Going through a number drops leading zeros: "05" gives "5R".
  if (!number.empty()) h.raceNumber = std::to_string(std::atoi(number.c_str())) + "R";
  h.raceName = textOf(rs, "レース名");
  const std::string distance = textOf(rs, "距離");
  h.distance = codeLabel(catalog, table, "芝ダ", textOf(rs, "芝ダ")) + (distance.empty() ? "" : distance + "m");
  h.going = codeLabel(catalog, table, "馬場状態", textOf(rs, "馬場状態"));
  h.weather = codeLabel(catalog, table, "天候", textOf(rs, "天候"));
  for (const char* column : {"年齢条件", "条件", "グレード"}) {
    const std::string label = codeLabel(catalog, table, column, textOf(rs, column));
    if (!label.empty()) h.conditions += (h.conditions.empty() ? "" : " ") + label;
  }
  const std::string count = textOf(rs, "頭数");
  if (!count.empty()) h.runnerCount = count + "頭";
  return h;
}

}  // namespace

// Gives for example "2024/01/07 中山 1回3日 11R", then the race name after a full-width blank and, for
// a race from the T tables, （本日）.
std::string RaceHeading::firstLine() const {
  std::string line = date + " " + course;
  if (!meeting.empty()) line += " " + meeting;
  line += " " + raceNumber;
  if (!raceName.empty()) line += "　" + raceName;
  return line + (today ? "（本日）" : "");
}

// Empty parts are left out together with their separator; the race key always closes the line.
std::string RaceHeading::secondLine() const {
  std::string line = distance;
  for (const std::string* part : {&going, &weather, &conditions, &runnerCount})
    if (!part->empty()) line += "　" + *part;
  return line + "　レースキー " + raceKey;
}

// With a width of 2, "010203" becomes "01-02-03", and "0102" becomes "01→02" when ordered. A
// single number, or a length that does not divide evenly, comes back unchanged. The zero test must
// stay first, as it guards the remainder.
std::string combinationText(const std::string& raw, std::size_t partWidth, bool ordered) {
  if (partWidth == 0 || raw.size() <= partWidth || raw.size() % partWidth != 0) return raw;
  std::string text;
  for (std::size_t at = 0; at < raw.size(); at += partWidth)
    text += (at ? (ordered ? "→" : "-") : "") + raw.substr(at, partWidth);
  return text;
}

// Rounding to tenths comes before the split so that the carry reaches the minutes: 59.96 gives 600
// tenths and "1:00.0". 83.4 gives 834 tenths and "1:23.4".
std::string raceTimeText(double seconds) {
  const long tenths = std::lround(seconds * 10);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%ld:%02ld.%ld", tenths / 600, (tenths / 10) % 60, tenths % 10);
  return buffer;
}

std::optional<RaceView> loadRaceView(db::Connection& store, const Catalog& catalog, const std::string& raceKey) {
  const std::string where = " where レースキー=" + sqlQuoted(raceKey);
  RaceView view;
  std::string prefix;
  // T is tried first, so a race present in both families is shown as today's. prefix then selects
  // the tables of all later queries.
  for (const char* p : {"T", "D"}) {
    const std::string table = std::string(p) + "番組データ";
    auto rs = store.openSnapshot("select * from " + table + where);
    if (rs->eof()) continue;
    view.heading = headingOf(*rs, catalog, table, p == std::string("T"));
    prefix = p;
    break;
  }
  if (prefix.empty()) return std::nullopt;

  // Results by 競走成績キー; a card not run yet has none.
  std::map<std::string, std::map<std::string, std::string>> results;
  {
    auto rs = store.openSnapshot("select * from " + prefix + "成績データ" + where);
    for (; !rs->eof(); rs->MoveNext()) {
      // The inner keys must equal the texts in kRunnerColumnTitles from column 13 on, because the
      // runner loop looks the cells up by title.
      auto& r = results[textOf(*rs, "競走成績キー")];
      const std::string status = textOf(*rs, "異常区分");
      const std::string order = textOf(*rs, "着順");
      // A status other than "0" replaces the finishing position with its label; otherwise a
      // position of "0" is shown as empty.
      r["着順"] = !status.empty() && status != "0"
                      ? codeLabel(catalog, prefix + "成績データ", "異常区分", status)
                      : (order == "0" ? std::string() : order);
      if (auto t = numberOf(*rs, "走破タイム"); t && *t > 0) r["タイム"] = raceTimeText(*t);
      r["着差"] = fixed(numberOf(*rs, "着差"), 1);
      // The stored value is in tenths: 345 gives "34.5". Zero sets no entry, and the lookup by
      // title then yields an empty text.
      if (auto f = numberOf(*rs, "上がり３Ｆ"); f && *f > 0) r["上がり３Ｆ"] = fixed(*f / 10.0, 1);
      r["単勝オッズ"] = fixed(numberOf(*rs, "確定単勝オッズ"), 1);
    }
  }

  auto rs = store.openSnapshot("select * from " + prefix + "競走馬データ" + where + " order by 馬番");
  for (; !rs->eof(); rs->MoveNext()) {
    RunnerLine line;
    auto& c = line.cells;
    c[0] = textOf(*rs, "枠番");
    c[1] = textOf(*rs, "馬番");
    c[2] = textOf(*rs, "馬名");
    c[3] = codeLabel(catalog, prefix + "競走馬データ", "性別", textOf(*rs, "性別")) + textOf(*rs, "馬齢");
    c[4] = fixed(numberOf(*rs, "斤量"), 1);
    c[5] = textOf(*rs, "騎手名");
    c[6] = favorites::markSymbol(textOf(*rs, "総合印"));
    c[7] = favorites::markSymbol(textOf(*rs, "情報印"));
    c[8] = favorites::markSymbol(textOf(*rs, "騎手印"));
    c[9] = favorites::markSymbol(textOf(*rs, "ＱＰＴ印"));
    c[10] = favorites::gekisouSymbol(textOf(*rs, "激走印"));
    c[11] = fixed(numberOf(*rs, "基準オッズ"), 1);
    c[12] = textOf(*rs, "基準人気順位");
    // A runner without a result row skips this, so its columns from 13 on are not filled.
    if (auto found = results.find(textOf(*rs, "競走成績キー")); found != results.end()) {
      for (std::size_t i = 13; i < kRunnerColumnCount; ++i) c[i] = found->second[kRunnerColumnTitles[i]];
    }
    view.runners.push_back(std::move(line));
  }

  // Only the first payout row is read. Without one the race is still returned, with no payouts.
  auto pay = store.openSnapshot("select * from " + prefix + "払戻情報データ" + where);
  if (!pay->eof()) {
    for (const BetKind& bet : kBetKinds) {
      for (std::size_t slot = 0; slot < bet.slots; ++slot) {
        const std::string combination = textOf(*pay, std::string(bet.combinationPrefix) + slotDigit(slot));
        const auto amount = numberOf(*pay, std::string(bet.payoutPrefix) + slotDigit(slot));
        // Unused slots are skipped without ending the loop, so a gap does not hide a later slot.
        if (combination.empty() || !amount || *amount <= 0) continue;
        view.payouts.push_back({bet.kind, combinationText(combination, bet.partWidth, bet.ordered),
                                static_cast<long>(std::lround(*amount))});
      }
    }
  }
  return view;
}

}  // namespace kv::view
