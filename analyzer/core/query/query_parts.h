#pragma once
// The fixed pieces of the analysis statements and the finishing steps every
// builder shares: the catalog's joins, today's-to-past table names and the
// jockey who actually rode.

#include <string>
#include <string_view>

#include "common/catalog/catalog.h"

namespace kv::analyzer::query {

// The FROM core: races, runners, payouts and results, all INNER joins.
inline constexpr const char* kFromCore =
    "((D番組データ "
    "INNER JOIN D競走馬データ ON D番組データ.レースキー = D競走馬データ.レースキー) "
    "INNER JOIN D払戻情報データ ON D番組データ.レースキー = D払戻情報データ.レースキー) "
    "INNER JOIN D成績データ ON D競走馬データ.競走成績キー = D成績データ.競走成績キー ";

// Select lists (without "SELECT "), each ending in a blank.
std::string singleHorseColumns();  // funSqlCreate2
std::string pairBetColumns();      // funSqlCreateUma
std::string partnerColumns();      // funSqlCreateUmaRace

// F1: every [JOIN] entry in catalog order whose table the select list or the
// WHERE text names is joined once (funJoinAdd).
std::string addCatalogJoins(const Catalog& catalog, std::string from, std::string_view select,
                            std::string_view where);

// F2 then F3: today's table names to past ones ([HENKAN], funThisToData),
// then D競走馬データ.騎手名 / 騎手コード to D成績データ's.
std::string finishAnalysisStatement(const Catalog& catalog, std::string_view statement);

// A [JOIN] key template filled for one runner: the first "@RKEY" becomes
// raceKey, then the first "@KKEY" resultKey, then the first "@UNO" horseNo
// (the template holds the quotes; the values go in as text data, apostrophes
// doubled).
std::string fillJoinKey(std::string_view keyTemplate, std::string_view raceKey, std::string_view resultKey,
                        std::string_view horseNo);

// The part of a [JOIN] key template up to its first "@RKEY", the race key
// and a closing quote; nothing when the template holds no "@RKEY".
std::string raceKeyOnlyJoinKey(std::string_view keyTemplate, std::string_view raceKey);

}  // namespace kv::analyzer::query
