/*
 * Runs the MDI frame: it creates the document windows, routes menu commands to the active one and
 * owns the condition display and editor that the analysis windows share. Documents are not kept in
 * a list of their own; they are found through the MDI area, by active window or by model address.
 * A document's tag holds its file path, and an empty tag means it has no file yet. Shared windows
 * reach back through hooks, which refresh the analysis window showing a changed model.
 */
#include "analyzer/gui/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTime>
#include <QUrl>
#include <filesystem>
#include <fstream>

#include "analyzer/core/engine/analysis.h"
#include "analyzer/core/export/csv_export.h"
#include "analyzer/core/export/text_report.h"
#include "analyzer/core/files/caption_from_path.h"
#include "analyzer/core/files/condition_text.h"
#include "analyzer/core/pairbet/pair_bet_analysis.h"
#include "analyzer/gui/about_dialog.h"
#include "analyzer/gui/analysis_window.h"
#include "analyzer/gui/condition_editor_window.h"
#include "analyzer/gui/condition_display_window.h"
#include "analyzer/gui/condition_viewer_window.h"
#include "analyzer/gui/favorite_organizer_window.h"
#include "analyzer/gui/guarded_command.h"
#include "analyzer/gui/pair_bet_window.h"
#include "analyzer/gui/program_launcher.h"
#include "common/errors.h"
#include "common/log/error_logger.h"

namespace kv::analyzer::gui {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

constexpr const char* kConditionFilter = "分析条件ファイル (*.kvb)|*.kvb|テキストファイル(*.txt)|*.txt";
constexpr const char* kConditionFilterKvb = "分析条件ファイル (*.kvb)|*.kvb";
constexpr const char* kNoResultForGraph = "分析実行を行わないとグラフは表示できません";
constexpr const char* kOneRowForGraph =
    "グラフを表示するには、集計キーを指定して分析し、結果が２行以上でなければなりません";
constexpr int kFrameChromeHeight = 110;  // menu bar, toolbar and status bar, in pixels
constexpr int kMinimumDocumentWidth = 480, kMinimumDocumentHeight = 320;
constexpr const char* kUnreadableFile = "条件ファイルを読み込めませんでした。";
constexpr const char* kSkippedConditions = "読み込めなかった条件があります（詳しくはログをご覧ください）。";

}  // namespace

// Used for both restore and store, so the position is read back under the same keys it was written
// with.
kv::gui::WindowPlacement MainWindow::placement() {
  return kv::gui::WindowPlacement(QString::fromUtf8(kAppTitle), QStringLiteral("MDIFrmKVAnalyze_Settings"),
                                  kv::gui::PlacementKeys{}, kv::gui::TwipsGeometry{0, 0, 9600, 7200});
}

MainWindow::MainWindow(AnalyzerSession session, QWidget* parent) : QMainWindow(parent), session_(session) {
  setObjectName(QStringLiteral("MDIFrmKVAnalyze"));
  setWindowTitle(QString::fromUtf8(kAppTitle));
  mdi_ = new QMdiArea(this);
  mdi_->setObjectName(QStringLiteral("mdiArea"));
  mdi_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  mdi_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(mdi_);

  try {
    // Comes before LoadNewDoc, because the first document is sized from the frame while the frame
    // is still hidden.
    placement().restore(*this);
    buildMenus();
    buildToolbar();
    buildStatusBar();
    // The graph add-in's commands only when it is registered.
    const bool graph = isAddInRegistered(session_.state, "KVGraph");
    // Needs the menus and toolbar built first: action() returns nullptr for a name that is not
    // registered.
    action(QStringLiteral("mnuKVGraph"))->setVisible(graph);
    action(QStringLiteral("tlbKVGraphExecute"))->setVisible(graph);
    LoadNewDoc();
  } catch (const std::exception& e) {
    // A failure is logged and the frame still comes up, but the steps after the failing one are
    // skipped.
    errorLogger().error(ErrorInfo{5, e.what()}, "Form_Load");
  }
}

MainWindow::~MainWindow() = default;

