#pragma once
// FavoriteOrganizerWindow (frmFavoSeiri, "お気に入りの整理（ダイレクト編集）"):
// the grid of all favorites over FavoriteOrganizerModel, filtered by group
// and author, sorted by a header click, edited in place, with the pop-up
// menu (copy, delete, group change, colour change). Every change goes to the
// store at once and the grid is read again.
//
// UI thread only. One window, not modal, owned by the main window.

#include <QWidget>
#include <functional>

#include "analyzer/core/favorites/favorite_organizer_model.h"
#include "analyzer/gui/analyzer_session.h"
#include "common/gui/grid_view.h"

class QComboBox;
class QMenu;
class QPushButton;

namespace kv::analyzer::gui {

class FavoriteOrganizerWindow : public QWidget {
  Q_OBJECT

 public:
  // showConditions: a favorite's conditions for the condition-display window
  // (its text, name and the grid's first visible row).
  using ShowConditions = std::function<void(const std::string& text, const std::string& name, long topRow)>;

  FavoriteOrganizerWindow(AnalyzerSession session, ShowConditions showConditions, QWidget* parent = nullptr);

  FavoriteOrganizerModel& model() { return model_; }
  // Load: the filter lists and the grid.
  void load();
  // subHyouji: the grid read again, then first visible row `topRow` (0: as it was).
  void subHyouji(long topRow = 0);

  QComboBox* cboGroup() const { return cboGroup_; }
  QComboBox* cboSaku() const { return cboSaku_; }
  kv::gui::GridView* vaSpread1() const { return vaSpread1_; }
  QMenu* mnu_migiclick() const { return menu_; }

  // The pop-up commands on the selected rows.
  void mnu_copy_Click();
  void mnu_del_Click();
  void mnuGroupChg_Click();
  void mnuColorChg_Click();
  // An in-place edit of a cell (what the grid's editor commits).
  void editCell(long col, long row, const std::string& text);

 private:
  void showGrid();
  void fillFilters();
  // The selected rows, first to last (nothing when no data row is selected).
  std::optional<std::pair<long, long>> selectedRows() const;
  void guarded(const char* procedure, const std::function<void()>& run);

  AnalyzerSession session_;
  ShowConditions showConditions_;
  FavoriteOrganizerModel model_;
  bool syncing_ = false;
  QComboBox* cboGroup_;
  QComboBox* cboSaku_;
  kv::gui::GridView* vaSpread1_;
  QPushButton* command1_;
  QMenu* menu_;
};

}  // namespace kv::analyzer::gui
