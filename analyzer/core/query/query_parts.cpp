/*
 * Supplies the column lists, joins and final renaming that the statement builders put together. A
 * builder takes one select list, lets addCatalogJoins extend the FROM text according to the tables
 * its select and WHERE texts name, and passes the whole statement through finishAnalysisStatement
 * last. The key template functions serve conditions on one runner or one race.
 */
#include "analyzer/core/query/query_parts.h"

#include <array>

#include "common/catalog/renaming.h"
#include "common/db/sql_literal.h"

namespace kv::analyzer::query {
namespace {

// Full-width digits, as the payout columns are named; index 0 holds １. Seven entries cover the
// longest list, the ワイド payouts, and a larger count would read past the end.
constexpr std::array<const char*, 7> kDigits = {"１", "２", "３", "４", "５", "６", "７"};

// "D払戻情報データ.X AS X," for the combination (or horse number) and payout
// columns 1 … count of one bet.
void appendPayouts(std::string& list, const char* numberColumn, const char* payoutColumn, int count) {
  // Number and payout columns alternate: for 枠連組合せ and 枠連払戻 the list runs 枠連組合せ１, 枠連払戻１, 枠連組合せ２
  // and so on, each fragment ending in a comma.
  for (int i = 0; i < count; ++i) {
    for (const char* column : {numberColumn, payoutColumn}) {
      const std::string name = std::string(column) + kDigits[static_cast<std::size_t>(i)];
      list += "D払戻情報データ." + name + " AS " + name + ",";
    }
  }
}

void appendWinPlacePayouts(std::string& list) {
  appendPayouts(list, "単勝馬番", "単勝払戻", 3);
  appendPayouts(list, "複勝馬番", "複勝払戻", 5);
}

// Ends in a comma, so a list that starts with it must go on with another column.
constexpr const char* kRunnerHead =
    "D番組データ.レースキー AS レースキー, "
    "D番組データ.年月日 AS 開催日, "
    "D競走馬データ.競走成績キー AS 競走成績キー,"
    "D競走馬データ.馬番 AS 馬番,"
    "D競走馬データ.馬名 AS 馬名,";

}  // namespace

std::string singleHorseColumns() {
  std::string list = kRunnerHead;
  appendWinPlacePayouts(list);
  list +=
      "D成績データ.着順 AS 着順,"
      "D成績データ.異常区分 AS 異常区分,"
      "D成績データ.騎手名 AS 成績騎手,"
      "D成績データ.確定単勝オッズ AS 確定単勝オッズ,"
      "D成績データ.確定複勝オッズ AS 確定複勝オッズ ";
  return list;
}

std::string pairBetColumns() {
  std::string list = kRunnerHead;
  appendWinPlacePayouts(list);  // the runner list shows each run's win and place payouts
  appendPayouts(list, "枠連組合せ", "枠連払戻", 3);
  appendPayouts(list, "馬連組合せ", "馬連払戻", 3);
  appendPayouts(list, "ワイド組合せ", "ワイド払戻", 7);
  appendPayouts(list, "馬単組合せ", "馬単払戻", 6);
  appendPayouts(list, "３連複組合せ", "３連複払戻", 3);
  list +=
      "D成績データ.異常区分 AS 異常区分,"
      "D成績データ.騎手名 AS 成績騎手,"
      "D成績データ.着順 AS 着順 ";
  return list;
}

std::string partnerColumns() {
  std::string list =
      "D番組データ.レースキー AS レースキー, "
      "D番組データ.年月日 AS 開催日, "
      "D競走馬データ.競走成績キー AS 競走成績キー,"
      "D競走馬データ.馬番 AS 馬番, "
      "D競走馬データ.馬名 AS 馬名,"
      "D成績データ.異常区分 AS 異常区分,"
      "D成績データ.騎手名 AS 成績騎手,"
      "D成績データ.着順 AS 着順,";
  appendWinPlacePayouts(list);
  // Overwrites the final comma of the payouts; left there, it would stand right before FROM and
  // break the statement.
  list.back() = ' ';  // the last payout fragment ends the list
  return list;
}

std::string addCatalogJoins(const Catalog& catalog, std::string from, std::string_view select,
                            std::string_view where) {
  // Entries count from 1, so element 0 is never read. The size checks stop the loop when
  // intJoinCount is larger than either list. Each pass works on the FROM text of the pass before,
  // which keeps the joins in catalog order.
  for (int i = 1; i <= catalog.intJoinCount && i < static_cast<int>(catalog.strJoinTable.size()) &&
                  i < static_cast<int>(catalog.strJoinLink.size());
       ++i)
    from = funJoinAdd(from, select, where, catalog.strJoinTable[static_cast<std::size_t>(i)],
                      catalog.strJoinLink[static_cast<std::size_t>(i)]);
  return from;
}

std::string finishAnalysisStatement(const Catalog& catalog, std::string_view statement) {
  // The table names change first, so that the jockey replacements also catch columns that have
  // only now received the name D競走馬データ.
  const std::string past = funThisToData(catalog, statement);
  return funReplace(funReplace(past, "D競走馬データ.騎手名", "D成績データ.騎手名"), "D競走馬データ.騎手コード",
                    "D成績データ.騎手コード");
}

namespace {

// The text with the first placeholder replaced by value (unchanged without one).
std::string replaceFirst(std::string text, std::string_view placeholder, std::string_view value) {
  if (const std::size_t at = text.find(placeholder); at != std::string::npos) text.replace(at, placeholder.size(), value);
  return text;
}

}  // namespace

std::string fillJoinKey(std::string_view keyTemplate, std::string_view raceKey, std::string_view resultKey,
                        std::string_view horseNo) {
  std::string text(keyTemplate);
  text = replaceFirst(std::move(text), "@RKEY", sqlEscaped(raceKey));
  text = replaceFirst(std::move(text), "@KKEY", sqlEscaped(resultKey));
  return replaceFirst(std::move(text), "@UNO", sqlEscaped(horseNo));
}

std::string raceKeyOnlyJoinKey(std::string_view keyTemplate, std::string_view raceKey) {
  const std::size_t at = keyTemplate.find("@RKEY");
  if (at == std::string_view::npos) return {};
  // Cuts off everything after the race key, including conditions on the horse. With race key 123,
  // "T.A='@RKEY' AND T.B='@UNO'" becomes "T.A='123'"; the added quote closes the one the template
  // opens before @RKEY.
  return std::string(keyTemplate.substr(0, at)) + sqlEscaped(raceKey) + "'";
}

}  // namespace kv::analyzer::query
