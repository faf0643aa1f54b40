// GridView through real mouse events: header clicks, clicks, double clicks
// and right presses in grid coordinates, the user's column widths written to
// the grid in its unit, hidden columns, fixed rows and the selection kept in
// the grid.

#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>

#include "common/gui/grid_view.h"
#include "tests/gui/support/gui_test_main.h"

using kv::CellBlock;
using kv::Grid;
using kv::gui::GridView;

namespace {

// Four titled columns, the second hidden; five rows.
void fillGrid(Grid& grid) {
  grid.setColumnCount(4);
  const char* titles[] = {"馬名", "レースキー", "勝率", "単回収率"};
  for (long col = 1; col <= 4; ++col) grid.setTitle(col, titles[col - 1]);
  grid.setColumnWidth(1, 12);
  grid.setColumnWidth(2, 0);
  grid.setColumnWidth(3, 8);
  grid.setColumnWidth(4, 10);
  grid.setRowCount(5);
  for (long row = 1; row <= 5; ++row) {
    grid.setText(1, row, "馬" + std::to_string(row));
    grid.setText(2, row, "06246601" + std::to_string(row));
    grid.setNumber(3, row, row * 1.25, 1);
    grid.setNumber(4, row, row * 10.0, 1);
  }
}

QPoint cellCentre(GridView& view, long col, long row) {
  return view.visualRect(view.model()->index(static_cast<int>(row - 1), static_cast<int>(col - 1))).center();
}

}  // namespace

class GridViewTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    grid_ = std::make_unique<Grid>();
    fillGrid(*grid_);
    view_ = std::make_unique<GridView>();
    view_->setGrid(*grid_);
    view_->resize(640, 320);
    view_->show();
    QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
  }

  void cleanup() {
    view_.reset();
    grid_.reset();
  }

  void columnsTakeTheGridsWidthsAndRowsOneHeight() {
    GridView& view = *view_;
    QVERIFY(view.isColumnHidden(1));
    QVERIFY(!view.isColumnHidden(0));
    QCOMPARE(view.columnWidth(0), view.pixelsForWidth(12));
    QCOMPARE(view.columnWidth(3), view.pixelsForWidth(10));
    QVERIFY(view.pixelsForWidth(10) > view.pixelsForWidth(8));
    for (int pixels = 4; pixels <= 400; ++pixels) {  // a user's width comes back to the same pixels
      QCOMPARE(view.pixelsForWidth(view.widthForPixels(pixels)), pixels);
    }
    QCOMPARE(view.verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    QCOMPARE(view.rowHeight(0), view.rowHeight(4));
    QVERIFY(view.rowHeight(0) > view.fontMetrics().height());  // room for kana and kanji
    QCOMPARE(view.horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
  }

  // A window's wider unit: the widths take it, and a user's width still
  // comes back to the same pixels.
  void aWiderWidthUnit() {
    GridView& view = *view_;
    const int digitWidth = view.pixelsForWidth(10);
    view.setWidthUnit(1.9, 4);
    QCOMPARE(view.pixelsForWidth(10), static_cast<int>(std::lround(digitWidth * 1.9)) + 4);
    QCOMPARE(view.columnWidth(0), view.pixelsForWidth(12));
    for (int pixels = 4; pixels <= 400; ++pixels) QCOMPARE(view.pixelsForWidth(view.widthForPixels(pixels)), pixels);
  }

  void headerClickReportsTheGridColumn() {
    GridView& view = *view_;
    QSignalSpy header(&view, &GridView::headerClicked);
    QHeaderView* titles = view.horizontalHeader();
    const QPoint onThird(titles->sectionViewportPosition(2) + 10, titles->height() / 2);
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {}, onThird);
    QCOMPARE(header.count(), 1);
    QCOMPARE(header.at(0).at(0).toLongLong(), 3);
  }

  void clicksAndDoubleClicksReportColumnAndRow() {
    GridView& view = *view_;
    QSignalSpy clicked(&view, &GridView::cellClicked);
    QSignalSpy doubleClicked(&view, &GridView::cellDoubleClicked);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cellCentre(view, 4, 2));
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toLongLong(), 4);
    QCOMPARE(clicked.at(0).at(1).toLongLong(), 2);

    // A double click: a click, then the second press the system reports as a double click.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cellCentre(view, 1, 5));
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cellCentre(view, 1, 5));
    QCOMPARE(doubleClicked.count(), 1);
    QCOMPARE(doubleClicked.at(0).at(0).toLongLong(), 1);
    QCOMPARE(doubleClicked.at(0).at(1).toLongLong(), 5);
  }

  void rightButtonReportsTheCellAndWhereToPopUp() {
    GridView& view = *view_;
    QSignalSpy right(&view, &GridView::rightButtonPressed);
    QSignalSpy clicked(&view, &GridView::cellClicked);
    const QPoint at = cellCentre(view, 3, 4);
    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, at);
    QCOMPARE(right.count(), 1);
    QCOMPARE(right.at(0).at(0).toLongLong(), 3);
    QCOMPARE(right.at(0).at(1).toLongLong(), 4);
    QCOMPARE(right.at(0).at(2).toPoint(), view.viewport()->mapToGlobal(at));
    QCOMPARE(clicked.count(), 0);  // a right press is not a click

    QTest::mouseClick(view.viewport(), Qt::RightButton, {}, QPoint(630, 300));  // below the last row
    QCOMPARE(right.count(), 2);
    QCOMPARE(right.at(1).at(0).toLongLong(), 0);
    QCOMPARE(right.at(1).at(1).toLongLong(), 0);
  }

  void aUsersWidthChangeReachesTheGridOnceInItsUnit() {
    GridView& view = *view_;
    QSignalSpy widths(&view, &GridView::columnWidthChanged);
    QHeaderView* titles = view.horizontalHeader();
    const int y = titles->height() / 2;
    const int edge = titles->sectionViewportPosition(3) + titles->sectionSize(3) - 1;  // 単回収率's right edge
    const int before = titles->sectionSize(3);

    QTest::mousePress(titles->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    for (int step = 1; step <= 4; ++step) QTest::mouseMove(titles->viewport(), QPoint(edge + step * 10, y));
    QTest::mouseRelease(titles->viewport(), Qt::LeftButton, {}, QPoint(edge + 40, y));
    QTRY_COMPARE(widths.count(), 1);  // once for the whole drag

    QCOMPARE(titles->sectionSize(3), before + 40);
    const double reported = widths.at(0).at(1).toDouble();
    QCOMPARE(widths.at(0).at(0).toLongLong(), 4);
    QCOMPARE(reported, view.widthForPixels(before + 40));
    QVERIFY(reported > 10);
    QCOMPARE(grid_->columnWidth(4), reported);

    // Widths the program sets are not the user's.
    grid_->setColumnWidth(1, 20);
    grid_->setColumnWidth(2, 6);
    view.refreshColumnWidths();
    QTest::qWait(10);
    QCOMPARE(widths.count(), 1);
    QCOMPARE(view.columnWidth(0), view.pixelsForWidth(20));
    QVERIFY(!view.isColumnHidden(1));
    QCOMPARE(view.columnWidth(3), view.pixelsForWidth(reported));  // the user's width survives a re-read
  }

  void theSelectedBlockIsKeptInTheGrid() {
    GridView& view = *view_;
    QVERIFY(!grid_->selection());
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cellCentre(view, 1, 2));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(view, 3, 3));
    QCOMPARE(grid_->selection(), std::optional<CellBlock>(CellBlock{1, 2, 3, 3}));
    // The copy holds the hidden column too, as the grid's copies do.
    QCOMPARE(grid_->selectionText(), std::string("馬2\t062466012\t2.5\r\n馬3\t062466013\t3.8\r\n"));

    view.clearSelection();
    QVERIFY(!grid_->selection());
  }

  void refreshReadsTheChangedGrid() {
    GridView& view = *view_;
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cellCentre(view, 1, 1));
    QVERIFY(grid_->selection());
    const long row = grid_->appendRow();
    grid_->setText(1, row, "追加の馬");
    grid_->setColumnWidth(2, 5);
    grid_->setColumnWidth(4, 0);
    view.refresh();
    QCOMPARE(view.model()->rowCount(), 6);
    QCOMPARE(view.model()->index(5, 0).data().toString(), QString("追加の馬"));
    QVERIFY(!view.isColumnHidden(1));
    QVERIFY(view.isColumnHidden(3));
    QCOMPARE(view.rowHeight(5), view.rowHeight(0));
    QVERIFY(!grid_->selection());  // the view's selection went with the reset
  }

 private:
  std::unique_ptr<Grid> grid_;
  std::unique_ptr<GridView> view_;
};

KV_GUI_TEST_MAIN(GridViewTest)
#include "grid_view_test.moc"
