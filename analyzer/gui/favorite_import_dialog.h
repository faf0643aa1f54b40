#pragma once
// FavoriteImportDialog (frmFavoInport, "お気に入りのインポート"): a prefix for
// every imported name and a group for every imported favorite, each used
// only while its check box is ticked. The window draws FavoInportDialogModel;
// the import itself runs after the dialog has closed.

#include <QDialog>

#include "analyzer/core/favorites/favorite_import.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kv::analyzer::gui {

class FavoriteImportDialog : public QDialog {
  Q_OBJECT

 public:
  explicit FavoriteImportDialog(QWidget* parent = nullptr);

  const FavoInportDialogModel& model() const { return model_; }

 private:
  void showFrames();

  FavoInportDialogModel model_;
  QCheckBox* chkName_;
  QGroupBox* frmName_;
  QLineEdit* txtName_;
  QCheckBox* chkGroup_;
  QGroupBox* frmGroup_;
  QLineEdit* txtGroup_;
  QPushButton* command2_;
  QPushButton* command3_;
};

}  // namespace kv::analyzer::gui
