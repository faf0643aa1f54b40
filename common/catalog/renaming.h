#pragma once
// Renaming inside SQL texts by the catalog's tables: today's tables <-> past
// tables ([HENKAN]), this run -> a previous run ([ZENSOU1]), and the join
// clauses a query needs ([JOIN]). Every scan is one pass over the text.

#include <cstddef>
#include <string>
#include <string_view>

#include "common/catalog/catalog.h"
#include "common/catalog/trimmed_catalog.h"

namespace kv {

// fromText unchanged when neither text1 nor text2 names tableName, or when
// fromText already holds joinClause; else "(" + fromText + ") " + joinClause.
std::string funJoinAdd(std::string_view fromText, std::string_view text1, std::string_view text2,
                       std::string_view tableName, std::string_view joinClause);

// One step of a renaming scan. position is a byte offset into text at a
// character boundary. When text there starts with from but not already with
// to, appends to to out, moves position just past the matched from and gives
// true; otherwise changes nothing and gives false. The "already with to"
// test keeps a converted text from being converted again when to begins with
// from; it also means an empty to never matches (a pair missing its target
// leaves the name alone rather than deleting it). An empty from never
// matches either.
bool funMatchPut(std::string_view text, std::string& out, std::size_t& position, std::string_view from,
                 std::string_view to);

// The text with every from replaced by to, scanning from the first character.
std::string funReplace(std::string_view text, std::string_view from, std::string_view to);

// Today's table names to past ones by the [HENKAN] pairs 1 to intHenkanCount
// (at each position the first pair that matches wins).
std::string funThisToData(const Catalog& catalog, std::string_view text);

// Past table names to today's ones. A "$" is dropped and the character after
// it copied unconverted, so "$" before a name keeps it a past name.
std::string funDataToThis(const Catalog& catalog, std::string_view text);

// This-run names to previous-run names by the [ZENSOU1] pairs (whose
// previous-run names end in "_1"), then "_1" becomes "_2" for run 3 or 4,
// "_3" for 5 or 6, "_4" for 7 or 8, "_5" for 9 or 10; run 1 or 2 keeps "_1".
// run is the condition's target index (前走 1, ２走前 2, …).
std::string funZensou(const Catalog& catalog, std::string_view text, int run);

// The favorites programs' renaming by their trimmed catalog, in both
// directions; here "$" is an ordinary character.
std::string funThisToData(const TrimmedCatalog& catalog, std::string_view text);
std::string funDataToThis(const TrimmedCatalog& catalog, std::string_view text);

}  // namespace kv
