// kvanalyze_screens: KVAnalyze's start-up and windows on the app folder of
// KV_APPDIR / KV_WINDIR, brought into one state for a screenshot:
//   kvanalyze_screens [--open FILE.kvb] [--run] [--tab N] [--about] [--ready-file FILE]
// --open opens the condition file in an analysis window, --run analyses it,
// --tab selects the analysis window's tab (0 conditions … 3 history),
// --about shows the About box; --ready-file is written once that state is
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

#include "analyzer/core/engine/missing_odds_notice.h"
#include "analyzer/gui/analysis_window.h"
#include "analyzer/gui/analyzer_program.h"
#include "analyzer/gui/main_window.h"
#include "common/gui/gui_application.h"

int main(int argc, char** argv) {
  std::string file;
  std::string readyFile;
  bool run = false, about = false;
  int tab = -1;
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
    } else {
      std::cerr << "使い方: kvanalyze_screens [--open 条件ファイル.kvb] [--run] [--tab 0-3] [--about] [--ready-file FILE]\n";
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
  if (!file.empty() && main->openConditionFile(file)) {
    kv::analyzer::gui::AnalysisWindow* window = main->activeAnalysisWindow();
    main->mdiArea()->activeSubWindow()->showMaximized();
    if (run) window->runAnalysis();
    if (tab >= 0) window->SSTab1()->setCurrentIndex(tab);
  }
  // Ready once the windows have painted (the About box runs modally, so
  // the file is written from its event loop).
  QTimer::singleShot(500, main, [readyFile] {
    if (!readyFile.empty()) std::ofstream(readyFile) << "ready\n";
  });
  if (about) QTimer::singleShot(200, main, [main] { main->mnuVersion_Click(); });
  return app.exec();
}
