#include "favorites/core/tally_builder.h"

#include <unordered_map>
#include <vector>

#include "common/text/utf8_chars.h"

namespace kv::favorites {

std::string appendFavoriteName(std::string_view names, std::string_view favoriteName) {
  std::string list(names);
  if (!list.empty()) list += ",";
  list.append("【").append(favoriteName).append("】");
  if (utf8CharCount(list) > kTallyNamesLength) list.resize(utf8ByteOffset(list, kTallyNamesLength + 1));
  return list;
}

void rebuildTally(db::Connection& db) {
  struct Tally {
    std::string raceKey;
    std::string resultKey;
    long count = 0;
    std::string names;
    bool full = false;  // names holds kTallyNamesLength characters: more names change nothing
  };
  // Runners in the order of their first row; the whole table is small (one
  // card), so the tally is built in memory and written once per runner.
  std::vector<Tally> tallies;
  std::unordered_map<std::string, std::size_t> byResultKey;
  {
    db::Statement rows = db.prepare("select レースキー, 競走成績キー, 名称 from T本日のお気に入り order by rowid");
    while (rows.step()) {
      const std::string resultKey = rows.columnText(1);
      auto [found, inserted] = byResultKey.try_emplace(resultKey, tallies.size());
      if (inserted) tallies.push_back({rows.columnText(0), resultKey, 0, {}});
      Tally& tally = tallies[found->second];
      ++tally.count;
      if (tally.full) continue;
      tally.names = appendFavoriteName(tally.names, rows.columnText(2));
      tally.full = utf8CharCount(tally.names) >= kTallyNamesLength;
    }
  }
  db.Execute("delete from Tお気に入り該当馬");
  db::Statement insert =
      db.prepare("INSERT INTO Tお気に入り該当馬 (レースキー, 競走成績キー, お気に入り件数, お気に入り名称) VALUES (?, ?, ?, ?)");
  for (const Tally& tally : tallies) {
    insert.reset();
    insert.bind(1, tally.raceKey);
    insert.bind(2, tally.resultKey);
    insert.bind(3, static_cast<std::int64_t>(tally.count));
    insert.bind(4, tally.names);
    insert.step();
  }
}

}  // namespace kv::favorites
