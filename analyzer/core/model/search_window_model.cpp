/*
 * Loads a query into a grid and keeps the selection only as cell colours, so no separate list of
 * selected rows has to follow a sort. load resets the grid and the sort memory, activate then
 * marks the rows already named in the caller's text, and result reads the colours back into joined
 * strings. Changes to the selection go through setSelected, which paints whole rows.
 */
#include "analyzer/core/model/search_window_model.h"

#include <array>
#include <set>

#include "common/db/value.h"
#include "common/errors.h"
#include "common/log/error_logger.h"

namespace kv::analyzer {
namespace {

// The names of strSrchName: split at "+", "＋" and CR, LF dropped.
std::set<std::string> namesOf(std::string_view text) {
  static constexpr std::string_view kFullWidthPlus = "＋";
  std::set<std::string> names;
  std::string current;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The full-width plus takes more than one byte, so it is compared as a substring and its
    // remaining bytes are skipped below; the loop's own increment covers the last one. "A+B", CR,
    // LF, "C" gives A, B and C.
    if (text[i] == '+' || text[i] == '\r' || text.substr(i, kFullWidthPlus.size()) == kFullWidthPlus) {
      names.insert(current);
      current.clear();
      if (text[i] != '+' && text[i] != '\r') i += kFullWidthPlus.size() - 1;
    } else if (text[i] != '\n') {
      current += text[i];
    }
  }
  names.insert(current);
  // Adjacent separators or an empty text leave an empty name, which would otherwise select rows
  // whose first column is blank.
  names.erase(std::string());
  return names;
}

}  // namespace

std::optional<std::string> SearchWindowModel::load(db::Connection& store, const std::string& query) {
  vaSpread1.setRowCount(0);
  vaSpread1.setColumnCount(0);
  // Forgetting the last sort makes the first click on a new result ascending, even on the column
  // clicked before.
  lastSortColumn_ = 0;
  lastOrder_ = SortOrder::None;
  try {
    auto rows = store.openSnapshot(query);
    const int fields = rows->fieldCount();
    vaSpread1.setColumnCount(fields);
    for (int f = 0; f < fields; ++f) vaSpread1.setTitle(f + 1, rows->fieldName(f));
    for (; !rows->eof(); rows->MoveNext()) {
      const long row = vaSpread1.appendRow();
      for (int f = 0; f < fields; ++f) {
        vaSpread1.setText(f + 1, row, db::toText(rows->field(f)));
        vaSpread1.setBackColor(f + 1, row, kSearchUnselectedColor);
      }
    }
    rows->Close();
    return std::nullopt;
  } catch (const KvError& e) {
    errorLogger().error(e, "cmdKen_Click");
    // The failure may come after some rows were appended, so a partial result is dropped here.
    vaSpread1.setRowCount(0);
    vaSpread1.setColumnCount(0);
    return std::string(e.what());
  }
}

void SearchWindowModel::activate(std::string_view strSrchName) {
  const auto names = namesOf(strSrchName);
  // Rows not named are deselected too, so this replaces the selection instead of adding to it.
  for (long row = 1; row <= vaSpread1.rowCount(); ++row) setSelected(row, names.count(vaSpread1.text(1, row)) > 0);
}

bool SearchWindowModel::isSelected(long row) const {
  return vaSpread1.backColor(1, row) == kSearchSelectedColor;
}

void SearchWindowModel::setSelected(long row, bool selected) {
  // Rows outside the data, the title row 0 included, are ignored, so toggling them changes
  // nothing.
  if (row < 1 || row > vaSpread1.rowCount()) return;
  for (long col = 1; col <= vaSpread1.columnCount(); ++col)
    vaSpread1.setBackColor(col, row, selected ? kSearchSelectedColor : kSearchUnselectedColor);
}

void SearchWindowModel::clearSelection() {
  for (long row = 1; row <= vaSpread1.rowCount(); ++row) setSelected(row, false);
}

long SearchWindowModel::registeredColumn() const {
  for (long col = 1; col <= vaSpread1.columnCount(); ++col)
    if (vaSpread1.title(col) == kRegisteredTitle) return col;
  return 0;
}

bool SearchWindowModel::isStruck(long row) const {
  const long col = registeredColumn();
  return col > 0 && vaSpread1.text(col, row) == kStruckValue;
}

SortOrder SearchWindowModel::headerClick(long col) {
  if (col < 1 || col > vaSpread1.columnCount()) return SortOrder::None;
  // Clicks on columns 2, 2, 2, 3 sort ascending, descending, ascending, ascending.
  const SortOrder order = col == lastSortColumn_ && lastOrder_ == SortOrder::Ascending ? SortOrder::Descending
                                                                                        : SortOrder::Ascending;
  lastSortColumn_ = col;
  lastOrder_ = order;
  if (vaSpread1.rowCount() > 1) {
    const std::array<RowSortKey, 1> keys{RowSortKey{col, order}};
    vaSpread1.sortRows(CellBlock{1, 1, -1, -1}, keys);
  }
  return order;
}

long SearchWindowModel::findRow(std::string_view text) const {
  for (long row = 1; row <= vaSpread1.rowCount(); ++row)
    if (std::string_view(vaSpread1.text(1, row)).substr(0, text.size()) == text) return row;
  return 0;
}

SearchWindowModel::Result SearchWindowModel::result() const {
  Result r;
  bool first = true;
  for (long row = 1; row <= vaSpread1.rowCount(); ++row) {
    if (!isSelected(row)) continue;
    // The separator depends on earlier selected rows, not on their text, so a blank code keeps its
    // place and names and codes stay aligned: A/01 and B/02 give "A+B" and "01+02".
    const std::string sep = first ? "" : "+";
    r.names += sep + vaSpread1.text(1, row);
    if (vaSpread1.columnCount() > 1) r.codes += sep + vaSpread1.text(2, row);
    first = false;
  }
  return r;
}

}  // namespace kv::analyzer
