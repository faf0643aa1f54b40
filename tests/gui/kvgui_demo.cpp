// kvgui_demo: the window foundation on a real display, for screenshots and
// for a person to try: a result grid with Japanese titles, decimals, colours
// and a hidden column ("グリッド表示の確認"), and the start-up window
// ("過去データ分析 for Kivo Vane") with a long status. Runs until both windows
// are closed.
//   kvgui_demo [--quit-after MS]
// Exit status: 0, 1 without a display, 2 bad arguments.

#include <QTimer>
#include <QVBoxLayout>
#include <cstdlib>
#include <iostream>
#include <string>

#include "common/gui/grid_view.h"
#include "common/gui/gui_application.h"
#include "common/gui/startup_window.h"

namespace {

// A distance-keyed analysis result: counts, rates coloured over their
// thresholds, one hidden sum.
void fillResult(kv::Grid& grid) {
  const char* titles[] = {"距離",     "総件数",   "１着件数", "２着件数", "３着件数", "着外件数", "勝率",
                          "連対率",   "複勝率",   "単回収率", "複回収率", "単配当合計", "戻り均等最低単回収率"};
  grid.setColumnCount(13);
  for (long col = 1; col <= 13; ++col) grid.setTitle(col, titles[col - 1]);
  for (long col = 1; col <= 13; ++col) grid.setColumnWidth(col, 10);
  grid.setColumnWidth(12, 0);
  grid.setColumnWidth(13, 16);
  const int distances[] = {1000, 1200, 1400, 1600, 1800, 2000, 2200, 2400, 2500, 3000, 3200, 3600};
  long row = 0;
  for (const int distance : distances) {
    row = grid.appendRow();
    const double runs = 1200 + (distance * 7) % 900;
    const double first = runs * (0.06 + (distance % 700) / 7000.0);
    const double second = runs * 0.07, third = runs * 0.072;
    grid.setText(1, row, std::to_string(distance) + "m");
    grid.setInteger(2, row, runs);
    grid.setInteger(3, row, first);
    grid.setInteger(4, row, second);
    grid.setInteger(5, row, third);
    grid.setInteger(6, row, runs - first - second - third);
    grid.setNumber(7, row, 100 * first / runs, 1);
    grid.setNumber(8, row, 100 * (first + second) / runs, 1);
    grid.setNumber(9, row, 100 * (first + second + third) / runs, 1);
    const double winReturn = 62 + (distance % 900) / 11.0, placeReturn = 70 + (distance % 500) / 19.0;
    grid.setNumber(10, row, winReturn, 1);
    grid.setNumber(11, row, placeReturn, 1);
    grid.setInteger(12, row, winReturn * runs);
    grid.setNumber(13, row, winReturn * 0.8, 1);
    if (100 * first / runs > 10) grid.setBackColor(7, row, 0x99CCFF);  // 0x00BBGGRR: orange
    if (winReturn > 100) grid.setBackColor(10, row, 0xCCFFCC);         // pale green
  }
}

}  // namespace

int main(int argc, char** argv) {
  int quitAfter = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--quit-after" && i + 1 < argc) {
      quitAfter = std::atoi(argv[++i]);
    } else {
      std::cerr << "使い方: kvgui_demo [--quit-after ミリ秒]\n";
      return 2;
    }
  }
  if (!kv::gui::requireDisplay("kvgui_demo", "", std::cerr)) return 1;
  kv::gui::GuiApplication app(argc, argv, QStringLiteral("kvgui_demo"));

  kv::Grid result;
  fillResult(result);
  QWidget gridWindow;
  gridWindow.setWindowTitle(QStringLiteral("グリッド表示の確認"));
  auto* view = new kv::gui::GridView(&gridWindow);
  view->setObjectName(QStringLiteral("vaSpread2"));
  view->setGrid(result);
  auto* layout = new QVBoxLayout(&gridWindow);
  layout->addWidget(view);
  gridWindow.move(40, 40);
  gridWindow.resize(1180, 420);
  gridWindow.show();

  kv::gui::StartupWindow startup(QStringLiteral("過去データ分析 for Kivo Vane"), QStringLiteral("1.2.70"));
  startup.move(320, 520);
  startup.present();
  startup.setStatus(QStringLiteral(
      "データベースの最適化中です\n（/home/kivo/デスクトップ/競馬データ/過去データ分析/KVAnalyze/KVAnalyze.mdb）"));

  if (quitAfter > 0) QTimer::singleShot(quitAfter, &app.qt(), &QApplication::quit);
  return app.exec();
}
