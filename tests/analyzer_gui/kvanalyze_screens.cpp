// kvanalyze_screens: KVAnalyze's start-up and windows on the app folder of
// KV_APPDIR / KV_WINDIR, brought into one state for a screenshot:
//   kvanalyze_screens [--add-favorite FILE.kvb GROUP]… [--open FILE.kvb] [--run] [--tab N]
//                     [--about] [--editor 0|1|9] [--search] [--favorites] [--organizer]
//                     [--umaren AXIS [PARTNER]] [--ready-file FILE]
// --add-favorite analyses the condition file and stores it as a favorite of
// GROUP (named after the file) before anything is shown; --open opens the
// condition file in an analysis window, --run analyses it, --tab selects the
// analysis window's tab (0 conditions … 3 history), --about shows the About
// box; --editor opens the condition editor in that mode (0 on condition row
// 1, 1 for key slot 1 with 距離 chosen, 9 the list layouts), --search the
// search window of the item 騎手; --favorites the favorites dialog in its
// organize mode, --organizer the organizer grid, --umaren a pair-bet window
// analysing the BOX of AXIS (or the flow from AXIS to PARTNER); --ready-file is written once that state is
// shown (scripts/screenshots --wait-file waits for it). The notice about a race day without results
// is answered with OK. Runs until its windows are closed.
// Exit status: 0, 1 without a display or when start-up failed, 2 bad arguments.

#include <QApplication>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "analyzer/core/engine/missing_odds_notice.h"
#include "analyzer/core/favorites/favorite_add.h"
#include "analyzer/gui/analysis_window.h"
#include "analyzer/gui/condition_editor_window.h"
#include "analyzer/gui/analyzer_program.h"
#include "analyzer/gui/favorite_organizer_window.h"
#include "analyzer/gui/favorite_tree_dialog.h"
#include "analyzer/gui/main_window.h"
#include "analyzer/gui/pair_bet_window.h"
#include "common/gui/gui_application.h"

namespace {

using kv::analyzer::gui::ConditionEditorWindow;

// A click on the row showing `text` of the editor's group or item list.
void clickRow(ConditionEditorWindow& editor, const char* list, const char* text) {
  auto* table = editor.control<QTableWidget>(QString::fromLatin1(list));
  const auto found = table->findItems(QString::fromUtf8(text), Qt::MatchExactly);
  if (!found.isEmpty()) emit table->cellClicked(found.front()->row(), 0);
}

// The editor (and the search window) in the state of a screenshot.
void showEditor(kv::analyzer::gui::MainWindow& main, int mode, bool search) {
  kv::analyzer::gui::AnalysisWindow* window = main.activeAnalysisWindow();
  ConditionEditorWindow& editor = main.conditionEditor();
  if (mode == 9) {
    editor.openListLayout();
    return;
  }
  if (!window) return;
  if (mode == 1) {
    QTimer::singleShot(100, &editor, [&editor] {
      clickRow(editor, "sprSyurui", "レース条件");
      clickRow(editor, "sprKomoku", "距離");
    });
    editor.openKeyItem(window->model(), 1);
    return;
  }
  editor.openConditions(window->model(), 1);
  if (!search) return;
  clickRow(editor, "sprSyurui", "騎手・調教師");
  clickRow(editor, "sprKomoku", "騎手");
  QTimer::singleShot(100, &editor, [&editor] { editor.control<QPushButton>(QStringLiteral("cmdKen"))->click(); });
}

}  // namespace

