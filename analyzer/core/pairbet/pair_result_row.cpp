/*
 * Appends one bet record of a group as a row of the result grid. An empty grid first goes through
 * setUpGrid, which lays out columns, titles and widths; writeRow then fills the key cells, the bet
 * label and order, and the figures from pairStatistics. A figure's place in that array decides its
 * title, its format and its colouring, so these must change together. A KvError ends in the log
 * and does not reach the caller.
 */
#include "analyzer/core/pairbet/pair_result_row.h"

#include "analyzer/core/engine/key_cell.h"
#include "common/db/connection.h"
#include "common/errors.h"
#include "common/log/error_logger.h"

namespace kv::analyzer {
namespace pairbet {

// Every ratio falls back to 0 when its divisor is 0. With 20 tickets, 2 hits, a total of 3000 and
// Max 2000, the hit rate is 10, the payout per ticket 150, per hit 1500, and per ticket without
// the largest payout 50.
std::array<double, kStatisticColumns> pairStatistics(const clsUmaren& r) {
  const double races = r.Race, tickets = r.Tensu, hits = r.Teki, total = static_cast<double>(r.Hai);
  return {races,
          static_cast<double>(r.RTeki),
          races == 0 ? 0.0 : 100.0 * r.RTeki / races,
          tickets,
          hits,
          tickets == 0 ? 0.0 : 100.0 * hits / tickets,
          tickets == 0 ? 0.0 : total / tickets,
          hits == 0 ? 0.0 : total / hits,
          static_cast<double>(r.Max),
          tickets == 0 ? 0.0 : (total - r.Max) / tickets,
          static_cast<double>(r.Hai990),
          static_cast<double>(r.Hai1990),
          static_cast<double>(r.Hai2990),
          static_cast<double>(r.Hai4990),
          static_cast<double>(r.Hai9990),
          static_cast<double>(r.Hai10000)};
}

}  // namespace pairbet

namespace {

// Statistic columns shown with one decimal (offsets from 2k+3).
bool isRate(long offset) { return offset == 2 || offset == 5 || offset == 6 || offset == 7 || offset == 9; }
bool isReturnRate(long offset) { return offset == 6 || offset == 9; }

void setUpGrid(AnalyzerState& state, Grid& grid, int keys, const std::vector<std::string>& keyNames) {
  grid.setColumnCount(0);  // drops the kinds and widths of an earlier result
  grid.setColumnCount(pairbet::columnCount(keys));
  // Each key takes two columns, its label and then its raw value, hidden by width 0: key 0 uses
  // columns 1 and 2, key 1 uses 3 and 4.
  for (int i = 0; i < keys; ++i) {
    grid.setTitle(2 * i + 1, keyNames[static_cast<std::size_t>(i)]);
    grid.setColumnWidth(2 * i + 2, 0);
  }
  grid.setTitle(pairbet::betLabelColumn(keys), "馬券種類");
  grid.setColumnWidth(pairbet::betOrderColumn(keys), 0);
  for (long s = 0; s < pairbet::kStatisticColumns; ++s)
    grid.setTitle(pairbet::firstStatisticColumn(keys) + s, pairbet::kStatisticTitles[static_cast<std::size_t>(s)]);
  if (!state.dbMain) return;
  db::Statement width = state.dbMain->prepare("select サイズ from 分析結果表示設定 WHERE 項目名=?1");
  for (long c = 1; c <= grid.columnCount(); ++c) {
    if (grid.isColumnHidden(c)) continue;
    try {
      // SQLite refuses to bind to a statement that has been stepped and not reset.
      sqlite3_reset(width.handle());
      width.bind(1, grid.title(c));
      if (width.step())
        if (const auto size = db::toNumber(width.column(0))) grid.setColumnWidth(c, *size);
    } catch (const KvError& e) {
      errorLogger().error(e, "subSyukeiHyoujiUma2");
    }
  }
}

void writeRow(AnalyzerState& state, Grid& grid, const std::string& betLabel, const clsUmaren& record, int keyCount,
              const std::vector<std::string>& keyNames, int betOrder) {
  // Checked before use: the arrays below have kUmarenMaxKeys slots, and setUpGrid reads keyNames
  // for every key.
  if (keyCount > kUmarenMaxKeys || static_cast<std::size_t>(keyCount) > keyNames.size())
    throw KvError(err::kSubscript, "インデックスが有効範囲にありません。");
  // Columns are set up only while the grid has no rows, so a result with other keys needs an
  // emptied grid.
  if (grid.rowCount() == 0) setUpGrid(state, grid, keyCount, keyNames);
  const long row = grid.appendRow();

  std::array<db::Value, kUmarenMaxKeys> values{};
  std::array<std::string, kUmarenMaxKeys> labels{};
  record.UmaDataGet(keyCount, values.data(), labels.data());
  for (int i = 0; i < keyCount; ++i) {
    grid.setText(2 * i + 1, row, labels[static_cast<std::size_t>(i)]);
    // The raw value: a numeric cell when it is a number (sorting by it, and
    // the CSV writes it unquoted).
    writeKeyCell(grid, 2 * i + 2, row, db::toText(values[static_cast<std::size_t>(i)]));
  }
  grid.setCellKind(pairbet::betLabelColumn(keyCount), row, CellKind::StaticText);
  grid.setText(pairbet::betLabelColumn(keyCount), row, betLabel);
  grid.setInteger(pairbet::betOrderColumn(keyCount), row, betOrder);

  const auto figures = pairbet::pairStatistics(record);
  const ColorSettings& colors = state.colors;
  for (long s = 0; s < pairbet::kStatisticColumns; ++s) {
    const long col = pairbet::firstStatisticColumn(keyCount) + s;
    const double value = figures[static_cast<std::size_t>(s)];
    if (!isRate(s)) {
      grid.setInteger(col, row, value);
      continue;
    }
    grid.setNumber(col, row, value, 1);
    // Only a value strictly above 回収率値 gets the colour; one equal to it gets nullopt.
    if (isReturnRate(s))
      grid.setBackColor(col, row,
                        value > colors.回収率値 ? std::optional<std::int32_t>(colors.回収率色) : std::nullopt);
  }
}

}  // namespace

void subSyukeiHyoujiUma2(AnalyzerState& state, Grid& grid, const std::string& betLabel, const clsUmaren& record,
                         int keyCount, const std::vector<std::string>& keyNames, int betOrder) {
  try {
    writeRow(state, grid, betLabel, record, keyCount, keyNames, betOrder);
  } catch (const KvError& e) {
    errorLogger().error(e, "subSyukeiHyoujiUma2");
  }
}

}  // namespace kv::analyzer
