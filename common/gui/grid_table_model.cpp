/*
 * Presents a Grid to Qt's views. Cell contents are read from the grid on demand, but the shape is
 * a copy in rows_ and columns_, because Qt must be told of a change before the model reports it.
 * The grid's owner therefore changes the grid first and then calls the matching grid... method,
 * while edits made in a view go through setData, which writes to the grid and announces the cell
 * itself.
 */
#include "common/gui/grid_table_model.h"

#include <QColor>
#include <limits>

namespace kv::gui {
namespace {

// Qt counts rows in int; a grid never comes near that, but a shape beyond it
// must not wrap round.
int clampedCount(long count) {
  return static_cast<int>(std::min<long>(count, std::numeric_limits<int>::max()));
}

bool showsAsNumber(const Grid& grid, long col, long row) {
  return grid.format(col, row).isNumeric() || grid.holdsNumber(col, row);
}

// The model's shape can be ahead of a grid that shrank before its owner said
// so; such cells read as empty and take no edits.
bool inGrid(const Grid& grid, long col, long row) { return col <= grid.columnCount() && row <= grid.rowCount(); }

}  // namespace

// Keeps a reference, so the grid must outlive the model.
GridTableModel::GridTableModel(Grid& grid, QObject* parent)
    : QAbstractTableModel(parent),
      grid_(grid),
      rows_(clampedCount(grid.rowCount())),
      columns_(clampedCount(grid.columnCount())) {}

void GridTableModel::setEditable(bool editable) {
  if (editable_ == editable) return;
  editable_ = editable;
  // Views learn of changed item flags through dataChanged; the empty role list means that anything
  // may differ. Without rows or columns there is no valid corner index to send.
  if (rows_ > 0 && columns_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1), {});
}

void GridTableModel::gridReset() {
  beginResetModel();
  rows_ = clampedCount(grid_.rowCount());
  columns_ = clampedCount(grid_.columnCount());
  endResetModel();
}

// Takes 1-based, inclusive grid rows and cuts them to the rows already announced: 0 to 5 with
// rows_ at 3 reports model rows 0 to 2.
void GridTableModel::gridRowsChanged(long firstRow, long lastRow) {
  const long first = std::max(firstRow, 1L);
  const long last = std::min(lastRow, static_cast<long>(rows_));
  if (first > last || columns_ == 0) return;
  emit dataChanged(index(static_cast<int>(first - 1), 0), index(static_cast<int>(last - 1), columns_ - 1));
}

void GridTableModel::gridRowsAppended() {
  const int rows = clampedCount(grid_.rowCount());
  // Handles growth only; a grid that shrank needs gridReset().
  if (rows <= rows_) return;
  // Qt wants the inclusive range of new rows before the count changes: growing from 3 to 5 inserts
  // rows 3 to 4.
  beginInsertRows({}, rows_, rows - 1);
  rows_ = rows;
  endInsertRows();
}

void GridTableModel::gridTitlesChanged() {
  if (columns_ > 0) emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

// Red sits in the lowest byte, so 0x0000FF is pure red and 0xFF0000 pure blue. The top byte is
// ignored.
QColor GridTableModel::toQColor(std::int32_t bgr) {
  const auto value = static_cast<std::uint32_t>(bgr);
  return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                static_cast<int>((value >> 16) & 0xFF));
}

// A valid parent is a cell, and cells of a table have no children.
int GridTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int GridTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant GridTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const long col = gridColumn(index);
  const long row = gridRow(index);
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return QString::fromStdString(grid_.text(col, row));
    case Qt::TextAlignmentRole:
      return showsAsNumber(grid_, col, row) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                            : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
      if (const auto color = grid_.backColor(col, row)) return toQColor(*color);
      // An empty variant leaves the background to the view.
      return {};
    default:
      return {};
  }
}

QVariant GridTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation == Qt::Vertical) {
    if (role == Qt::DisplayRole && section >= 0 && section < rows_) return section + 1;
    return {};
  }
  if (section < 0 || section >= columns_) return {};
  switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:  // a narrow column cuts its title; the tip shows it whole
      return QString::fromStdString(grid_.title(section + 1));
    default:
      return {};
  }
}

Qt::ItemFlags GridTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  const long col = gridColumn(index);
  const long row = gridRow(index);
  // The bounds test comes first so that the lock and kind queries run only for cells the grid
  // still has.
  if (editable_ && inGrid(grid_, col, row) && !grid_.isColumnLocked(col) &&
      grid_.cellKind(col, row) != CellKind::StaticText) {
    flags |= Qt::ItemIsEditable;
  }
  return flags;
}

bool GridTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  // Reusing flags() puts writes from code under the same rules as the view's editor; an invalid
  // index is refused as well.
  if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
  grid_.setText(gridColumn(index), gridRow(index), value.toString().toStdString());
  // Alignment is included because the new text can turn a number cell into a text cell or back.
  emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole, Qt::TextAlignmentRole});
  return true;
}

}  // namespace kv::gui
