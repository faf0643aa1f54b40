#pragma once
// A store holding a few hand-made races with every pair-bet payout column,
// the catalog of the engine tests, a favorites table and an analysis window
// and pair-bet window with a scripted Ui.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/model/analysis_window_model.h"
#include "analyzer/core/model/pair_bet_window_model.h"
#include "common/db/connection.h"
#include "common/log/error_logger.h"
#include "common/ui/scripted_ui.h"
#include "tests/support/temp_dir.h"

namespace kv::analyzer::pairtest {

struct Horse {
  std::string number;         // 馬番 "01"
  std::optional<int> finish;  // 着順, nothing = Null
  double weight = 55;         // 斤量 (a key in the tests)
  std::string anomaly = "0";  // 異常区分
};

// Combinations and payouts per bet; an empty list leaves every slot Null.
struct PairPayoutRow {
  std::vector<std::pair<std::string, int>> wakuren, umaren, wide, umatan, sanrenpuku;
};

class PairBetFixture {
 public:
  PairBetFixture();
  ~PairBetFixture() { errorLogger().reset(); }

  // raceKey: 8 characters, course code first, race number last two.
  void addRace(const std::string& raceKey, const std::vector<Horse>& horses, const PairPayoutRow& payouts);
  void addFavorite(const std::string& name, const std::string& group, const std::string& where);

  // The analysis window with one extended condition (a WHERE text).
  void setCondition(const std::string& where);

  // Error entries written so far, as "procedure number".
  static std::vector<std::string> errors();

  test::TempDir dir;
  AnalyzerState state;
  AnalysisWindowModel window;
  PairBetWindowModel umarenWindow;
  ScriptedUi ui;
  db::Connection& db() { return *state.dbMain; }
};

// The race the pair-bet tests use most: runners 01 … 05 finishing in
// number order; 馬連 0102 1000, ワイド 0102 400 / 0103 999 / 0203 10000,
// 馬単 0102 1999, ３連複 010203 5000.
PairPayoutRow standardPayouts();
std::vector<Horse> fiveHorses();

// Cell text of a grid by column title and row.
std::string cellOf(const Grid& grid, const std::string& title, long row);

}  // namespace kv::analyzer::pairtest
