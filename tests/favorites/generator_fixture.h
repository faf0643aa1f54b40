#pragma once
// A store holding a hand-made race card: the five race tables in today's (T)
// and past (D) forms, the favorites tables and the two tables the generator
// writes, with a trimmed catalog that renames and joins them.

#include <string>
#include <vector>

#include "common/catalog/catalog.h"
#include "common/catalog/trimmed_catalog.h"
#include "common/db/connection.h"
#include "common/log/error_logger.h"
#include "common/ui/scripted_ui.h"
#include "favorites/core/viewer_session.h"
#include "tests/support/temp_dir.h"

namespace kv::favorites::test {

struct FixtureRunner {
  std::string number;      // 馬番 "01"
  std::string name;        // 馬名
  std::string marks = "1"; // 総合印, ＱＰＴ印, 情報印, 騎手印
  std::string gekisou = "0";
  double odds = 3.5;       // 基準オッズ
  std::string finish;      // 着順, "" = no result row
  std::string previousFinish;  // 着順 of the previous run, "" = no previous run
};

class GeneratorFixture {
 public:
  GeneratorFixture();
  ~GeneratorFixture() { errorLogger().reset(); }

  // A race of the card (prefix "T") or of the past tables ("D"); race keys
  // and dates as the tables hold them.
  void addRace(const std::string& prefix, const std::string& raceKey, const std::string& date,
               const std::vector<FixtureRunner>& runners);
  // The payout row of a race: win (馬番, 払戻) up to 3, place up to 5.
  void addPayouts(const std::string& prefix, const std::string& raceKey,
                  const std::vector<std::pair<std::string, int>>& win,
                  const std::vector<std::pair<std::string, int>>& place);
  void addFavorite(const std::string& name, const std::string& where, const std::string& group = "G",
                   const std::string& comment = "コメント", bool shown = true, const std::string& author = "作者");
  void addNoLateInfoFavorite(const std::string& name, const std::string& where, bool omitted);

  // Every row of a table with its row id and each value's storage type, for
  // byte-for-byte comparisons.
  std::string dump(const std::string& table);
  // Rows of a query as "a|b|c" lines.
  std::vector<std::string> rows(const std::string& sql);

  kv::test::TempDir dir;
  std::string storePath;
  TrimmedCatalog catalog;
  ViewerSession viewer;
  ScriptedUi ui;
  db::Connection& db() { return *viewer.store; }
};

}  // namespace kv::favorites::test
