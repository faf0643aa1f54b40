// kvdefaultcatalog: writes the item catalog KVAnalyze.ini the installed suite
// ships, for twenty years of races up to the current year (the year and
// month ranges of its items); the demo generator writes its own catalog for
// the data it makes.
//   kvdefaultcatalog OUT.ini

#include <ctime>
#include <iostream>

#include "tools/kvracegen/catalog_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "使い方: kvdefaultcatalog OUT.ini\n";
    return 2;
  }
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  kv::racegen::CatalogFacts facts;
  facts.lastYear = local.tm_year + 1900;
  facts.firstYear = facts.lastYear - 19;
  facts.firstMonth = std::to_string(facts.firstYear) + "01";
  facts.lastMonth = std::to_string(facts.lastYear) + "12";
  try {
    kv::racegen::writeCatalog(argv[1], facts);
  } catch (const std::exception& e) {
    std::cerr << "kvdefaultcatalog: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
