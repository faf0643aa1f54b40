#pragma once
// FavoriteTreeDialog (frmFavorite): the favorites dialog over
// FavoriteTreeModel in its five modes (add, open, organize, select, export
// selection). The tree is filled from a one-shot timer just after the dialog
// appears; every user action goes to the model and the tree is redrawn from
// it. In organize mode nothing reaches the store before OK, which writes
// everything in one transaction; Cancel drops it all.
//
// UI thread only. The values and the session outlive the dialog.

#include <QDialog>
#include <array>

#include "analyzer/core/favorites/favorite_dialog_values.h"
#include "analyzer/core/favorites/favorite_tree_model.h"
#include "analyzer/gui/analyzer_session.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace kv::analyzer::gui {

class FavoriteTreeWidget;

class FavoriteTreeDialog : public QDialog {
  Q_OBJECT

 public:
  FavoriteTreeDialog(AnalyzerSession session, FavoriteDialogValues& values, QWidget* parent = nullptr);

  FavoriteTreeModel& model() { return model_; }
  // The tree has been filled (the deferred first tick ran).
  bool isFilled() const { return filled_; }

  QTreeWidget* Tree() const;
  // The tree item of a node that is shown (nullptr for a removed node).
  QTreeWidgetItem* itemOf(int node) const;
  int nodeOf(const QTreeWidgetItem* item) const;

  // The favorites dialog as the favorites commands call it: shown modally,
  // the answers left in values.
  static FavoriteDialog shower(AnalyzerSession session, QWidget* parent);
  // A link's "参照": the dialog in select mode. A chosen favorite gives its
  // name and group = false, a chosen group its name and group = true; false
  // (nothing changed) when cancelled.
  static bool chooseLink(AnalyzerSession session, QWidget* parent, std::string& name, bool& group);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  friend class FavoriteTreeWidget;
  void fill();
  // Rebuilds the items from the model (after a move, a deletion, a new group).
  void redraw();
  void syncChecks();
  void itemChanged(QTreeWidgetItem* item);
  void okClicked();
  void cancelClicked();
  void newGroupClicked();
  void deleteClicked();
  void colorClicked();
  void doubleClicked(QTreeWidgetItem* item);
  // A favorite dropped on a node; refused moves change nothing.
  void dropped(int favorite, int target);
  void showNameColor();
  // Runs a handler; its failures go to the error log under its name.
  void guarded(const char* procedure, const std::function<void()>& run);

  AnalyzerSession session_;
  FavoriteDialogValues& values_;
  FavoriteTreeModel model_;
  bool filled_ = false;
  bool drawing_ = false;  // items are being set from the model

  FavoriteTreeWidget* tree_;
  QGroupBox* frmName_;
  QLineEdit* txtFavoName_;
  QCheckBox* chkHyouji_;
  QPushButton* cmdColor_;
  QLabel* lblMsg_;
  QPushButton* cmdNewGroup_;
  QPushButton* cmdDel_;
  QGroupBox* frmTaishou_;
  std::array<QRadioButton*, 3> optTaishou_{};
  QPushButton* okButton_;
  QPushButton* cancelButton_;
};

}  // namespace kv::analyzer::gui
