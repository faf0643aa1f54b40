#pragma once
// GridView: the table every grid window shows its Grid in, through a
// GridTableModel. It reports what the user does in grid coordinates (columns
// and rows 1-based, row 0 the title row) and keeps two things in the grid:
// the user's column widths and the selected block (so Grid::selectionText
// copies what the user selected).
//
// Built for a million rows: rows have one fixed height and columns never
// size themselves to their contents; only the visible cells are read. A long
// title wraps onto a second or third line when its column is narrow.
//
// Column widths are in the grid's unit, characters of the view's font (the
// advance of "0"); a width of 0 hides the column. The windows name the view
// (objectName) after their control.

#include <QPoint>
#include <QTableView>
#include <memory>

#include "common/grid/grid.h"
#include "common/gui/grid_table_model.h"

namespace kv::gui {

class GridView : public QTableView {
  Q_OBJECT

 public:
  explicit GridView(QWidget* parent = nullptr);
  ~GridView() override;

  // Shows grid (not owned; it must outlive the view or be replaced first).
  void setGrid(Grid& grid);
  Grid* grid() const;
  GridTableModel* gridModel() const { return model_.get(); }

  // The owner changed the grid: re-reads the shape, cells, formats, colours,
  // titles and column widths.
  void refresh();
  // Only widths (or hidden columns) changed.
  void refreshColumnWidths();

  // The grid's width unit and pixels, in the view's current font.
  int pixelsForWidth(double width) const;
  double widthForPixels(int pixels) const;  // rounded to hundredths

  // A window whose stored widths were chosen for a wider unit than a digit
  // of our font says how many digits one unit is (the default 1) and how
  // many pixels each column gets beyond its units (default 0).
  void setWidthUnit(double digitsPerUnit, int paddingPixels);

 signals:
  void headerClicked(long col);
  void cellClicked(long col, long row);
  void cellDoubleClicked(long col, long row);
  // A right-button press on a cell (col and row 0 outside every cell).
  void rightButtonPressed(long col, long row, QPoint globalPos);
  // The user changed a column's width (the grid holds it already); not
  // emitted for widths the program sets.
  void columnWidthChanged(long col, double width);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void applyRowHeight();
  // Titles wrap in narrow columns: the header grows to the lines they take.
  void fitTitleHeight();
  void keepSelectionInGrid();
  void noteUserResize(int section, int oldSize, int newSize);
  void reportUserResizes();

  std::unique_ptr<GridTableModel> model_;
  double digitsPerUnit_ = 1;
  int paddingPixels_ = 0;
  bool applyingWidths_ = false;
  bool headerMouseDown_ = false;
  QList<int> resizedSections_;  // by the user's drag on the header, reported when it ends
};

}  // namespace kv::gui
