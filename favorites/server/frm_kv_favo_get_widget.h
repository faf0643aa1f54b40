#pragma once
// The progress window on screen: draws an FrmKVFavoGet model, shows and
// hides with it, and passes the 中止 button's click back. Created only when
// the server has a display.

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "favorites/server/frm_kv_favo_get.h"

namespace kv::favoget {

class FrmKVFavoGetWidget : public QWidget {
  Q_OBJECT

 public:
  // model must outlive the widget.
  explicit FrmKVFavoGetWidget(FrmKVFavoGet& model, QWidget* parent = nullptr);

  QLabel* lblMsg() const { return lblMsg_; }
  QLabel* lblFavoName() const { return lblFavoName_; }
  QLabel* lblRace() const { return lblRace_; }
  QPushButton* Command1() const { return command1_; }

 private:
  void showLabels();

  FrmKVFavoGet& model_;
  QLabel* lblMsg_;
  QLabel* lblFavoName_;
  QLabel* lblRace_;
  QPushButton* command1_;
};

}  // namespace kv::favoget
