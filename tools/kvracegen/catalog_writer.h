#pragma once
// The default item catalog KVAnalyze.ini that matches the generated tables:
// the [DB] settings, the five link lists, the joins (just-before-race
// information, deviation values, pedigree, code tables, the mark statistics
// and the previous runs 1-5), the today/past renaming pairs, the previous-run
// pairs and the condition items.
//
// Naming rules that make every renaming direction work:
// - the [HENKAN] pairs are the full table names (T番組データ / D番組データ …,
//   本日の印別成績 / 過去の印別成績);
// - a previous-run table is an alias (過去番組_1 … 過去印別_5) that contains
//   no [HENKAN] name, and its join names the past table with a lower-case
//   "d" (d番組データ, which the database resolves to D番組データ), so neither
//   renaming direction turns a previous run into a today's table;
// - a join's table name is the part shared by the past and the today's name
//   (直前情報データ, の印別成績), so the join is found in past and in today's
//   texts alike.

#include <string>
#include <vector>

namespace kv::racegen {

struct CatalogItem {
  std::string group, name, key;
  int type = 0;
  std::string data, range, msg;
};

struct CatalogJoin {
  std::string table, link, key;
};

// What the catalog needs to know about the data it describes.
struct CatalogFacts {
  int firstYear = 2022;
  int lastYear = 2024;
  std::string firstMonth = "202201";  // yyyymm
  std::string lastMonth = "202412";
};

std::vector<CatalogItem> catalogItems(const CatalogFacts& facts);
std::vector<CatalogJoin> catalogJoins();
std::vector<std::pair<std::string, std::string>> renamingPairs();      // today's name, past name
std::vector<std::pair<std::string, std::string>> previousRunPairs();   // this-run name, previous-run name

// The file's lines (UTF-8, without line ends).
std::vector<std::string> catalogLines(const CatalogFacts& facts);
// Writes the catalog in code page 932 with CR LF line ends.
void writeCatalog(const std::string& path, const CatalogFacts& facts);

}  // namespace kv::racegen
