// The pair-bet window frmUmaren: subBunsekiUmaren and subKekkaHyoujiUma.

#include "analyzer/core/pairbet/pair_bet_analysis.h"
#include "analyzer/core/pairbet/pair_bet_scan.h"
#include "analyzer/core/pairbet/pair_result_row.h"
#include "analyzer/core/query/query_builder.h"
#include "common/errors.h"
#include "common/log/error_logger.h"

namespace kv::analyzer {
namespace {

constexpr const char* kProcedure = "subKekkaHyoujiUma";
constexpr const char* kNoData = "対象データは１件もありません、条件を変えて再度行って下さい";
constexpr long kWindowColumns = 11;
// 回収率 and 最高配当抜き回収率 above this get kHighReturnColor.
constexpr double kHighReturn = 100;
constexpr std::int32_t kHighReturnColor = 8421631;

// One row: the bet label, then レース数 … 最高配当抜き回収率.
void writeRow(Grid& grid, const std::string& label, const clsUmaren& record) {
  // The first row written to an empty grid also rebuilds the columns and titles, so the caller
  // must set the row count to 0 before a new result.
  if (grid.rowCount() == 0) {
    grid.setColumnCount(0);
    grid.setColumnCount(kWindowColumns);
    grid.setTitle(1, "");
    for (long c = 2; c <= kWindowColumns; ++c)
      grid.setTitle(c, pairbet::kStatisticTitles[static_cast<std::size_t>(c - 2)]);
  }
  const long row = grid.appendRow();
  grid.setCellKind(1, row, CellKind::StaticText);
  grid.setText(1, row, label);
  const auto figures = pairbet::pairStatistics(record);
  // The ten figures 0 to 9 go to columns 2 to 11, after the label in column 1.
  for (long s = 0; s + 1 < kWindowColumns; ++s) {
    const long col = s + 2;
    const double value = figures[static_cast<std::size_t>(s)];
    // These are the rates, in columns 4, 7, 8, 9 and 11; the other figures are written as
    // integers.
    const bool rate = s == 2 || s == 5 || s == 6 || s == 7 || s == 9;
    if (!rate) {
      grid.setInteger(col, row, value);
      continue;
    }
    grid.setNumber(col, row, value, 1);
    // The comparison is strict: exactly 100 stays uncoloured. The value tested is the unrounded
    // figure, not the text shown.
    if (s == 6 || s == 9)
      grid.setBackColor(col, row, value > kHighReturn ? std::optional<std::int32_t>(kHighReturnColor) : std::nullopt);
  }
}

}  // namespace

bool subKekkaHyoujiUma(AnalyzerState& state, PairBetWindowModel& window, Ui& ui, const std::string& statement) {
  try {
    requireDbMain(state);
    const bool box = window.optSyurui == 1;
    ScanRows rows(state, ui, statement, RunnerColumns::PairBet);
    // The first row is fetched before the scan is set up, so an empty statement leaves the earlier
    // result in the grid.
    if (!rows.next()) {
      // next also gives false after a cancel, which must not be reported as missing data.
      if (rows.cancelled()) return false;
      ui.msgBox({kNoData, MsgButtons::OK, MsgIcon::None, {}, true});
      return false;
    }
    PairScanOptions options;
    options.mode = box ? PairScanMode::Box : PairScanMode::AxisKeyFlow;
    options.windowBox = box;
    options.procedure = kProcedure;
    // Only a flow needs partners. The callback builds the partner statement for one race and axis
    // horse; it holds references to state and window, which outlive the scan in this function.
    if (!box) {
      options.partners = [&state, &window](std::string_view raceKey, std::string_view horseNo) {
        return funSqlCreateUmaRace(state, window, raceKey, horseNo, 0);
      };
    }
    PairBetScan scan(state, ui, rows, std::move(options));
    // A stopped scan returns before the grid is cleared, so the old rows stay.
    if (!scan.run()) return false;

    Grid& grid = window.vaSpread2;
    grid.setRowCount(0);
    // No key names were set in the options, so all counts are read from the one group with an
    // empty key text, and no key values or labels are passed.
    UmarenGroup& all = scan.counter().group("", nullptr, nullptr);
    writeRow(grid, "馬連", all[UmarenBet::Umaren]);
    writeRow(grid, "ワイド", all[UmarenBet::Wide]);
    // BOX shows 馬単 as one row from the first record, a flow shows each direction on its own, so
    // BOX writes 4 rows and a flow 5.
    if (box) {
      writeRow(grid, "馬単", all[UmarenBet::UmatanFirst]);
    } else {
      writeRow(grid, "馬単１着流し", all[UmarenBet::UmatanFirst]);
      writeRow(grid, "馬単２着流し", all[UmarenBet::UmatanSecond]);
    }
    writeRow(grid, "３連複", all[UmarenBet::Sanrenpuku]);
    return true;
  } catch (const KvError& e) {
    errorLogger().error(e, kProcedure);
    return false;
  }
}

bool subBunsekiUmaren(AnalyzerState& state, PairBetWindowModel& window, Ui& ui) {
  try {
    ui.progressLabel("分析中です");
    ui.progressShow();
    ui.doEvents();
    // The counting function handles its own KvErrors and returns false; the catch below covers
    // errors from building the statement. Both paths hide the progress window.
    const bool written = subKekkaHyoujiUma(state, window, ui, funSqlCreateUma(state, window, 0));
    ui.progressHide();
    return written;
  } catch (const KvError& e) {
    errorLogger().error(e, "subBunseki");
    ui.progressHide();
    return false;
  }
}

}  // namespace kv::analyzer
