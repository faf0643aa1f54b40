/*
 * Keeps the window state that depends on other state consistent: the favorite label and tab
 * captions follow the analysis kind, and the sort direction follows the previous header click. The
 * kind is changed through setAnalysisKind() so that the label changes with it, while captions are
 * worked out on request.
 */
#include "analyzer/core/model/analysis_window_model.h"

namespace kv::analyzer {

AnalysisWindowModel::AnalysisWindowModel() { setAnalysisKind(AnalysisKind::SingleHorse); }

void AnalysisWindowModel::setAnalysisKind(AnalysisKind kind) {
  kind_ = kind;
  if (kind == AnalysisKind::PairPartnerFlow)
    lblJiku = "軸馬のお気に入り";
  else if (kind == AnalysisKind::PairAxisFlow)
    lblJiku = "相手馬のお気に入り";
  else
    lblJiku.clear();  // the pair-bet favorite field is hidden
}

std::string AnalysisWindowModel::tabCaption(int tab) const {
  const bool pair = isPairBetKind(kind_);
  switch (tab) {
    case 0:
      return pair ? "条件設定【馬連】" : "条件設定";
    case 1:
      return pair ? "分析結果【馬連】" : "分析結果";
    case 2:
      return "一覧表示";
    case 3:
      return "分析結果履歴";
    default:
      return {};
  }
}

int AnalysisWindowModel::keyCount() const {
  // Stops at the first empty slot, so with slots 0, 1 and 3 filled the count is 2.
  int n = 0;
  while (n < kKeySlots && !txtKomoku[n].empty()) ++n;
  return n;
}

int AnalysisWindowModel::sortByHeaderClick(Grid& grid, long clickedColumn, long keyColumn) {
  // Repeated clicks on one column give 1, 2, 1 and so on. The clicked column is compared, not the
  // key column, and the click is remembered even when the grid is empty.
  const int order = (lastSortColumn == clickedColumn && lastSortOrder == 1) ? 2 : 1;
  lastSortColumn = clickedColumn;
  lastSortOrder = order;
  if (grid.rowCount() < 1 || grid.columnCount() < 1) return order;
  // The whole grid by the one key; the current cell moves to its top left.
  const RowSortKey key{keyColumn, static_cast<SortOrder>(order)};
  grid.setCurrentCol(1);
  grid.setCurrentRow(1);
  grid.sortRows(CellBlock{1, 1, grid.columnCount(), grid.rowCount()}, {&key, 1});
  return order;
}

}  // namespace kv::analyzer
