#include "common/gui/grid_view.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QStyle>
#include <cmath>

namespace kv::gui {
namespace {

// Room above and below the text of a row.
constexpr int kRowPadding = 6;
// The narrowest a user can drag a column (a width of 0 hides it instead).
constexpr int kMinimumColumnPixels = 4;
// A long title wraps in a narrow column, up to this many lines.
constexpr int kMaxTitleLines = 3;

}  // namespace

GridView::GridView(QWidget* parent) : QTableView(parent) {
  setSortingEnabled(false);  // a header click is reported; the owner sorts its grid
  setWordWrap(false);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);

  QHeaderView* columns = horizontalHeader();
  columns->setSectionResizeMode(QHeaderView::Interactive);
  columns->setStretchLastSection(false);
  columns->setSectionsClickable(true);
  columns->setMinimumSectionSize(kMinimumColumnPixels);
  columns->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
  columns->viewport()->installEventFilter(this);

  QHeaderView* rows = verticalHeader();
  rows->setSectionResizeMode(QHeaderView::Fixed);
  rows->setMinimumSectionSize(1);
  applyRowHeight();

  connect(columns, &QHeaderView::sectionClicked, this, [this](int section) { emit headerClicked(section + 1); });
  connect(columns, &QHeaderView::sectionResized, this, &GridView::noteUserResize);
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
    emit cellClicked(GridTableModel::gridColumn(index), GridTableModel::gridRow(index));
  });
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    emit cellDoubleClicked(GridTableModel::gridColumn(index), GridTableModel::gridRow(index));
  });
}

GridView::~GridView() {
  // The model goes first, while the whole view still stands; nothing of it
  // may call back into this half-destroyed view.
  if (selectionModel()) selectionModel()->disconnect(this);
  model_.reset();
}

void GridView::setGrid(Grid& grid) {
  auto model = std::make_unique<GridTableModel>(grid);
  // setModel makes a new selection model and leaves the old one to us.
  QItemSelectionModel* oldSelection = selectionModel();
  setModel(model.get());
  delete oldSelection;
  model_ = std::move(model);

  connect(model_.get(), &QAbstractItemModel::modelReset, this, [this] {
    refreshColumnWidths();  // a reset gives every header section its default size again
    keepSelectionInGrid();  // and drops the selection without a signal
  });
  connect(model_.get(), &QAbstractItemModel::headerDataChanged, this, &GridView::fitTitleHeight);
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &GridView::keepSelectionInGrid);
  keepSelectionInGrid();
  refreshColumnWidths();
}

Grid* GridView::grid() const { return model_ ? &model_->grid() : nullptr; }

void GridView::refresh() {
  if (model_) model_->gridReset();  // the reset handler re-reads the widths
}

void GridView::refreshColumnWidths() {
  if (!model_) return;
  const Grid& grid = model_->grid();
  applyingWidths_ = true;
  const int columns = model_->columnCount();
  for (int section = 0; section < columns; ++section) {
    const long col = section + 1;
    const double width = col <= grid.columnCount() ? grid.columnWidth(col) : 0;
    if (width == 0) {
      setColumnHidden(section, true);
    } else {
      setColumnHidden(section, false);
      setColumnWidth(section, std::max(1, pixelsForWidth(width)));
    }
  }
  applyingWidths_ = false;
  fitTitleHeight();
}

void GridView::fitTitleHeight() {
  QHeaderView* titles = horizontalHeader();
  const QFontMetrics metrics(titles->font());
  const int margin = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, titles);
  int textHeight = metrics.height();
  for (int section = 0; section < titles->count(); ++section) {
    if (titles->isSectionHidden(section)) continue;
    const QString title = model()->headerData(section, Qt::Horizontal).toString();
    const QRect room(0, 0, std::max(1, titles->sectionSize(section) - margin), metrics.lineSpacing() * kMaxTitleLines);
    textHeight = std::max(textHeight, metrics.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, title).height());
  }
  textHeight = std::min(textHeight, metrics.lineSpacing() * kMaxTitleLines);
  // One line: the header's own height; more: room for them.
  titles->setMinimumHeight(textHeight > metrics.height() ? textHeight + margin + 4 : 0);
}

int GridView::pixelsForWidth(double width) const {
  const double unit = digitsPerUnit_ * QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0'));
  return static_cast<int>(std::lround(width * unit)) + paddingPixels_;
}

double GridView::widthForPixels(int pixels) const {
  const double unit = digitsPerUnit_ * QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0'));
  const double characters = std::max(0, pixels - paddingPixels_) / unit;
  return std::round(characters * 100) / 100;
}

void GridView::setWidthUnit(double digitsPerUnit, int paddingPixels) {
  digitsPerUnit_ = digitsPerUnit;
  paddingPixels_ = paddingPixels;
  refreshColumnWidths();
}

void GridView::mousePressEvent(QMouseEvent* event) {
  QTableView::mousePressEvent(event);  // selects first, so a pop-up acts on the new selection
  if (event->button() != Qt::RightButton) return;
  const QModelIndex index = indexAt(event->position().toPoint());
  const long col = index.isValid() ? GridTableModel::gridColumn(index) : 0;
  const long row = index.isValid() ? GridTableModel::gridRow(index) : 0;
  emit rightButtonPressed(col, row, event->globalPosition().toPoint());
}

void GridView::changeEvent(QEvent* event) {
  QTableView::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    applyRowHeight();
    refreshColumnWidths();  // the width unit is the font's
  }
}

bool GridView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == horizontalHeader()->viewport()) {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonDblClick:
        headerMouseDown_ = true;
        break;
      case QEvent::MouseButtonRelease:
        headerMouseDown_ = false;
        // After the header has handled the release: a drag ends there.
        QMetaObject::invokeMethod(this, &GridView::reportUserResizes, Qt::QueuedConnection);
        break;
      default:
        break;
    }
  }
  return QTableView::eventFilter(watched, event);
}

void GridView::applyRowHeight() {
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + kRowPadding);
}

void GridView::keepSelectionInGrid() {
  if (!model_) return;
  const QItemSelection selection = selectionModel()->selection();
  if (selection.isEmpty()) {
    model_->grid().setSelection(std::nullopt);
    return;
  }
  // The grid keeps one block: the rectangle around everything selected.
  int top = selection.first().top(), left = selection.first().left();
  int bottom = selection.first().bottom(), right = selection.first().right();
  for (const QItemSelectionRange& range : selection) {
    top = std::min(top, range.top());
    left = std::min(left, range.left());
    bottom = std::max(bottom, range.bottom());
    right = std::max(right, range.right());
  }
  model_->grid().setSelection(CellBlock{left + 1L, top + 1L, right + 1L, bottom + 1L});
}

void GridView::noteUserResize(int section, int, int) {
  if (applyingWidths_ || !headerMouseDown_ || !model_) return;
  if (!resizedSections_.contains(section)) resizedSections_.append(section);
}

void GridView::reportUserResizes() {
  const QList<int> sections = std::exchange(resizedSections_, {});
  if (!model_) return;
  Grid& grid = model_->grid();
  for (const int section : sections) {
    const long col = section + 1;
    if (col > grid.columnCount() || isColumnHidden(section)) continue;
    const double width = widthForPixels(columnWidth(section));
    grid.setColumnWidth(col, width);
    emit columnWidthChanged(col, width);
  }
  if (!sections.isEmpty()) fitTitleHeight();
}

}  // namespace kv::gui
