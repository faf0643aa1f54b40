/*
 * Writes one finished group as a row of the result grid. subKekkaSet lays out the grid with its
 * first row; later it appends a row or, with two or more keys, folds the group into an earlier row
 * with equal labels. Merging reads counts, maxima and hidden sums back from the cells, so the grid
 * itself is the store of past groups. The rates are then computed anew from the totals, since
 * rates of parts cannot be added.
 */
#include "analyzer/core/engine/result_row_writer.h"

#include <algorithm>

#include "analyzer/core/engine/key_cell.h"
#include "analyzer/core/engine/lower_bound.h"
#include "analyzer/core/engine/result_columns.h"
#include "common/db/record_columns.h"
#include "common/db/sql_literal.h"
#include "common/errors.h"
#include "common/log/error_logger.h"

namespace kv::analyzer {
namespace {

// Titles of a grid with `keys` key columns, columns 1 … columnCount(keys).
std::vector<std::string> titlesFor(const std::vector<std::string>& keyNames) {
  // The order must match result_columns.h, as setUpGrid indexes by column: one key gives 1 + 16 +
  // 8 = 25 titles, no key 16 + 5 + 8 = 29, which is columnCount in both cases.
  std::vector<std::string> titles(keyNames);
  for (const char* t : result::kRunTitles) titles.emplace_back(t);
  if (keyNames.empty())
    for (const char* t : result::kRaceTitles) titles.emplace_back(t);
  for (const char* t : result::kBoundTitles) titles.emplace_back(t);
  return titles;
}

// Columns, titles, the hidden sums and the widths the user gave the titles.
void setUpGrid(AnalyzerState& state, Grid& grid, const std::vector<std::string>& keyNames) {
  const long keys = static_cast<long>(keyNames.size());
  const std::vector<std::string> titles = titlesFor(keyNames);
  grid.setColumnCount(result::columnCount(keys));
  for (long c = 1; c <= grid.columnCount(); ++c) grid.setTitle(c, titles[static_cast<std::size_t>(c - 1)]);
  grid.setColumnWidth(result::winTotalColumn(keys), 0);
  grid.setColumnWidth(result::placeTotalColumn(keys), 0);
  grid.setColumnWidth(result::equalStakeColumn(keys), 0);
  if (!state.dbMain) return;
  // Stops before the hidden sums, so a stored width cannot uncover them: with one key it ends at
  // column 22 and they are 23 to 25.
  for (long c = 1; c <= result::boundBase(keys) + 5; ++c) {
    try {
      auto record = state.dbMain->openSnapshot("select サイズ from 分析結果表示設定 WHERE 項目名=" +
                                               sqlQuoted(titles[static_cast<std::size_t>(c - 1)]));
      if (!record->eof())
        if (const auto width = db::toNumber(record->field(0))) grid.setColumnWidth(c, *width);
      record->Close();
    } catch (const KvError& e) {
      errorLogger().error(e, "subKekkaHyouji");
    }
  }
}

// Labels compare as the cells show them: numbers as numbers ("01" is the
// row of 1), texts as texts.
bool sameLabel(const Grid& grid, long col, long row, const std::string& label) {
  if (grid.holdsNumber(col, row))
    if (const auto number = db::toNumber(db::Value(label))) return grid.number(col, row) == *number;
  return grid.text(col, row) == label;
}

// lastRow is the row just appended and is left out. Rows count from 1, so 0 can mean no match.
long findMergeRow(const Grid& grid, const std::vector<std::string>& labels, long lastRow) {
  for (long r = 1; r < lastRow; ++r) {
    bool same = true;
    for (std::size_t i = 0; i < labels.size() && same; ++i)
      same = sameLabel(grid, static_cast<long>(i) + 1, r, labels[i]);
    if (same) return r;
  }
  return 0;
}

// Counts and sums add up, maxima take the larger. The count of unplaced runs is not read, as it
// follows from the others.
void addRow(const Grid& grid, long row, long keys, GroupTotals& totals) {
  const long first = result::firstStatisticColumn(keys);
  const auto at = [&](long col) { return grid.number(col, row).value_or(0); };
  totals.runs += static_cast<long>(at(first));
  totals.firsts += static_cast<long>(at(first + 1));
  totals.seconds += static_cast<long>(at(first + 2));
  totals.thirds += static_cast<long>(at(first + 3));
  totals.winPayoutTotal += static_cast<std::int64_t>(at(result::winTotalColumn(keys)));
  totals.placePayoutTotal += static_cast<std::int64_t>(at(result::placeTotalColumn(keys)));
  totals.equalStake = static_cast<float>(totals.equalStake + at(result::equalStakeColumn(keys)));
  totals.winPayoutMax = std::max(totals.winPayoutMax, static_cast<std::int32_t>(at(first + 11)));
  totals.placePayoutMax = std::max(totals.placePayoutMax, static_cast<std::int32_t>(at(first + 13)));
}

class RowWriter {
 public:
  RowWriter(Grid& grid, long row, const ColorSettings& colors) : grid_(grid), row_(row), colors_(colors) {}

