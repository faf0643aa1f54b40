// The item catalog KVAnalyze.ini through both trimmed readers (the favorites
// viewer's, which skips a failing line, and the automation server's, which
// stops there), then through their renaming routines.

#include "common/catalog/catalog_reader.h"
#include "common/catalog/renaming.h"
#include "common/catalog/trimmed_catalog.h"
#include "common/catalog/trimmed_catalog_reader.h"
#include "fuzz/fuzz_support.h"

namespace {

using kv::fuzz::require;

bool sized(std::int16_t count, std::size_t tableSize) {
  return count < 1 || tableSize == static_cast<std::size_t>(count) + 1;
}

void use(const kv::TrimmedCatalog& catalog) {
  require(sized(catalog.intJoinCount, catalog.strJoinTable.size()) &&
              sized(catalog.intJoinCount, catalog.strJoinLink.size()),
          "the [JOIN] tables have Count= entries");
  require(sized(catalog.intHenkanCount, catalog.strHenkanThis.size()) &&
              sized(catalog.intHenkanCount, catalog.strHenkanData.size()),
          "the [HENKAN] tables have Count= entries");
  const std::string text = "SELECT T番組データ.距離 FROM D番組データ WHERE T成績データ.着順 = 1";
  kv::funThisToData(catalog, text);
  kv::funDataToThis(catalog, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kv::fuzz::prepareProcess();
  static const kv::fuzz::ScratchFile file(kv::kCatalogFileName);
  file.write(kv::fuzz::bytesOf(data, size));

  kv::TrimmedCatalog viewer;
  kv::readTrimmedCatalogViewer(viewer, file.path());
  use(viewer);
  kv::TrimmedCatalog server;
  kv::readTrimmedCatalogServer(server, file.path());
  use(server);
  return 0;
}
