#pragma once
// ConditionEditorWindow (frmJouken): the condition editor over a
// ConditionEditorModel. Groups (sprSyurui), items (sprKomoku), the run
// (optTaishou 0–10) and one input panel per item Type (frames frmJouken_0 …
// frmJouken_7, one visible at a time) build a condition row of an analysis
// window (mode 0, modeless), an aggregation key (mode 1, modal) or the items
// of a list layout (mode 9, modal). The extended mode takes a free SQL text.
//
// One instance, owned by the main window, hidden between uses; its controls
// keep their last contents. UI thread only.

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <array>
#include <functional>
#include <memory>

#include "analyzer/core/conditions/condition_editor_model.h"
#include "analyzer/core/list/list_layout_editor.h"
#include "analyzer/gui/analyzer_session.h"

namespace kv::analyzer::gui {

class ConditionEditorWindow : public QDialog {
  Q_OBJECT

 public:
  // modelChanged: the target window's model was written (the window redraws it).
  struct Hooks {
    std::function<void(AnalysisWindowModel&)> modelChanged;
  };

  ConditionEditorWindow(AnalyzerSession session, Hooks hooks, QWidget* parent = nullptr);
  ~ConditionEditorWindow() override;

  // The conditions button (row 1) or a click on a condition row: mode 0,
  // shown modeless.
  void openConditions(AnalysisWindowModel& target, long row);
  // A key slot's ▼: mode 1, modal. True when a key was written.
  bool openKeyItem(AnalysisWindowModel& target, int slot);
  // The main window's 一覧表示設定: mode 9, modal.
  void openListLayout();
  // The analysis window `target` is closing: the editor lets go of it.
  void forget(const AnalysisWindowModel& target);

  ConditionEditorModel* model() const { return model_.get(); }
  const ListLayoutEditor& layoutEditor() const { return layouts_; }

  // Controls by their names (frames "frmJouken_0" …, "chkSen_3", "cmdOk").
  template <typename T>
  T* control(const QString& name) const { return findChild<T*>(name); }

 private:
  // Building (condition_editor_panels.cpp).
  void buildLists();
  void buildTargets();
  void buildPanels();
  QGroupBox* buildChoicePanel();
  QGroupBox* buildRangePanel();
  QGroupBox* buildListRangePanel();
  QGroupBox* buildDirectPanel();
  QGroupBox* buildDatePanel();
  QGroupBox* buildComparisonPanel();
  QGroupBox* buildLayoutPanel();
  QGroupBox* buildKeyUnitPanel();
  void buildExtended();
  void layOut();

  // Behaviour.
  void startMode(JoukenMode mode);
  void showLists();
  void showTargets();
  void showPanel();
  void readPanel();
  void showKeyUnit();
  void showLayouts();
  void groupClicked(int row);
  void itemClicked(int row);
  void itemDoubleClicked(int row);
  void targetClicked(int target);
  void cmdOk_Click();
  void cmdCan_Click();
  void cmdKaku_Click();
  void cmdKakutei_Click();
  void cmdKen_Click();
  void setExtended(bool on, const std::string& text);
  void cmdNewSet_Click();
  void cmdDlSet_Click();
  bool saveLayout();

  AnalyzerSession session_;
  Hooks hooks_;
  std::unique_ptr<ConditionEditorModel> model_;
  ListLayoutEditor layouts_;
  bool placed_ = false;
  bool showing_ = false;  // controls are being set from the model

  QTableWidget* sprSyurui_;
  QTableWidget* sprKomoku_;
  QGroupBox* frmTaishou_;
  std::array<QRadioButton*, 11> optTaishou_{};
  QWidget* panelArea_;
  std::array<QGroupBox*, 8> frames_{};
  std::array<QLabel*, 5> lblMsg_{};
  std::array<QCheckBox*, 25> chkSen_{};
  std::array<QLineEdit*, 2> txtHani_{};
  QCheckBox* chkHatu_;
  std::array<QComboBox*, 2> cboHani_{};
  QLineEdit* txtData_;
  QLineEdit* txtData2_;
  QPushButton* cmdKen_;
  QCheckBox* chkNot_;
  QCheckBox* chkAnd_;
  QLabel* lblAnd_;
  QLabel* lblMsg2_;
  std::array<QDateEdit*, 2> dtpDate_{};
  QComboBox* cboSiki_;
  QComboBox* cboFugou_;
  QLineEdit* txtValue_;
  QLabel* lblZen_;
  QComboBox* cboIchiran_;
  QListWidget* List1_;
  std::array<QRadioButton*, 4> optRangeType_{};
  std::array<QLineEdit*, 2> txtRangeValue_{};
  QLabel* lblRangeMsg_;
  QPushButton* cmdKaku_;
  QLabel* lblKaku_;
  QPlainTextEdit* txtKaku_;
  QPushButton* cmdKakutei_;
  QLabel* lblWaitMsg_;
  QPushButton* cmdOk_;
  QPushButton* cmdCan_;
};

}  // namespace kv::analyzer::gui