QAction* MainWindow::action(const QString& name) const {
  const auto found = actions_.find(name);
  return found == actions_.end() ? nullptr : found->second;
}

void MainWindow::showDocument(QWidget* document, const QString& caption) {
  document->setWindowTitle(caption);
  QMdiSubWindow* sub = mdi_->addSubWindow(document);
  // Closing the subwindow deletes it together with its document, so a document pointer must not be
  // kept beyond that.
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // The document's own size, within the frame's document area (before the
  // frame is first shown that area is not laid out yet: the frame's size,
  // less its menu, toolbar and status bar, stands for it).
  const QSize area = mdi_->isVisible() ? mdi_->viewport()->size() : size() - QSize(0, kFrameChromeHeight);
  // The minimum applies to the area, not to the document. A 900 x 700 document in an 800 x 500
  // area gets 800 x 500; in a 300 x 200 area the limit rises to 480 x 320, while a document
  // smaller than the limit keeps its size.
  sub->resize(document->size().boundedTo(area.expandedTo(QSize(kMinimumDocumentWidth, kMinimumDocumentHeight))));
  document->show();
  mdi_->setActiveSubWindow(sub);
}

// Creates an empty analysis document, shows it and returns it for the caller to fill. The counter
// is shared with the pair bet windows, so "Document 1" may be followed by "UMAREN 2". Numbers are
// not reused after a close.
AnalysisWindow& MainWindow::LoadNewDoc() {
  ++intDocCount_;
  AnalysisWindow::Shared shared;
  // Passed as functions, so that the display and the editor are built only when a document first
  // asks for them.
  shared.conditionDisplay = [this]() -> ConditionDisplayWindow& { return conditionDisplay(); };
  shared.conditionEditor = [this]() -> ConditionEditorWindow& { return conditionEditor(); };
  shared.layoutChooser = &layoutChooser_;
  auto* window = new AnalysisWindow(session_, shared);
  window->setCaption("Document " + std::to_string(intDocCount_));
  window->model().txtUser = session_.state.strUser;
  window->refreshFromModel();
  // The history's condition display must not outlive the window it refers to.
  const AnalysisWindowModel* model = &window->model();
  connect(window, &QObject::destroyed, this, [this, model] {
    // Closes the display only if it belongs to this document; another document's display stays as
    // it is.
    if (conditionDisplay_ && conditionDisplay_->model().owner() == model) {
      conditionDisplay_->model().cmdClose_Click();
      conditionDisplay_->present();
    }
    if (conditionEditor_) conditionEditor_->forget(*model);
  });
  showDocument(window, q(window->model().Caption));
  return *window;
}

PairBetWindow& MainWindow::newPairBetWindow() {
  ++intDocCount_;
  auto* window = new PairBetWindow(session_);
  window->setCaption("UMAREN " + std::to_string(intDocCount_));
  showDocument(window, q(window->model().Caption));
  return *window;
}

// Creates the one condition display on first use and returns the same window afterwards, whichever
// document asks.
ConditionDisplayWindow& MainWindow::conditionDisplay() {
  if (!conditionDisplay_) {
    ConditionDisplayWindow::Hooks hooks;
    // Gives the display a fresh document to load conditions into.
    hooks.loadNewDoc = [this]() -> AnalysisWindowModel& { return LoadNewDoc().model(); };
    hooks.modelChanged = [this](AnalysisWindowModel& model) { refreshAnalysisWindow(model); };
    hooks.refreshOrganizer = [this](long topRow) {
      // Tested at each call, since the organizer may not exist at that moment.
      if (organizer_) organizer_->subHyouji(topRow);
    };
    conditionDisplay_ = std::make_unique<ConditionDisplayWindow>(session_, hooks, this);
  }
  return *conditionDisplay_;
}

