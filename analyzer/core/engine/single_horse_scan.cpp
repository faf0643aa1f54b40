// subKekkaHyouji: one pass over the runner rows of the analysis statement,
// in statement order; groups close on the fly, so memory does not grow with
// the number of runs.

#include "analyzer/core/engine/single_horse_scan.h"

#include <cmath>

#include "analyzer/core/engine/key_group.h"
#include "analyzer/core/engine/missing_odds_notice.h"
#include "analyzer/core/engine/payout_lookup.h"
#include "analyzer/core/engine/result_row_writer.h"
#include "analyzer/core/engine/runner_row.h"
#include "analyzer/core/engine/scan_rows.h"
#include "analyzer/core/engine/statistics.h"
#include "analyzer/core/files/analysis_history.h"
#include "analyzer/core/list/runner_list.h"
#include "common/errors.h"
#include "common/log/error_logger.h"

namespace kv::analyzer {
namespace {

constexpr const char* kProcedure = "subKekkaHyouji";
constexpr const char* kNoData = "対象データは１件もありません、条件を変えて再度行って下さい";

// The race-level flags of the race being read.
struct RaceFlags {
  // Each is set once per race, so two placed runners of one race count it once. second means a
  // runner in the first two, third one in the first three.
  bool won = false, second = false, third = false;
};

// Needs rows already standing on its first row, since run() reads before it moves. row_ refers to
// the row object inside rows, so each rows_.next() changes what keys_, list_ and the counting
// read.
class SingleHorseScan {
 public:
  SingleHorseScan(AnalyzerState& state, AnalysisWindowModel& window, Ui& ui, ScanRows& rows)
      : state_(state),
        window_(window),
        ui_(ui),
        rows_(rows),
        row_(rows.row()),
        keys_(state, window, row_),
        list_(state, window.vaSpread4),
        oddsNotice_(ui) {}

  // Reads every row from the current (first) one on. False when cancelled.
  bool run();

 private:
  void countRow();
  void closeGroup();
  void countFinish();

  AnalyzerState& state_;
  AnalysisWindowModel& window_;
  Ui& ui_;
  ScanRows& rows_;
  RunnerRow& row_;
  KeyGroup keys_;
  RunnerListWriter list_;
  MissingOddsNotice oddsNotice_;