  void integer(long col, double value) { grid_.setInteger(col, row_, value); }
  void rate(long col, double value) { grid_.setNumber(col, row_, value, 1); }
  // A rate coloured when strictly above its threshold; else the grid's colour.
  void rate(long col, double value, std::int32_t threshold, std::int32_t color) {
    rate(col, value);
    // Set even when there is no colour to give, since a merged row may still carry one from its
    // earlier figures. The unrounded value is compared, so 20.04 is coloured above a threshold of
    // 20.
    grid_.setBackColor(col, row_, value > threshold ? std::optional<std::int32_t>(color) : std::nullopt);
  }
  void hidden(long col, double value) { grid_.setNumber(col, row_, value); }

  const ColorSettings& colors() const { return colors_; }

 private:
  Grid& grid_;
  long row_;
  const ColorSettings& colors_;
};

}  // namespace

void subKekkaSet(AnalyzerState& state, Grid& grid, const std::vector<std::string>& keyNames,
                 const std::vector<std::string>& labels, GroupTotals totals, const RaceTotals& races) {
  // Besides skipping an empty group, this keeps n above 0 for the divisions and for funSaiteiRitu.
  if (totals.runs == 0) return;
  const long keys = static_cast<long>(keyNames.size());
  long row = 1;
  if (grid.rowCount() == 0) {
    setUpGrid(state, grid, keyNames);
    grid.setRowCount(1);
  } else {
    row = grid.appendRow();
    if (keys >= 2) {
      if (const long earlier = findMergeRow(grid, labels, row)) {
        // The appended row is the last one, so removing it leaves the number in earlier valid.
        // totals is a by-value copy, so adding to it does not touch the caller's figures.
        grid.removeRow(row);
        row = earlier;
        addRow(grid, row, keys, totals);
      }
    }
  }

  for (long i = 0; i < keys && i < static_cast<long>(labels.size()); ++i)
    writeKeyCell(grid, i + 1, row, labels[static_cast<std::size_t>(i)]);

  const ColorSettings& c = state.colors;
  RowWriter w(grid, row, c);
  const double n = static_cast<double>(totals.runs);
  const long W = totals.firsts, P2 = totals.seconds, P3 = totals.thirds;
  const double T = static_cast<double>(totals.winPayoutTotal), F = static_cast<double>(totals.placePayoutTotal);
  const long first = result::firstStatisticColumn(keys);
  w.integer(first, n);
  w.integer(first + 1, W);
  w.integer(first + 2, P2);
  w.integer(first + 3, P3);
  w.integer(first + 4, n - W - P2 - P3);
  w.rate(first + 5, 100.0 * W / n, c.勝率値, c.勝率色);
  w.rate(first + 6, 100.0 * (W + P2) / n, c.連対率値, c.連対率色);
  w.rate(first + 7, 100.0 * (W + P2 + P3) / n, c.複勝率値, c.複勝率色);
  // No factor of 100, as a payout is the return on a stake of 100: payouts of 850 over 10 runs
  // give 85.0 percent.
  w.rate(first + 8, T / n, c.回収率値, c.回収率色);
  w.rate(first + 9, F / n, c.回収率値, c.回収率色);
  w.rate(first + 10, W == 0 ? 0.0 : T / W);
  w.integer(first + 11, totals.winPayoutMax);
  w.rate(first + 12, totals.placed() == 0 ? 0.0 : F / totals.placed());
  w.integer(first + 13, totals.placePayoutMax);
  // Only the payout is taken out, the run still counts: 850 with a highest payout of 500 over 10
  // runs gives 35.0.
  w.rate(first + 14, (T - totals.winPayoutMax) / n, c.回収率値, c.回収率色);
  w.rate(first + 15, (F - totals.placePayoutMax) / n, c.回収率値, c.回収率色);

  // Only the layout without keys has these columns; with one key, column 17 already holds first +
  // 15.
  if (keys == 0) {
    const double r = static_cast<double>(races.races);
    w.integer(17, r);
    w.rate(18, r == 0 ? 0.0 : 100.0 * races.racesWon / r);
    w.rate(19, r == 0 ? 0.0 : 100.0 * races.racesSecond / r);
    w.rate(20, r == 0 ? 0.0 : 100.0 * races.racesThird / r);
    w.rate(21, r == 0 ? 0.0 : n / r);
  }

  const long j = result::boundBase(keys);
  const float lowWin = funSaiteiRitu(totals.runs, W);
  const float E = totals.equalStake;
  w.rate(j + 1, lowWin, c.勝率値, c.勝率色);
  w.rate(j + 2, funSaiteiRitu(totals.runs, W + P2), c.連対率値, c.連対率色);
  w.rate(j + 3, funSaiteiRitu(totals.runs, W + P2 + P3), c.複勝率値, c.複勝率色);
  w.rate(j + 4, E == 0 ? 0.0 : 100.0 * W / E, c.回収率値, c.回収率色);
  // The column before with the lower bound in place of the observed rate: 20 wins in 100 runs with
  // E = 16 give 125.0 there and about 73.2 here.
  w.rate(j + 5, E == 0 ? 0.0 : static_cast<double>(lowWin) * n / E, c.回収率値, c.回収率色);
  // addRow reads these three cells back when a later group merges into the row, so they must stay
  // at the columns result_columns.h names for the sums.
  w.hidden(j + 6, T);
  w.hidden(j + 7, F);
  w.hidden(j + 8, db::singlePrecision(E));
}

}  // namespace kv::analyzer
