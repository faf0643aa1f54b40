#pragma once
// GridTableModel: a Grid seen through Qt's model/view. Row 0 of the grid (the
// titles) is the horizontal header; grid rows 1 … n are model rows 0 … n-1,
// grid columns 1 … m are model columns 0 … m-1.
//
// A thin read adapter: every call converts the one cell asked for straight
// from the grid (no copy, no per-row objects, no SQL, no lock), so a grid of a
// million rows costs the view only what it paints. Ownership: the grid is the
// owner's and must outlive the model. Thread: the grid's own (the UI thread).
//
// The model's shape (row and column counts) is the grid's as of the last
// notification: an owner that adds or removes rows or columns, sorts, or
// rewrites many cells tells the model with gridReset() (or the cheaper calls
// below), and the views follow.

#include <QAbstractTableModel>

#include "common/grid/grid.h"

namespace kv::gui {

class GridTableModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  explicit GridTableModel(Grid& grid, QObject* parent = nullptr);

  Grid& grid() const { return grid_; }

  // Off by default. When on, cells of unlocked columns that are not static
  // text accept the user's edits, written back with Grid::setText (so a
  // number typed into a decimal cell is stored as a number).
  void setEditable(bool editable);
  bool isEditable() const { return editable_; }

  // ---- The owner changed the grid ------------------------------------------
  // Anything may have changed, the shape included.
  void gridReset();
  // Only cell contents, kinds or colours of grid rows firstRow … lastRow
  // (inclusive, 1-based) changed; the shape is the same.
  void gridRowsChanged(long firstRow, long lastRow);
  // Rows were appended at the end (Grid::appendRow, a larger setRowCount).
  void gridRowsAppended();
  // Titles changed.
  void gridTitlesChanged();

  // Grid coordinates of a model index (1-based; row 0 is never a model row).
  static long gridColumn(const QModelIndex& index) { return index.column() + 1; }
  static long gridRow(const QModelIndex& index) { return index.row() + 1; }

  // 0x00BBGGRR, the grid's colour form, as a QColor.
  static QColor toQColor(std::int32_t bgr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

 private:
  Grid& grid_;
  int rows_ = 0;  // the shape the views were last told of
  int columns_ = 0;
  bool editable_ = false;
};

}  // namespace kv::gui
