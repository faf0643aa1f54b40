// The runner list on screen: a GridView over a Grid of 1,000,000 rows x 15
// columns, against the floor of a plain QTableView over an empty model of the
// same size (measured in the same run). Times the first paint (view made,
// shown and rendered to a pixmap) and a page-down (the key, then the render),
// as the median of several rounds of processor time, and prints each as a
// ratio to the floor. Runs offscreen unless QT_QPA_PLATFORM says otherwise.
//   grid_view_bench [ROUNDS]

#include <QAbstractTableModel>
#include <QKeyEvent>
#include <QPixmap>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "bench/bench_support.h"
#include "bench/million_row_list.h"
#include "common/gui/grid_view.h"
#include "common/gui/gui_application.h"

namespace {

constexpr int kViewWidth = 1400;
constexpr int kViewHeight = 900;
constexpr int kPageDowns = 20;

// The floor's model: the same shape, nothing to show.
class EmptyModel : public QAbstractTableModel {
 public:
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : kv::bench::kListRows; }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : kv::bench::kListColumns;
  }
  QVariant data(const QModelIndex&, int) const override { return {}; }
};

struct Times {
  std::vector<double> firstPaint, pageDown;
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void pageDown(QTableView& view) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
  QApplication::sendEvent(&view, &press);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
  QApplication::sendEvent(&view, &release);
}

// One round: a new view, its first paint, then page after page.
void measureRound(const std::function<std::unique_ptr<QTableView>()>& makeView, Times& times) {
  std::unique_ptr<QTableView> view;
  QPixmap shot;
  times.firstPaint.push_back(kv::bench::cpuSeconds([&] {
    view = makeView();
    view->resize(kViewWidth, kViewHeight);
    view->show();
    QCoreApplication::processEvents();
    shot = view->grab();
  }));
  view->setCurrentIndex(view->model()->index(0, 0));
  for (int page = 0; page < kPageDowns; ++page) {
    times.pageDown.push_back(kv::bench::cpuSeconds([&] {
      pageDown(*view);
      QCoreApplication::processEvents();
      shot = view->grab();
    }));
  }
  if (view->currentIndex().row() == 0) std::fprintf(stderr, "grid_view_bench: the page-down did not move\n");
}

void printLine(const char* what, double grid, double floor) {
  std::printf("%-12s GridView %8.2f ms   empty QTableView %8.2f ms   ratio %.2f\n", what, grid * 1e3, floor * 1e3,
              grid / floor);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  kv::gui::GuiApplication app(argc, argv, QStringLiteral("grid_view_bench"));
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

  std::printf("grid_view_bench: filling %ld rows x %ld columns\n", kv::bench::kListRows, kv::bench::kListColumns);
  std::unique_ptr<kv::Grid> grid = kv::bench::filledList();
  grid->setColumnWidth(9, 0);  // the keys are hidden, as in the list
  grid->setColumnWidth(10, 0);
  grid->setColumnBackColor(11, 0xCCFFFF);  // a coloured column, as rates are
  for (long row = 1; row <= grid->rowCount(); row += 14) grid->setBackColor(5, row, 0x99CCFF);  // winners' names

  EmptyModel emptyModel;
  Times gridTimes, floorTimes;
  // Alternating rounds: a change in the machine's load falls on both sides.
  for (int round = 0; round < rounds; ++round) {
    measureRound(
        [&] {
          auto view = std::make_unique<kv::gui::GridView>();
          view->setGrid(*grid);
          return std::unique_ptr<QTableView>(std::move(view));
        },
        gridTimes);
    measureRound(
        [&] {
          auto view = std::make_unique<QTableView>();
          view->setModel(&emptyModel);
          return view;
        },
        floorTimes);
  }

  std::printf("view %dx%d, %d rounds, median processor time\n", kViewWidth, kViewHeight, rounds);
  printLine("first paint", median(gridTimes.firstPaint), median(floorTimes.firstPaint));
  printLine("page-down", median(gridTimes.pageDown), median(floorTimes.pageDown));
  return 0;
}
