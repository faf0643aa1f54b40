#pragma once
// The item catalog KVAnalyze.ini in memory: the condition items, the [DB]
// settings, the link lists, the joins and the renaming tables. Filled once at
// start-up by subIniGetAll; read by every builder.
//
// Tables the file numbers from 1 ([ThisMDB] Link01=, [JOIN] Table001=, …) are
// kept 1-based: entry 0 is unused, so index n is the file's number n.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kv {

struct Catalog {
  // [JOUKEN] items, 0-based by their "[Jnnn]" index.
  std::int16_t intJoukenCount = 0;
  std::vector<std::string> strGroup, strName, strKey, strData, strRange, strMsg;
  std::vector<std::int16_t> intType;
  std::vector<std::int16_t> intOrder;           // item index of each Name= line, in file order
  std::vector<std::string> colGroup;            // each Group= once, in order of first appearance
  std::map<std::string, int> colName;           // item name -> item index

  // [DB]
  std::string strAppPath;                       // program folder; PATH= replaces it when DEBUG=1
  std::string strDBName;                        // full path of the store
  bool intInitSkip = false;                     // INIT= present
  std::int16_t intDebug = 0;
  std::int16_t intFontSize = 9;

  // Link lists, 1-based.
  std::vector<std::string> strThisLink, strDataLink, strCodeLink, strKetoLink, strHensaLink;

  // [JOIN], 1-based.
  std::int16_t intJoinCount = 0;
  std::vector<std::string> strJoinTable, strJoinLink, strJoinKey;

  // [HENKAN] today's name <-> past name, 1-based.
  std::int16_t intHenkanCount = 0;
  std::vector<std::string> strHenkanThis, strHenkanData;

  // [ZENSOU1] this-run name -> previous-run name ("_1" suffix), 1-based.
  std::int16_t intZenCount = 0;
  std::vector<std::string> strZenKon, strZenZen;

  // Appends an item after the last one (as a catalog file listing it next
  // would) and returns its index; for catalogs built in code.
  int appendItem(const std::string& group, const std::string& name, const std::string& key, int type,
                 const std::string& data, const std::string& range, const std::string& msg = {});

  // Item index of a name, nothing when the catalog does not know it.
  std::optional<int> itemIndex(const std::string& name) const;
};

}  // namespace kv