// Created on first use and shared by all analysis windows, like the condition display; its only
// hook redraws the document whose model it changed.
ConditionEditorWindow& MainWindow::conditionEditor() {
  if (!conditionEditor_) {
    ConditionEditorWindow::Hooks hooks;
    hooks.modelChanged = [this](AnalysisWindowModel& model) { refreshAnalysisWindow(model); };
    conditionEditor_ = std::make_unique<ConditionEditorWindow>(session_, hooks, this);
  }
  return *conditionEditor_;
}

AnalysisWindow* MainWindow::windowOf(const AnalysisWindowModel& model) const {
  // Matches by address, so two documents with equal captions or contents are not confused.
  // Documents of other kinds fail the cast and are passed over.
  for (QMdiSubWindow* sub : mdi_->subWindowList())
    if (auto* w = qobject_cast<AnalysisWindow*>(sub->widget()); w && &w->model() == &model) return w;
  return nullptr;
}

void MainWindow::refreshAnalysisWindow(AnalysisWindowModel& model) {
  // A model without a window is ignored, which covers a document that has been closed meanwhile.
  if (AnalysisWindow* w = windowOf(model)) w->refreshFromModel();
}

AnalysisWindow* MainWindow::activeAnalysisWindow() const {
  QMdiSubWindow* sub = mdi_->activeSubWindow();
  // Gives nullptr both when no document is active and when the active one is of another kind, so
  // callers can try one kind after another.
  return sub ? qobject_cast<AnalysisWindow*>(sub->widget()) : nullptr;
}

PairBetWindow* MainWindow::activePairBetWindow() const {
  QMdiSubWindow* sub = mdi_->activeSubWindow();
  return sub ? qobject_cast<PairBetWindow*>(sub->widget()) : nullptr;
}

ConditionViewerWindow* MainWindow::activeViewerWindow() const {
  QMdiSubWindow* sub = mdi_->activeSubWindow();
  return sub ? qobject_cast<ConditionViewerWindow*>(sub->widget()) : nullptr;
}

void MainWindow::guarded(const char* procedure, const std::function<void()>& run) {
  runGuarded(session_.ui, procedure, run);
}

bool MainWindow::conditionFileReadable(const std::string& path) {
  std::error_code ec;
  // The error_code overload reports a bad path as false instead of throwing. Opening the stream
  // also catches a file that exists but may not be read, and a directory fails the first test.
  if (std::filesystem::is_regular_file(path, ec) && std::ifstream(path, std::ios::binary)) return true;
  session_.ui.message(std::string(kUnreadableFile) + "\n" + path, MsgIcon::Exclamation);
  return false;
}

// Opens the file in a new document and returns false if it cannot be read. The user has then
// already been told, so callers need no message of their own.
bool MainWindow::openConditionFile(const std::string& path) {
  // Checked before LoadNewDoc, so an unreadable file does not leave an empty document behind.
  if (!conditionFileReadable(path)) return false;
  AnalysisWindow& window = LoadNewDoc();
  const int skipped = subJoukenLoad(session_.state, window.model(), path, JoukenLoadMode::File);
  window.setCaption(captionFromPath(path));
  // With the path in the tag, a later save writes to this file without asking.
  window.setTag(path);
  window.refreshFromModel();
  // Conditions that fail to load do not stop the others: the document stays open and the user is
  // told that some are missing.
  if (skipped != 0) session_.ui.message(std::string(kSkippedConditions) + "\n" + path, MsgIcon::Exclamation);
  return true;
}

void MainWindow::mnuOpen_Click() {
  const auto path = session_.ui.openFileName({"開く", kConditionFilter, {}, {}});
  // A cancelled dialog gives no path; that and an empty path both end the command silently.
  if (path && !path->empty()) guarded("mnuOpen_Click", [&] { openConditionFile(*path); });
}

void MainWindow::mnuViewOpen_Click() {
  const auto path = session_.ui.openFileName({"開く", kConditionFilter, {}, {}});
  if (!path || path->empty()) return;
  guarded("mnuViewOpen_Click", [&] {
    // Returning here leaves only the lambda, before a viewer is created.
    if (!conditionFileReadable(*path)) return;
    auto* viewer = new ConditionViewerWindow(session_);
    viewer->load(*path);
    viewer->setTag(*path);
    showDocument(viewer, q(captionFromPath(*path)));
    viewer->setCaption(captionFromPath(*path));
  });
}

