#pragma once
// frmDspSet "本日のお気に入り表示設定": the display-settings dialog over its
// model. Hidden items (List2) on the left, shown items in display order
// (List1) on the right, the buttons that move them between and within the
// lists, ＯＫ (saves in one transaction and closes) and キャンセル. A save that
// fails is reported and the dialog stays open with the lists as they were.

#include <QDialog>
#include <QListWidget>
#include <QPushButton>

#include "common/ui/ui.h"
#include "favorites/core/display_settings_model.h"

namespace kv::favorites::gui {

class DisplaySettingsDialog : public QDialog {
  Q_OBJECT

 public:
  // Reads the lists from the store (throws SqlError when it cannot).
  DisplaySettingsDialog(db::Connection& store, Ui& ui, QWidget* parent = nullptr);

  DisplaySettingsModel& model() { return model_; }
  QListWidget* List1() const { return list1_; }
  QListWidget* List2() const { return list2_; }

 private:
  void act(void (DisplaySettingsModel::*command)());
  void showModel();
  void save();
  QPushButton* button(const char* name, const QString& caption, void (DisplaySettingsModel::*command)());

  DisplaySettingsModel model_;
  Ui& ui_;
  QListWidget* list1_;
  QListWidget* list2_;
};

}  // namespace kv::favorites::gui
