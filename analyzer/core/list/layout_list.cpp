/*
 * Fills the layout grid by running one query for every run in the runner grid, and stores column
 * widths the user changes. subSpreadHyouji drives the build: the first record supplies the
 * headings, then LayoutRowWriter labels the fields and writes the cells. Grid rows and columns
 * count from 1 while record fields count from 0, hence the f + 1 and c - 1 conversions.
 */
#include "analyzer/core/list/layout_list.h"

#include <memory>

#include "analyzer/core/engine/range_name.h"
#include "analyzer/core/list/list_row_query.h"
#include "analyzer/core/list/runner_list.h"
#include "common/db/sql_literal.h"
#include "common/db/value.h"
#include "common/errors.h"
#include "common/log/error_logger.h"

namespace kv::analyzer {
namespace {

constexpr const char* kFirstStart = "初出走";

bool isTextField(db::FieldType type) {
  return type == db::FieldType::Text || type == db::FieldType::Memo;
}

bool isIntegerField(db::FieldType type) {
  return type == db::FieldType::Byte || type == db::FieldType::Integer || type == db::FieldType::Long;
}

// One cell of a layout row: its kind from the field's type, then the label.
void writeCell(Grid& grid, long col, long row, db::FieldType type, const std::string& label) {
  if (isIntegerField(type))
    grid.setCellKind(col, row, CellKind::Integer);
  else if (!isTextField(type))
    grid.setCellKind(col, row, CellKind::Decimal, 1);
  // A numeric column can carry this wording instead of a number, so the cell's numeric kind is
  // replaced before the text is set. A Long field labelled 初出走 goes from Integer to StaticText.
  if (!isTextField(type) && label == kFirstStart) grid.setCellKind(col, row, CellKind::StaticText);
  grid.setText(col, row, label);
}

// The labellings of the fields of one layout, made once per build.
class LayoutRowWriter {
 public:
  explicit LayoutRowWriter(AnalyzerState& state) : state_(state) {}

  void write(const db::Recordset& record, Grid& grid, long row) {
    // The labelers take their names from the first record written, so one writer serves only
    // records with the same fields in the same order.
    if (labelers_.empty())
      for (int f = 0; f < record.fieldCount(); ++f) labelers_.emplace_back(state_, record.fieldName(f), "", true);
    for (int f = 0; f < record.fieldCount() && f < static_cast<int>(labelers_.size()); ++f)
      writeCell(grid, f + 1, row, record.fieldType(f), labelers_[static_cast<std::size_t>(f)].label(record.field(f)));
  }

 private:
  AnalyzerState& state_;
  std::vector<RangeLabeler> labelers_;
};

}  // namespace

void subSpreadHeadSet(const db::Recordset& record, Grid& grid, bool widthFlag, const std::vector<double>& widths) {
  const long fields = record.fieldCount();
  grid.setColumnCount(0);  // no kinds or widths of an earlier layout stay
  grid.setColumnCount(fields);
  for (long c = 1; c <= fields; ++c) grid.setTitle(c, record.fieldName(static_cast<int>(c - 1)));
  if (!widthFlag || fields < 1) return;
  // funIchiranSql puts the race key last, and that column is hidden here. With three fields and
  // widths {0, 80, 0}, column 1 gets 80, column 2 keeps its default and column 3 is hidden.
  grid.setColumnWidth(fields, 0);
  for (long c = 1; c < fields; ++c)
    if (static_cast<std::size_t>(c) < widths.size() && widths[static_cast<std::size_t>(c)] > 0)
      grid.setColumnWidth(c, widths[static_cast<std::size_t>(c)]);
}

// Unlike LayoutRowWriter, this calls funRangeName for every cell and keeps nothing between rows.
void subSpreadRowSet(AnalyzerState& state, const db::Recordset& record, Grid& grid, long row) {
  for (int f = 0; f < record.fieldCount(); ++f)
    writeCell(grid, f + 1, row, record.fieldType(f),
              funRangeName(state, record.fieldName(f), record.field(f), true, ""));
}

void subSpreadHyouji(AnalyzerState& state, Grid& list, const LayoutQuery& query, AnalysisWindowModel& window, Ui& ui) {
  try {
    if (list.rowCount() > 0) return;  // built already
    // This placeholder row marks the grid as built. It stays when the query is empty, there are no
    // runs, or the first run fails.
    list.setRowCount(1);
    if (query.sql.empty()) return;
    const Grid& runners = window.vaSpread4;
    const long runs = runners.rowCount();
    ListRowQuery rowQuery(state, query.sql);
    LayoutRowWriter writer(state);
    for (long i = 1; i <= runs; ++i) {
      ui.doEvents();
      // Checked right after doEvents, because a cancel by the user can arrive while events are
      // handled.
      if (ui.progressCancelled()) break;
      db::Recordset* record = rowQuery.open(runners.text(kRunnerListRaceKeyColumn, i),
                                            runners.text(kRunnerListResultKeyColumn, i),
                                            runners.text(kRunnerListHorseNumberColumn, i));
      if (i == 1) {
        if (!record) throw KvError(err::kObjectNotSet, err::kObjectNotSetText);
        // Drops the placeholder before the headings are set; the row count then grows with i.
        list.setRowCount(0);
        subSpreadHeadSet(*record, list, true, query.widths);
      }
      // The row is added even without a record, so row i keeps matching row i of the runner list.
      list.setRowCount(i);
      if (record && !record->eof()) writer.write(*record, list, i);
    }
  } catch (const KvError& e) {
    errorLogger().error(e, "subSpreadHyouji");
    ui.progressHide();
  }
}

void rememberLayoutColumnWidth(AnalyzerState& state, const std::string& layoutName, const std::string& title,
                               double width) {
  if (width <= 0) return;
  try {
    requireDbMain(state);
    // funIchiranSql reads サイズ back into widths, so the new width applies at the next build. The
    // grid titles are the item names used as column aliases, which is why the title can select the
    // row.
    state.dbMain->Execute("UPDATE 一覧表示設定 SET サイズ=" + db::numberText(width) + " WHERE 設定名=" +
                          sqlQuoted(layoutName) + " AND 項目名=" + sqlQuoted(title));
  } catch (const KvError& e) {
    errorLogger().error(e, "vaSpread1_ColWidthChange");
  }
}

}  // namespace kv::analyzer
