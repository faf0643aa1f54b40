#pragma once
// SearchWindow (frmSrch): the possible values of a code item, listed from
// the item's query on the store, for the condition editor's 検索 button. A
// click toggles a row, a double click selects it and takes the selection,
// several clicks and ＯＫ take several; the result is the "+"-joined names
// and codes. The rules live in SearchWindowModel.
//
// Modal, made for one search and destroyed after it.

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <optional>
#include <string>

#include "analyzer/core/model/search_window_model.h"
#include "common/gui/grid_view.h"

namespace kv::analyzer::gui {

class SearchWindow : public QDialog {
  Q_OBJECT

 public:
  // caption: the item name + "検索"; query: the item's Data text.
  SearchWindow(const std::string& caption, QWidget* parent = nullptr);

  // Loads query from store; the database's message when it cannot run.
  std::optional<std::string> load(db::Connection& store, const std::string& query);
  // Shows the window modally with the names of strSrchName selected; the
  // result of ＯＫ (or a double click), nothing when cancelled.
  std::optional<SearchWindowModel::Result> choose(const std::string& strSrchName);

  SearchWindowModel& model() { return model_; }
  kv::gui::GridView* vaSpread1() const { return grid_; }
  QLineEdit* txtSrch() const { return txtSrch_; }
  QPushButton* button(const char* name) const;

 private:
  void takeSelection();
  void findTyped();

  SearchWindowModel model_;
  kv::gui::GridView* grid_;
  QLineEdit* txtSrch_;
  std::optional<SearchWindowModel::Result> result_;
};

}  // namespace kv::analyzer::gui