// Saves the active analysis or viewer document. askAlways asks for a path even if the document has
// one; otherwise the dialog appears only while the tag is empty. presetCaption offers the caption
// as file name. Returns true only after a completed write: false means no suitable document, a
// cancelled dialog or a failed save.
bool MainWindow::saveConditions(const std::string& dialogTitle, bool presetCaption, bool askAlways) {
  AnalysisWindow* analysis = activeAnalysisWindow();
  ConditionViewerWindow* viewer = activeViewerWindow();
  if (!analysis && !viewer) return false;
  const std::string tag = analysis ? analysis->tag() : viewer->tag();
  std::string path = tag;
  if (askAlways || tag.empty()) {
    const std::string caption = analysis ? analysis->model().Caption : viewer->model().Caption;
    const auto chosen = session_.ui.saveFileName(
        {dialogTitle, askAlways ? kConditionFilter : kConditionFilterKvb, {}, presetCaption ? caption : std::string()});
    if (!chosen || chosen->empty()) return false;
    path = *chosen;
  }
  bool written = false;
  guarded("mnuSave_Click", [&] {
    // The save call works on a copy, so path stays as chosen for the caption and tag below.
    std::string target = path;
    if (analysis) {
      subJoukenSave(session_.state, analysis->model(), target, JoukenSaveMode::File, true, session_.ui);
      // Reached only when the save did not throw, so a failed save leaves the old caption and tag.
      // A plain save to the known path has nothing to change.
      if (askAlways || tag.empty()) {
        analysis->setCaption(captionFromPath(path));
        analysis->setTag(path);
      }
    } else {
      subJoukenSave(session_.state, viewer->model(), target, JoukenSaveMode::File, true, session_.ui);
      if (askAlways || tag.empty()) {
        viewer->setCaption(captionFromPath(path));
        viewer->setTag(path);
      }
    }
    // guarded() swallows exceptions, so this flag is how the caller learns that the save got to
    // its end.
    written = true;
  });
  return written;
}

void MainWindow::mnuSave_Click() { saveConditions("上書き保存", true, false); }
void MainWindow::mnuSaveAs_Click() { saveConditions("名前を付けて保存", false, true); }

// Runs the analysis of whichever document kind is active. A condition viewer has none, so the
// command then does nothing.
void MainWindow::mnuAnalyzeExecute_Click() {
  if (AnalysisWindow* w = activeAnalysisWindow()) {
    guarded("mnuAnalyzeExecute_Click", [&] { w->runAnalysis(); });
  } else if (PairBetWindow* p = activePairBetWindow()) {
    guarded("mnuAnalyzeExecute_Click", [&] { p->runAnalysis(); });
  }
}

// Exports the result table to the handoff file, then starts the graph program with a title. The
// table is checked first: fewer than two columns is reported as no analysis run, and a single row
// as too little to draw.
void MainWindow::mnuKVGraph_Click() {
  AnalysisWindow* w = activeAnalysisWindow();
  if (!w) return;
  const AnalysisWindowModel& m = w->model();
  if (m.vaSpread2.columnCount() < 2) {
    session_.ui.message(kNoResultForGraph);
    return;
  }
  if (m.vaSpread2.rowCount() <= 1) {
    session_.ui.message(kOneRowForGraph);
    return;
  }
  const std::string file = session_.state.catalog.strAppPath + "/" + kGraphHandoffFile;
  // The graph must not start on a file that was not written, for instance an older one left there.
  if (subExport(file, m.vaSpread2, session_.ui) != ExportOutcome::Written) return;
  std::string title = m.Caption + "【";
  bool first = true;
  for (const auto& key : m.txtKomoku) {
    // Skips empty slots, so keys in slots 0 and 2 only still join cleanly: caption X with keys A
    // and B gives "X【A、B】". Without keys the brackets stay empty.
    if (key.empty()) continue;
    if (!first) title += "、";
    title += key;
    first = false;
  }
  subGraphStart(session_.state, title + "】");
}