  GroupTotals group_;
  RaceTotals races_;
  RaceFlags raceFlags_;
  std::string raceKey_;  // race key of the previous counted row
};

bool SingleHorseScan::run() {
  Grid& results = window_.vaSpread2;
  // subKekkaSet builds columns and titles only in an empty grid, so the results of an earlier
  // analysis must go first.
  results.setRowCount(0);
  results.setColumnCount(0);
  keys_.startGroup(row_);

  window_.vaSpread1.setVisible(false);
  window_.vaSpread4.setVisible(false);
  list_.writeHeader();

  const bool limited = window_.chkSeigen;
  do {
    ui_.doEvents();
    if (ui_.progressCancelled()) return false;
    const std::string_view anomaly = row_.text(RunnerField::Anomaly);
    // In a do loop, continue still evaluates rows_.next(), so a skipped row cannot be read again.
    if (anomaly == "1" || anomaly == "2") continue;  // scratched or excluded: not a run
    try {
      // A full list only stops the listing; the row is still counted below. Listing comes first,
      // so a row whose append throws is logged and left uncounted, and the scan goes on.
      if (!limited || window_.vaSpread4.rowCount() < kRunnerListLimit) list_.append(row_);
      countRow();
    } catch (const KvError& e) {
      errorLogger().error(e, kProcedure);
    }
  } while (rows_.next());
  // next() returns false both at the end and on cancelling; without this test a cancelled scan
  // would write partial totals as a result.
  if (rows_.cancelled()) return false;

  try {
    keys_.labelAverages(group_.runs);
    // No later row breaks the last group, so it is written here. Without keys this is the whole
    // scan, as closeGroup then never runs.
    subKekkaSet(state_, results, keys_.names(), keys_.labels(), group_, races_);
    if (keys_.count() == 0 && group_.runs > 0) {
      subKekkaSet(state_, window_.vaSpread5, {}, {}, group_, races_);
      appendHistoryConditions(state_, window_);
    }
  } catch (const KvError& e) {
    errorLogger().error(e, kProcedure);
  }
  window_.vaSpread4.setVisible(true);
  return true;
}

void SingleHorseScan::countRow() {
  const std::string_view raceKey = row_.text(RunnerField::RaceKey);
  // The key is copied into raceKey_ because the view lasts only until the next step. Races are
  // told apart by a change of key alone, so the count holds only while the rows of a race are
  // adjacent, as in race order.
  if (raceKey != raceKey_) {
    ++races_.races;
    raceFlags_ = {};
    raceKey_.assign(raceKey);
  }
  // Tested before this row is added, so the closing group holds only earlier rows and this one
  // opens the next.
  if (keys_.count() > 0 && keys_.breaksAt(row_, group_.runs)) closeGroup();
  keys_.addValues(row_);
  ++group_.runs;

  const auto odds = row_.number(RunnerField::WinOdds);
  // A run without usable odds still counts in runs but adds nothing to equalStake, which also
  // avoids dividing by zero. Odds of 2.0 and 4.0 add 0.5 and 0.25, giving 0.75.
  if (!odds || *odds == 0)
    oddsNotice_.report(row_.text(RunnerField::Date));
  else
    group_.equalStake = static_cast<float>(group_.equalStake + 1.0 / *odds);

  countFinish();
}

// row_ already shows the first row of the next group, which startGroup takes over. The totals are
// cleared even when writing fails, so one group's runs never leak into the next; races_ keeps
// running over the whole scan.
void SingleHorseScan::closeGroup() {
  try {
    subKekkaSet(state_, window_.vaSpread2, keys_.names(), keys_.labels(), group_, races_);
  } catch (const KvError& e) {
    errorLogger().error(e, kProcedure);
  }
  group_ = {};
  keys_.startGroup(row_);
}

void SingleHorseScan::countFinish() {
  const auto finish = row_.number(RunnerField::Finish);
  if (!finish) return;
  const double position = std::floor(*finish);
  // A winner collects both the win and the place payout; second and third collect the place payout
  // only.
  if (position == 1) {
    ++group_.firsts;
    const std::int32_t win = funHaitou(PayoutKind::Win, row_);
    const std::int32_t place = funHaitou(PayoutKind::Place, row_);
    group_.winPayoutTotal += win;
    group_.placePayoutTotal += place;
    group_.winPayoutMax = std::max(group_.winPayoutMax, win);
    group_.placePayoutMax = std::max(group_.placePayoutMax, place);
  } else if (position == 2 || position == 3) {
    ++(position == 2 ? group_.seconds : group_.thirds);
    const std::int32_t place = funHaitou(PayoutKind::Place, row_);
    group_.placePayoutTotal += place;
    group_.placePayoutMax = std::max(group_.placePayoutMax, place);
  } else {
    return;
  }
  if (position == 1 && !raceFlags_.won) {
    ++races_.racesWon;
    raceFlags_.won = true;
  }
  // Only positions 1 to 3 get this far. If a race's runners finish 3rd and then 1st, the 3rd sets
  // third alone, and the 1st adds racesWon and racesSecond but not racesThird again.
  if (position <= 2 && !raceFlags_.second) {
    ++races_.racesSecond;
    raceFlags_.second = true;
  }
  if (!raceFlags_.third) {
    ++races_.racesThird;
    raceFlags_.third = true;
  }
}

}  // namespace

bool subKekkaHyouji(AnalyzerState& state, AnalysisWindowModel& window, Ui& ui, const std::string& statement,
                    bool silent) {
  try {
    requireDbMain(state);
    std::vector<std::string> keyColumns;  // the order clause's keys, as the result names them
    // Empty slots are skipped but the order is kept, because the merge of a split scan compares
    // these columns in turn.
    for (const std::string& slot : window.txtKomoku)
      if (!slot.empty()) keyColumns.push_back(slot);
    ScanRows rows(state, ui, statement, RunnerColumns::SingleHorse, keyColumns, !window.chkSeigen);
    // This call also puts the row on the first result, which SingleHorseScan needs. The message is
    // for an empty result only, not for a cancelled wait.
    if (!rows.next()) {
      if (rows.cancelled()) return false;
      if (!silent) ui.msgBox({kNoData, MsgButtons::OK, MsgIcon::None, {}, true});
      return false;
    }
    SingleHorseScan scan(state, window, ui, rows);
    return scan.run();
  } catch (const KvError& e) {
    errorLogger().error(e, kProcedure);
    return false;
  }
}

}  // namespace kv::analyzer
