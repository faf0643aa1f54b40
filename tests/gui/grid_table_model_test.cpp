// GridTableModel over a Grid: what each cell shows, the header row, colours,
// editing and the owner's change notices, with QAbstractItemModelTester
// watching every change.

#include <QAbstractItemModelTester>
#include <QColor>
#include <QSignalSpy>
#include <QtTest>

#include "common/gui/grid_table_model.h"
#include "tests/gui/support/gui_test_main.h"

using kv::CellKind;
using kv::Grid;
using kv::gui::GridTableModel;

namespace {

// Both are compared as ints with what TextAlignmentRole returns, so the vertical flag has to be
// part of them.
constexpr auto kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr auto kLeft = Qt::AlignLeft | Qt::AlignVCenter;

// Three titled columns, the second hidden, two data rows.
void fillSmallGrid(Grid& grid) {
  // Grid calls take the column first and count both from 1, while a model index takes the row
  // first and counts from 0: grid cell (3, 1) is model.index(0, 2).
  grid.setColumnCount(3);
  grid.setTitle(1, "馬名");
  grid.setTitle(2, "レースキー");
  grid.setTitle(3, "勝率");
  // Width 0 is what hides a column; its title and texts stay in the grid.
  grid.setColumnWidth(2, 0);
  grid.setRowCount(2);
  grid.setText(1, 1, "キタノカゼ");
  grid.setText(2, 1, "0624660101");
  grid.setNumber(3, 1, 12.345, 1);
  grid.setText(1, 2, "ミナミノソラ");
  // 7.25 is exact in binary, so at one place it is a true tie: it shows as 7.3, where rounding
  // half to even would give 7.2.
  grid.setNumber(3, 2, 7.25, 1);
}

}  // namespace

// QtTest runs each private slot as a test, and every test builds its own Grid and model, so none
// depends on what another left behind.
class GridTableModelTest : public QObject {
  Q_OBJECT