void MainWindow::mnuDefault_Click() {
  try {
    // Leaves the maximized or minimized state first, so that the default size applies to a normal
    // window.
    showNormal();
    kv::gui::WindowPlacement::apply(*this, {0, 0, kDefaultWidth, kDefaultHeight});
  } catch (const std::exception& e) {
    errorLogger().error(ErrorInfo{5, e.what()}, "mnuDefault_Click");
  }
}

void MainWindow::mnuVersion_Click() {
  try {
    AboutDialog about(this);
    about.setDescription(QStringLiteral("Kivo Vane for VELK\r\n") +
                         QStringLiteral("Copyright (C) Kivo Vane. All rights reserved."));
    about.exec();
  } catch (const std::exception& e) {
    errorLogger().error(ErrorInfo{5, e.what()}, "mnuVersion_Click");
  }
}

void MainWindow::mnuKVAHelp_Click() { openHelpPage(QStringLiteral("KVAHELP.html"), "mnuKVAHelp_Click"); }

void MainWindow::mnuKVAkatu_Click() { openHelpPage(QStringLiteral("kvakatu.html"), "mnuKVAkatu_Click"); }

void MainWindow::openHelpPage(const QString& fileName, const char* procedure) {
  // The help ships beside the programs; an app folder may carry its own.
  const QString inApp = q(session_.state.catalog.strAppPath) + QLatin1Char('/') + fileName;
  const QString beside = QApplication::applicationDirPath() + QLatin1Char('/') + fileName;
  // The page beside the program is the fallback and is not checked for existence; a failure to
  // open it shows up in the next step.
  const QString page = QFileInfo::exists(inApp) ? inApp : beside;
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(page)))
    errorLogger().error(ErrorInfo{53, "ヘルプを開けませんでした: " + page.toStdString()}, procedure);
}

void MainWindow::updateClock() {
  const QDate today = QDate::currentDate();
  dateLabel_->setText(today.toString(QStringLiteral("yyyy/MM/dd")));
  // The hour has no leading zero: five past nine in the morning shows as 9:05.
  timeLabel_->setText(QTime::currentTime().toString(QStringLiteral("H:mm")));
}

void MainWindow::buildStatusBar() {
  auto* bar = new QStatusBar(this);
  bar->setObjectName(QStringLiteral("stbStatus"));
  dateLabel_ = new QLabel(bar);
  dateLabel_->setObjectName(QStringLiteral("stbDate"));
  timeLabel_ = new QLabel(bar);
  timeLabel_->setObjectName(QStringLiteral("stbTime"));
  bar->addPermanentWidget(dateLabel_);
  bar->addPermanentWidget(timeLabel_);
  setStatusBar(bar);
  // Fills the labels at once; otherwise they would stay blank until the first timer tick a second
  // later. Both labels must exist by now.
  updateClock();
  connect(&clock_, &QTimer::timeout, this, &MainWindow::updateClock);
  clock_.start(1000);
}

void MainWindow::closeEvent(QCloseEvent* event) {
  try {
    // Every document runs its own close handling first; one that stays open
    // stops the quit.
    mdi_->closeAllSubWindows();
    if (!mdi_->subWindowList().isEmpty()) {
      // The quit is called off before anything else is touched: the shared windows stay open and
      // the placement is not stored.
      event->ignore();
      return;
    }
  } catch (const std::exception& e) {
    // An exception while closing documents is logged and does not stop the quit.
    errorLogger().error(ErrorInfo{5, e.what()}, "mnuQuit_Click");
  }
  // Either window may never have been created, as both are built on demand.
  if (conditionDisplay_) conditionDisplay_->close();
  if (conditionEditor_) conditionEditor_->close();
  // Stored while the window still exists and has its final geometry, for the constructor to
  // restore at the next start.
  placement().store(*this);
  errorLogger().notice("終了しました", "Form_Unload");
  event->accept();
}

}  // namespace kv::analyzer::gui
