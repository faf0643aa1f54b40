#pragma once
// SyukeiOpenDialog (frmSyukeiOpen, "集計お気に入りを開く"): the list of
// aggregated favorites over SyukeiOpenModel; "OK" chooses the selected one.

#include <QDialog>

#include "analyzer/core/syukei/syukei_open_model.h"

class QListWidget;
class QPushButton;

namespace kv::analyzer::gui {

class SyukeiOpenDialog : public QDialog {
  Q_OBJECT

 public:
  // model has been loaded (Form_Load); its answer is left there.
  SyukeiOpenDialog(syukei::SyukeiOpenModel& model, QWidget* parent = nullptr);

 private:
  syukei::SyukeiOpenModel& model_;
  QListWidget* list1_;
  QPushButton* command1_;
  QPushButton* command2_;
};

}  // namespace kv::analyzer::gui
