/*
 * Fills the runner list one run at a time. writeHeader() has to run before the first append(),
 * because it resets the grid and sets the cell kinds that putLabel() asks about. Each label is
 * stored in the grid before the next is made, since the labelers share scratch_.
 */
#include "analyzer/core/list/runner_list.h"

#include <array>

#include "analyzer/core/engine/payout_lookup.h"
#include "common/text/utf8_chars.h"

namespace kv::analyzer {
namespace {

constexpr std::array<const char*, kRunnerListColumns> kTitles = {
    "開催日", "開催場所", "Ｒ", "馬番", "馬名", "着順", "単配当", "複配当", "レースキー", "競走成績キー"};
constexpr long kHorseNameColumn = 5;
constexpr double kHorseNameWidth = 14;

}  // namespace

RunnerListWriter::RunnerListWriter(AnalyzerState& state, Grid& list)
    : list_(&list),
      course_(state, "開催場所", "1", true),
      raceNumber_(state, "Ｒ", "", true),
      horseNumber_(state, "馬番", "", true),
      horseName_(state, "馬名", "", true),
      finish_(state, "着順", "", true) {}

void RunnerListWriter::writeHeader() {
  Grid& list = *list_;
  list.setRowCount(0);
  list.setColumnCount(0);  // drops the kinds and widths of an earlier layout
  list.setColumnCount(kRunnerListColumns);
  // Grid columns count from 1 and kTitles from 0.
  for (long c = 1; c <= kRunnerListColumns; ++c) list.setTitle(c, kTitles[static_cast<std::size_t>(c - 1)]);
  list.setColumnWidth(kHorseNameColumn, kHorseNameWidth);
  for (long c = 6; c <= 8; ++c) list.setColumnCellKind(c, CellKind::Integer);
}

void RunnerListWriter::append(const RunnerRow& row) {
  using F = RunnerField;
  Grid& list = *list_;
  const long r = list.appendRow();
  const std::string_view raceKey = row.text(F::RaceKey);
  list.setText(1, r, row.text(F::Date));
  // Place and race number are cut out of the race key: "05240811" gives "05" for the place and, in
  // the next line, "11" for the race number.
  list.setText(2, r, course_.labelOfText(utf8Mid(raceKey, 1, 2), scratch_));
  list.setText(3, r, raceNumber_.labelOfText(utf8Mid(raceKey, 7, 2), scratch_));
  putLabel(4, r, horseNumber_, row, row.column(F::HorseNumber));
  putLabel(5, r, horseName_, row, row.column(F::HorseName));
  putLabel(6, r, finish_, row, row.column(F::Finish));
  list.setNumber(7, r, funHaitou(PayoutKind::Win, row));
  list.setNumber(8, r, funHaitou(PayoutKind::Place, row));
  list.setText(9, r, raceKey);
  list.setText(10, r, row.text(F::ResultKey));
}

// An integer is stored as a number only if the labeler labels as text and the cell is numeric.
// Other integers fall through and are labelled from their text, like text values.
void RunnerListWriter::putLabel(long col, long r, RangeLabeler& labeler, const RunnerRow& row, int column) {
  Grid& list = *list_;
  switch (row.columnType(column)) {
    case SQLITE_INTEGER:
      if (labeler.labelsAsText() && list.format(col, r).isNumeric()) {
        list.setNumber(col, r, static_cast<double>(row.integerAt(column)));
        return;
      }
      [[fallthrough]];
    case SQLITE_TEXT:
      list.setText(col, r, labeler.labelOfText(row.textAt(column), scratch_));
      return;
    default:  // Null, or a number whose text the engine writes its own way
      list.setText(col, r, labeler.label(row.value(column)));
  }
}

// Each call builds a new writer with its labelers, so a scan over many runs should keep one
// RunnerListWriter instead. With rowFlag set and no row, nothing is written.
void subIchiranSet(AnalyzerState& state, bool rowFlag, const RunnerRow* row, Grid& list, AnalysisWindowModel&) {
  RunnerListWriter writer(state, list);
  if (!rowFlag)
    writer.writeHeader();
  else if (row)
    writer.append(*row);
}

}  // namespace kv::analyzer
