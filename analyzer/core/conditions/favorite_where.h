#pragma once
// The WHERE text of a favorite reference: the stored WHERE texts of one
// favorite, or of every favorite of a group, joined by OR; as a race filter
// the runs of races holding enough such runners.

#include <string>
#include <string_view>

#include "analyzer/core/analyzer_state.h"
#include "common/catalog/catalog.h"
#include "common/db/connection.h"

namespace kv::analyzer {

// The favorites named (group false: 名称 = name; group true: グループ名 = name)
// from お気に入り, their ＷＨＥＲＥ文 each in parentheses joined by " OR ", in
// the order returned; the whole in parentheses when more than one row came.
// Race level: "T番組データ.レースキー in (select D番組データ.レースキー FROM …
// WHERE … group by D番組データ.レースキー[ HAVING COUNT(D競走馬データ.馬番) op count])",
// the catalog's joins added for the tables the favorites' text names.
//
// The name is quoted as data. The HAVING values are used only for the race
// level; there havingOperator must be "", ">", "<" or "=" and havingCount ""
// or a whole number (the lists of the window); anything else throws KvError 5
// rather than reaching the SQL text. An operator with an empty count is
// written as it stands (the statement then fails to run). Without the race
// level they are ignored, whatever they hold.
// favoritesFound, when given, receives the number of favorites read (0: the
// text is "", or a race filter over nothing).
// Database errors propagate (SqlError); the caller reports them.
std::string funFavoWhere(const Catalog& catalog, db::Connection& store, bool group, std::string_view name,
                         bool raceLevel, std::string_view havingOperator, std::string_view havingCount,
                         long* favoritesFound = nullptr);

// The same on the analyzer's store dbMain (KvError 91 when it is not open).
std::string funFavoWhere(const AnalyzerState& state, bool group, std::string_view name, bool raceLevel,
                         std::string_view havingOperator, std::string_view havingCount,
                         long* favoritesFound = nullptr);

}  // namespace kv::analyzer
