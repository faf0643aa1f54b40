#pragma once
// Readers of the trimmed catalog for the favorites viewer and the automation
// server. Both read programFolder()/KVAnalyze.ini (or an explicit file) into
// a fresh TrimmedCatalog, taking only [DB] DbName=, DEBUG=, PATH=; [JOIN]
// Count=, TableXXX=, LinkXXX=; [HENKAN] Count=, ThisXX=, DataXX=.
//
// Only the headers [JOUKEN], [DB], [ThisMDB], [DataMDB], [HensaMDB], [JOIN],
// [HENKAN] and [ZENSOU1] switch the section: the lines under [CodeMDB] and
// [KetoMDB] are read as lines of the section before them, the way the
// programs that share the file have always read it.
//
// Errors are written to the error logger under "subIniGetAll" with the file
// and the line; the two readers differ only in what follows an error.

#include <string>

#include "common/catalog/trimmed_catalog.h"

namespace kv {

// The viewer: the failing line is skipped and the reading goes on. A file
// that cannot be opened, or a line that cannot be decoded, ends it.
void readTrimmedCatalogViewer(TrimmedCatalog& catalog);
void readTrimmedCatalogViewer(TrimmedCatalog& catalog, const std::string& iniPath);

// The server: the first error ends the reading at its line, as for the full
// catalog.
void readTrimmedCatalogServer(TrimmedCatalog& catalog);
void readTrimmedCatalogServer(TrimmedCatalog& catalog, const std::string& iniPath);

}  // namespace kv