 private slots:
  void rowZeroIsTheHeaderAndHiddenColumnsKeepTheirData() {
    Grid grid;
    fillSmallGrid(grid);
    GridTableModel model(grid);
    // The tester listens to the model's signals and reports a broken model contract as a failure
    // of the running test, so it must exist before the changes it is to watch.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    // The title row is not counted: two data rows give 2.
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("馬名"));
    QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QString("勝率"));
    QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::ToolTipRole).toString(), QString("勝率"));
    // The vertical header shows the grid's own row number, so section 1 reads 2.
    QCOMPARE(model.headerData(1, Qt::Vertical).toInt(), 2);
    QCOMPARE(model.data(model.index(0, 0)).toString(), QString("キタノカゼ"));
    QCOMPARE(model.data(model.index(0, 1)).toString(), QString("0624660101"));  // hidden, still there
    QCOMPARE(model.data(model.index(0, 2)).toString(), QString("12.3"));
    QCOMPARE(model.data(model.index(1, 2)).toString(), QString("7.3"));
    QCOMPARE(GridTableModel::gridColumn(model.index(1, 2)), 3L);
    QCOMPARE(GridTableModel::gridRow(model.index(1, 2)), 2L);
  }

  void cellsShowAsTheGridShowsThem_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QVariant>("content");  // double: a number, QString: a text
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("alignment");

    // 0.125 is exact in binary, so the tie is real; half to even would show 0.12.
    QTest::newRow("decimal rounds half away from zero") << int(CellKind::Decimal) << QVariant(0.125) << 2
                                                        << "0.13" << int(kRight);
    QTest::newRow("decimal keeps its places") << int(CellKind::Decimal) << QVariant(85.0) << 1 << "85.0"
                                              << int(kRight);
    QTest::newRow("negative decimal") << int(CellKind::Decimal) << QVariant(-0.125) << 2 << "-0.13" << int(kRight);
    QTest::newRow("integer") << int(CellKind::Integer) << QVariant(12.5) << 0 << "13" << int(kRight);
    // Text that reads as a number, spaces and exponent included, is formatted like one: 1E+3 at
    // one place becomes 1000.0.
    QTest::newRow("number typed into a decimal cell") << int(CellKind::Decimal) << QVariant(QString(" 1E+3 ")) << 1
                                                      << "1000.0" << int(kRight);
    // In a decimal cell the kind decides the alignment, so even a word goes right.
    QTest::newRow("text in a decimal cell stays text") << int(CellKind::Decimal) << QVariant(QString("取消"))
                                                       << 1 << "取消" << int(kRight);
    // In a plain cell the content decides: a number goes right, a text left. The 0 places do not
    // round here, or 0.5 could not show as 0.5.
    QTest::newRow("number in a plain cell") << int(CellKind::Edit) << QVariant(0.5) << 0 << "0.5" << int(kRight);
    QTest::newRow("text in a plain cell") << int(CellKind::Edit) << QVariant(QString("東京")) << 0 << "東京"
                                          << int(kLeft);
    QTest::newRow("static text") << int(CellKind::StaticText) << QVariant(QString("芝")) << 0 << "芝" << int(kLeft);
    QTest::newRow("empty plain cell") << int(CellKind::Edit) << QVariant(QString()) << 0 << "" << int(kLeft);
  }

  void cellsShowAsTheGridShowsThem() {
    QFETCH(int, kind);
    QFETCH(QVariant, content);
    QFETCH(int, places);
    QFETCH(QString, shown);
    QFETCH(int, alignment);

    Grid grid;
    grid.setColumnCount(1);
    grid.setRowCount(1);
    // The places are given with the kind, because setNumber below passes none: 85.0 shows as 85.0
    // only through the 1 set here.
    grid.setCellKind(1, 1, static_cast<CellKind>(kind), places);
    if (content.typeId() == QMetaType::Double) {
      grid.setNumber(1, 1, content.toDouble());
    } else {
      grid.setText(1, 1, content.toString().toStdString());
    }
    GridTableModel model(grid);
    const QModelIndex cell = model.index(0, 0);
    QCOMPARE(model.data(cell).toString(), shown);
    QCOMPARE(model.data(cell, Qt::TextAlignmentRole).toInt(), alignment);
  }

  void backgroundIsTheCellColour() {
    Grid grid;
    fillSmallGrid(grid);
    grid.setBackColor(1, 1, 0x0000FF);          // 0x00BBGGRR: red
    grid.setBackColor(1, 2, 0x80FF00);          // green 0xFF, blue 0x80
    grid.setColumnBackColor(3, 0xFF0000);       // blue, every row
    GridTableModel model(grid);
    QCOMPARE(model.data(model.index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 0, 0));
    QCOMPARE(model.data(model.index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(0, 255, 0x80));
    QCOMPARE(model.data(model.index(0, 2), Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 255));
    QCOMPARE(model.data(model.index(1, 2), Qt::BackgroundRole).value<QColor>(), QColor(0, 0, 255));
    // An invalid QVariant, unlike a white colour, leaves the background to the view's own style.
    QVERIFY(!model.data(model.index(0, 1), Qt::BackgroundRole).isValid());  // nobody coloured it
  }

  void editsReachTheGridOnlyWhereAllowed() {
    Grid grid;
    fillSmallGrid(grid);
    grid.setColumnLocked(1, true);
    grid.setCellKind(2, 2, CellKind::StaticText);
    GridTableModel model(grid);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    // This cell is neither locked nor static text, so the refusal comes from the model itself,
    // which starts out read-only.
    QVERIFY(!(model.flags(model.index(0, 2)) & Qt::ItemIsEditable));
    QVERIFY(!model.setData(model.index(0, 2), "9.99"));
    QCOMPARE(grid.text(3, 1), std::string("12.3"));

    model.setEditable(true);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The edit is rounded to the cell's one place before it is stored: 3.14159 leaves 3.1 in the
    // grid as the number, not just on screen.
    QVERIFY(model.setData(model.index(0, 2), "3.14159"));
    QCOMPARE(grid.number(3, 1), std::optional<double>(3.1));
    QCOMPARE(model.data(model.index(0, 2)).toString(), QString("3.1"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(0, 2));

    QVERIFY(!model.setData(model.index(0, 0), "別の馬"));  // locked column
    QCOMPARE(grid.text(1, 1), std::string("キタノカゼ"));
    QVERIFY(!model.setData(model.index(1, 1), "x"));  // static text
    // Column 2 is hidden but not locked, so its cells still count as editable.
    QVERIFY(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
  }

  void theShapeChangesOnlyWhenTheOwnerSaysSo() {
    Grid grid;
    fillSmallGrid(grid);
    GridTableModel model(grid);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

    // The owner changes the grid first and tells the model afterwards; until then the model keeps
    // answering with its old row count.
    grid.appendRow();
    grid.appendRow();
    grid.setText(1, 4, "ヒガシノウミ");
    QCOMPARE(model.rowCount(), 2);  // not told yet
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    model.gridRowsAppended();
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(inserted.count(), 1);
    // Arguments 1 and 2 of rowsInserted are the first and last new row from 0, so grid rows 3 and
    // 4 arrive as 2 and 3 in a single signal.
    QCOMPARE(inserted.at(0).at(1).toInt(), 2);
    QCOMPARE(inserted.at(0).at(2).toInt(), 3);
    QCOMPARE(model.data(model.index(3, 0)).toString(), QString("ヒガシノウミ"));

    grid.sortRows({1, 1, 3, 4}, std::vector<kv::RowSortKey>{{1, kv::SortOrder::Descending}});
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.gridRowsChanged(1, 99);  // clamped to the rows there are
    QCOMPARE(changed.count(), 1);
    // Argument 1 is the bottom right corner: row 99 is cut to grid row 4, and the range reaches
    // the last column.
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model.index(3, 2));

    // Columns grow from 3 to 4 while rows drop from 4 to 1; one reset covers both.
    grid.setColumnCount(4);
    grid.setTitle(4, "複勝率");
    grid.setRowCount(1);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    model.gridReset();
    QCOMPARE(reset.count(), 1);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.columnCount(), 4);
    QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QString("複勝率"));

    grid.setTitle(1, "馬名（カナ）");
    QSignalSpy titles(&model, &QAbstractItemModel::headerDataChanged);
    model.gridTitlesChanged();
    QCOMPARE(titles.count(), 1);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("馬名（カナ）"));
  }

  void aGridThatShrankUnannouncedReadsEmptyAndTakesNoEdits() {
    Grid grid;
    fillSmallGrid(grid);
    GridTableModel model(grid);
    model.setEditable(true);
    // No notice follows, so the model still counts 2 rows while the grid has none. Reads and edits
    // must therefore check the grid's present size, not the model's.
    grid.setRowCount(0);
    grid.setColumnCount(1);
    QCOMPARE(model.data(model.index(1, 2)).toString(), QString());
    QVERIFY(!(model.flags(model.index(1, 2)) & Qt::ItemIsEditable));
    QVERIFY(!model.setData(model.index(1, 2), "1"));
  }
};

// The .moc include must follow the class, since the code moc generates for a Q_OBJECT class in a
// .cpp needs its full definition.
KV_GUI_TEST_MAIN(GridTableModelTest)
#include "grid_table_model_test.moc"
