#pragma once
// MainWindow (MDIFrmKVAnalyze): the analyzer's multiple-document frame with
// the menu bar, the toolbar tlbMain, the status bar with the date and time,
// and the document windows: analysis windows, pair-bet windows and condition
// viewer windows. Every command acts on the active document window and hands
// its work to the core.
//
// UI thread only. The session outlives the window.

#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <map>
#include <memory>

#include "analyzer/core/favorites/favorite_dialog_values.h"
#include "analyzer/core/list/layout_chooser.h"
#include "analyzer/gui/analyzer_session.h"
#include "common/gui/window_placement.h"

namespace kv::analyzer::gui {

class AnalysisWindow;
class ConditionDisplayWindow;
class ConditionEditorWindow;
class ConditionViewerWindow;
class PairBetWindow;
class FavoriteOrganizerWindow;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  // Where the placement is kept: application = the program's title, section
  // = the window's name + "_Settings"; twips.
  static kv::gui::WindowPlacement placement();
  static constexpr float kDefaultWidth = 12000, kDefaultHeight = 9000;  // "標準の大きさ･位置に戻す"

  explicit MainWindow(AnalyzerSession session, QWidget* parent = nullptr);
  ~MainWindow() override;

  // LoadNewDoc: a new analysis window "Document n", shown and active.
  AnalysisWindow& LoadNewDoc();
  PairBetWindow& newPairBetWindow();

  // The active document window of each kind (nullptr when another kind or
  // none is active).
  AnalysisWindow* activeAnalysisWindow() const;
  PairBetWindow* activePairBetWindow() const;
  ConditionViewerWindow* activeViewerWindow() const;
  QMdiArea* mdiArea() const { return mdi_; }
  int documentCount() const { return intDocCount_; }

  // Menu items and toolbar buttons by name (mnuOpen, tlbAnalyzeExecute …).
  QAction* action(const QString& name) const;
  QToolBar* tlbMain() const { return toolbar_; }
  ConditionDisplayWindow& conditionDisplay();
  // The one condition editor frmJouken, made on first use.
  ConditionEditorWindow& conditionEditor();

  // The commands, by their menu names.
  void mnuOpen_Click();
  void mnuViewOpen_Click();
  void mnuSave_Click();
  void mnuSaveAs_Click();
  void mnuAnalyzeExecute_Click();
  void mnuKVGraph_Click();
  void mnuDefault_Click();
  void mnuVersion_Click();
  void mnuKVAHelp_Click();
  void mnuKVAkatu_Click();
  // The favorites commands (main_window_favorites.cpp).
  void mnuFavoOpen_Click();
  void mnuFavoMnt1_Click();
  void mnuFavoMnt2_Click();
  void mnuExport_Click();
  void mnuInport_Click();
  void mnuFavoSaiKeisan_Click();
  void mnuSyukeiFavoAdd_Click();
  void mnuSyukeiFavoOpen_Click();
  void mnuSyukeiFavorite_Click();
  // The favorites dialog (frmFavorite) as the favorites commands show it.
  FavoriteDialog favoriteDialog();
  // The one organizer window (frmFavoSeiri), made on first use.
  FavoriteOrganizerWindow& organizer();
  // Opens a condition file into a new analysis window (the open command
  // after its dialog). False when the file cannot be read.
  bool openConditionFile(const std::string& path);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  // Opens a page of the local help (KVAHELP.html, kvakatu.html) in the
  // desktop's browser: the app folder's copy when it has one, else the one
  // beside the programs. A failure is logged under `procedure`.
  void openHelpPage(const QString& fileName, const char* procedure);
  // A file that is missing or cannot be read is named in a message.
  bool conditionFileReadable(const std::string& path);
  void buildMenus();
  void buildToolbar();
  void buildStatusBar();
  QAction* addCommand(QMenu* menu, const char* name, const char* caption, std::function<void()> run);
  void addSeparator(QMenu* menu, const char* name);
  void fillWindowMenu();
  // One above the other (each the full width), or side by side.
  void tileDocuments(bool sideBySide);
  void showDocument(QWidget* document, const QString& caption);
  void refreshAnalysisWindow(AnalysisWindowModel& model);
  AnalysisWindow* windowOf(const AnalysisWindowModel& model) const;
  bool saveConditions(const std::string& dialogTitle, bool presetCaption, bool askAlways);
  // Runs a command that does its own reporting; other failures are logged
  // under `procedure` and shown.
  void guarded(const char* procedure, const std::function<void()>& run);
  void updateClock();

  AnalyzerSession session_;
  QMdiArea* mdi_;
  QToolBar* toolbar_;
  QMenu* mnuWindow_;
  QLabel* dateLabel_;
  QLabel* timeLabel_;
  QTimer clock_;
  std::map<QString, QAction*> actions_;
  int intDocCount_ = 0;
  LayoutChooser layoutChooser_;
  std::unique_ptr<ConditionDisplayWindow> conditionDisplay_;
  std::unique_ptr<ConditionEditorWindow> conditionEditor_;
  QPointer<FavoriteOrganizerWindow> organizer_;  // a child window of this one
};

}  // namespace kv::analyzer::gui
