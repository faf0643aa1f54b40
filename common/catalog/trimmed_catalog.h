#pragma once
// The part of the item catalog that the favorites viewer and the automation
// server read: the store, the joins and the table renaming, nothing of the
// items. Tables are numbered from 1 as in the file (entry 0 unused).

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

struct TrimmedCatalog {
  // [DB]
  std::string strAppPath;  // program folder; PATH= replaces it when DEBUG=1
  std::string strDBName;   // full path of the store
  std::int16_t intDebug = 0;

  // [JOIN], 1-based.
  std::int16_t intJoinCount = 0;
  std::vector<std::string> strJoinTable, strJoinLink;

  // [HENKAN] today's name <-> past name, 1-based.
  std::int16_t intHenkanCount = 0;
  std::vector<std::string> strHenkanThis, strHenkanData;
};

}  // namespace kv