int main(int argc, char** argv) {
  std::string file;
  std::string readyFile;
  bool run = false, about = false, search = false, favorites = false, organizer = false;
  int tab = -1, editorMode = -1;
  std::vector<std::pair<std::string, std::string>> addFavorites;  // file, group
  std::vector<std::string> umaren;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--open" && i + 1 < argc) {
      file = argv[++i];
    } else if (arg == "--run") {
      run = true;
    } else if (arg == "--tab" && i + 1 < argc) {
      tab = std::atoi(argv[++i]);
    } else if (arg == "--ready-file" && i + 1 < argc) {
      readyFile = argv[++i];
    } else if (arg == "--about") {
      about = true;
    } else if (arg == "--editor" && i + 1 < argc) {
      editorMode = std::atoi(argv[++i]);
    } else if (arg == "--search") {
      search = true;
      editorMode = 0;
    } else if (arg == "--add-favorite" && i + 2 < argc) {
      addFavorites.emplace_back(argv[i + 1], argv[i + 2]);
      i += 2;
    } else if (arg == "--favorites") {
      favorites = true;
    } else if (arg == "--organizer") {
      organizer = true;
    } else if (arg == "--umaren" && i + 1 < argc) {
      umaren.push_back(argv[++i]);
      if (i + 1 < argc && argv[i + 1][0] != '-') umaren.push_back(argv[++i]);
    } else {
      std::cerr << "使い方: kvanalyze_screens [--add-favorite 条件ファイル.kvb グループ]… [--open 条件ファイル.kvb] "
                   "[--run] [--tab 0-3] [--about] [--editor 0|1|9] [--search] [--favorites] [--organizer] "
                   "[--umaren 軸 [相手]] [--ready-file FILE]\n";
      return 2;
    }
  }
  if (!kv::gui::requireDisplay("kvanalyze_screens", "", std::cerr)) return 1;
  kv::gui::GuiApplication app(argc, argv, QString::fromUtf8(kv::analyzer::kAppTitle));
  kv::analyzer::gui::AnalyzerProgram program;
  kv::analyzer::gui::MainWindow* main = program.start();
  if (!main) {
    std::cerr << "kvanalyze_screens: 起動できませんでした: " << program.failure() << '\n';
    return 1;
  }
  // The newest race day of the demo data has no results yet; the analysis
  // says so once, and a person would press OK.
  QTimer notices;
  QObject::connect(&notices, &QTimer::timeout, [] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box && box->text().endsWith(QString::fromUtf8(kv::analyzer::kIncompleteDataMessage)))
      box->button(QMessageBox::Ok)->click();
  });
  notices.start(50);
  main->setGeometry(0, 0, 1400, 900);
  for (const auto& [path, group] : addFavorites) {
    if (!main->openConditionFile(path)) return 1;
    kv::analyzer::gui::AnalysisWindow* window = main->activeAnalysisWindow();
    window->runAnalysis();
    kv::analyzer::FavoriteDialogValues values;
    values.strFavoName = window->model().Caption;
    values.strFavoGroup = group;
    kv::analyzer::subFavoAdd(program.state(), window->model(), values, program.ui());
    main->mdiArea()->activeSubWindow()->close();
  }
  if (!umaren.empty()) {
    kv::analyzer::gui::PairBetWindow& window = main->newPairBetWindow();
    main->mdiArea()->activeSubWindow()->showMaximized();
    window.model().setSyurui(umaren.size() == 1 ? 1 : 0);
    for (std::size_t i = 0; i < umaren.size(); ++i) window.model().txtFavorite[i] = umaren[i];
    window.refreshFromModel();
    window.runAnalysis();
  }
  if (organizer) main->mnuFavoMnt2_Click();
  if (!file.empty() && main->openConditionFile(file)) {
    kv::analyzer::gui::AnalysisWindow* window = main->activeAnalysisWindow();
    main->mdiArea()->activeSubWindow()->showMaximized();
    if (run) window->runAnalysis();
    if (tab >= 0) window->SSTab1()->setCurrentIndex(tab);
  }
  // Ready once the windows have painted (the About box runs modally, so
  // the file is written from its event loop).
  QTimer::singleShot(editorMode >= 0 ? 1500 : 500, main, [readyFile] {
    if (!readyFile.empty()) std::ofstream(readyFile) << "ready\n";
  });
  if (about) QTimer::singleShot(200, main, [main] { main->mnuVersion_Click(); });
  if (editorMode >= 0) QTimer::singleShot(200, main, [main, editorMode, search] { showEditor(*main, editorMode, search); });
  if (favorites) QTimer::singleShot(200, main, [main] { main->mnuFavoMnt1_Click(); });
  return app.exec();
}
