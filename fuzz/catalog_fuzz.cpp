// The item catalog KVAnalyze.ini through the analyzer's full reader, then
// through the renaming routines that use what it read. The tables it fills
// must agree with one another whatever the file holds.

#include "common/catalog/catalog.h"
#include "common/catalog/catalog_reader.h"
#include "common/catalog/renaming.h"
#include "fuzz/fuzz_support.h"

namespace {

using kv::fuzz::require;

// A 1-based table of a section whose Count= was read: entries 1 to count.
bool sized(std::int16_t count, std::size_t tableSize) {
  return count < 1 || tableSize == static_cast<std::size_t>(count) + 1;
}

void checkItems(const kv::Catalog& c) {
  const std::size_t items = c.strName.size();
  for (const auto* table : {&c.strGroup, &c.strKey, &c.strData, &c.strRange, &c.strMsg})
    require(table->size() == items, "every item table has one entry per item");
  require(c.intType.size() == items && c.intOrder.size() == items, "intType and intOrder have one entry per item");
  for (const auto& [name, index] : c.colName) {
    require(index >= 0 && static_cast<std::size_t>(index) < items, "colName leads to an item of the tables");
    require(c.strName[static_cast<std::size_t>(index)] == name, "colName leads to the item of that name");
  }
  for (std::int16_t index : c.intOrder)
    require(index >= 0 && static_cast<std::size_t>(index) < items, "intOrder holds item indexes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kv::fuzz::prepareProcess();
  static const kv::fuzz::ScratchFile file(kv::kCatalogFileName);
  file.write(kv::fuzz::bytesOf(data, size));

  kv::Catalog catalog;
  kv::subIniGetAll(catalog, file.path());
  checkItems(catalog);
  require(sized(catalog.intJoinCount, catalog.strJoinTable.size()) &&
              sized(catalog.intJoinCount, catalog.strJoinLink.size()) &&
              sized(catalog.intJoinCount, catalog.strJoinKey.size()),
          "the [JOIN] tables have Count= entries");
  require(sized(catalog.intHenkanCount, catalog.strHenkanThis.size()) &&
              sized(catalog.intHenkanCount, catalog.strHenkanData.size()),
          "the [HENKAN] tables have Count= entries");
  require(sized(catalog.intZenCount, catalog.strZenKon.size()) && sized(catalog.intZenCount, catalog.strZenZen.size()),
          "the [ZENSOU1] tables have Count= entries");

  const std::string text = "SELECT T番組データ.距離 FROM D番組データ_1 WHERE $T成績データ.着順 = 1";
  kv::funThisToData(catalog, text);
  kv::funDataToThis(catalog, text);
  for (int run = 1; run <= 10; ++run) kv::funZensou(catalog, text, run);
  return 0;
}
