#pragma once
// Reads the item catalog KVAnalyze.ini into a Catalog (the analyzer's
// start-up calls it once, before the store is opened).

#include <string>

#include "common/catalog/catalog.h"

namespace kv {

// Reads programFolder()/KVAnalyze.ini into catalog, which starts afresh with
// strAppPath = programFolder() and intFontSize 9. The first error (missing
// file, a value that is not a number or too big, an index outside its table,
// an item key before [JOUKEN] Count=, a name given twice, a second Name= for
// one item) is written to the error logger under "subIniGetAll" with the file
// and the line, and ends the reading there: the catalog keeps what the lines
// before it filled. A further [JOUKEN] Count= empties the items, their names
// and their groups.
void subIniGetAll(Catalog& catalog);

// The same for a catalog file at an explicit path.
void subIniGetAll(Catalog& catalog, const std::string& iniPath);

// The catalog's file name inside a program folder.
inline constexpr const char* kCatalogFileName = "KVAnalyze.ini";

}  // namespace kv
