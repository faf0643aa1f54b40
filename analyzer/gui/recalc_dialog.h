#pragma once
// RecalcDialog (frmSaikeisan, "お気に入り一括再計算"): which favorites the
// recalculation runs on, over RecalcDialogModel. The recalculation itself
// runs after the dialog has closed.

#include <QDialog>
#include <array>

#include "analyzer/core/favorites/favorite_recalc.h"

class QComboBox;
class QPushButton;
class QRadioButton;

namespace kv::analyzer::gui {

class RecalcDialog : public QDialog {
  Q_OBJECT

 public:
  // Loads the group list from the store (SqlError on failure).
  RecalcDialog(db::Connection& store, QWidget* parent = nullptr);

  const RecalcDialogModel& model() const { return model_; }

 private:
  RecalcDialogModel model_;
  std::array<QRadioButton*, 3> optSai_{};
  QComboBox* cboGroup_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
};

}  // namespace kv::analyzer::gui
