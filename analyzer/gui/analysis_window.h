#pragma once
// AnalysisWindow (frmKVAnalyze): the analyzer's document window over an
// AnalysisWindowModel. Four tabs: 条件設定 (conditions, favorite link,
// analysis kind, author, comment), 分析結果 (key slots, result grid, the
// twelve summary labels, copies and exports), 一覧表示 (runner list or a
// chosen list layout) and 分析結果履歴 (history). The window draws the model
// and hands every command to the core; after a command it shows the model
// again (refreshFromModel).
//
// UI thread only. The model is owned here; the session outlives the window.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>
#include <array>
#include <functional>

#include "analyzer/core/list/layout_chooser.h"
#include "analyzer/core/model/analysis_window_model.h"
#include "analyzer/gui/analyzer_session.h"
#include "analyzer/gui/key_slot_area.h"
#include "common/gui/grid_view.h"

class QMenu;

namespace kv::analyzer::gui {

class ConditionDisplayWindow;
class ConditionEditorWindow;

// Shown when an analysis stopped on an error (the error's text follows).
inline constexpr const char* kAnalysisFailedMessage = "分析できませんでした。\n";

class AnalysisWindow : public QWidget {
  Q_OBJECT

 public:
  // What the window needs from the main window: the one condition-display
  // window (frmJouRireki), the one condition editor (frmJouken) and the one
  // list-layout choice.
  struct Shared {
    std::function<ConditionDisplayWindow&()> conditionDisplay;
    std::function<ConditionEditorWindow&()> conditionEditor;
    LayoutChooser* layoutChooser = nullptr;
  };

  AnalysisWindow(AnalyzerSession session, Shared shared, QWidget* parent = nullptr);

  AnalysisWindowModel& model() { return model_; }
  const AnalysisWindowModel& model() const { return model_; }

  // Tag: the condition file the window was last opened from or saved to.
  const std::string& tag() const { return tag_; }
  void setTag(const std::string& path) { tag_ = path; }

  // The caption is the model's; setCaption changes both.
  void setCaption(const std::string& caption);

  // Shows everything the model holds (after the core changed it).
  void refreshFromModel();
  // subBunseki on this window. A cancelled run leaves the previous results
  // as they were. True when results were written.
  bool runAnalysis();

  // The pop-up commands: "コピー" (the grid of the shown tab, its selected
  // block) and "削除" (the current condition row, tab 0 only).
  void mnuCopy_Click();
  void mnuJdel_Click();

  // Controls, by their names.
  QTabWidget* SSTab1() const { return tabs_; }
  kv::gui::GridView* vaSpread1() const { return vaSpread1_; }
  kv::gui::GridView* vaSpread2() const { return vaSpread2_; }
  kv::gui::GridView* vaSpread3() const { return vaSpread3_; }
  kv::gui::GridView* vaSpread4() const { return vaSpread4_; }
  kv::gui::GridView* vaSpread5() const { return vaSpread5_; }
  KeySlotArea* keySlots() const { return keys_; }
  QWidget* resultArea() const { return resultArea_; }
  QLabel* lblKekka(int i) const { return lblKekka_[i]; }
  QLabel* lblIchiran() const { return lblIchiran_; }
  QRadioButton* optSyurui(int i) const { return optSyurui_[i]; }
  QLineEdit* txtUser() const { return txtUser_; }
  QPushButton* button(const char* name) const;

 signals:
  // The caption changed (the main window's window list follows).
  void captionChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* buildConditionPage();
  QWidget* buildResultPage();
  QWidget* buildListPage();
  QWidget* buildHistoryPage();
  QPushButton* addButton(const char* name, const char* caption, QWidget* parent);
  void connectGrids();
  // The two "参照" buttons: the favorites dialog in select mode.
  void connectFavoriteLinks();

  void showAnalysisKind();
  // The condition editor on condition row `row` (modeless).
  void editCondition(long row);
  void chooseKey(int slot);
  void chooseLayout();
  void showHistoryRow(long col, long row);
  void openListedRace(const Grid& list, long row, bool layoutList);
  void resultHeaderClicked(long col);
  void listHeaderClicked(kv::gui::GridView* view, long col);
  void exportCsv(bool list);
  void copySql();
  void copyListSql();
  // Asks what to do with unsaved changes; true when the window may close.
  bool confirmClose();

  AnalyzerSession session_;
  Shared shared_;
  AnalysisWindowModel model_;
  std::string tag_;
  bool syncing_ = false;  // controls are being set from the model

  QTabWidget* tabs_;
  kv::gui::GridView* vaSpread1_;
  kv::gui::GridView* vaSpread2_;
  kv::gui::GridView* vaSpread3_;
  kv::gui::GridView* vaSpread4_;
  kv::gui::GridView* vaSpread5_;
  QStackedWidget* listStack_;
  KeySlotArea* keys_;
  QWidget* resultArea_;
  std::array<QLabel*, 12> lblKekka_{};
  QLabel* lblIchiran_;
  QLineEdit* txtFavorite_;
  QCheckBox* chkFavoGroup_;
  QCheckBox* chkFavorite_;
  std::array<QLabel*, 2> lblHaving_{};
  std::array<QComboBox*, 2> cboHaving_{};
  std::array<QRadioButton*, 4> optSyurui_{};
  QLabel* lblJiku_;
  QLineEdit* txtJiku_;
  QPushButton* cmdFavorite1_;
  QCheckBox* chkJikuGroup_;
  QLineEdit* txtUser_;
  QPlainTextEdit* txtComment_;
  QCheckBox* chkSeigen_;
  QMenu* mnuHenshu_;
  QMenu* mnuJouken_;
};

}  // namespace kv::analyzer::gui
