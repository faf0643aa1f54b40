/*
 * Edits the stored favorites directly in a grid, with two filter lists and a pop-up menu. Actions
 * that need the main database go through guarded to the model, and showGrid then redraws the view
 * from the model's grid. An in-place edit takes a detour: the delegate queues the text to
 * editCell, which checks it before the model writes. load fills the filter lists, and syncing_
 * keeps that filling from being taken for a user's choice.
 */
#include "analyzer/gui/favorite_organizer_window.h"

#include <QColorDialog>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "analyzer/gui/guarded_command.h"
#include "analyzer/gui/qt_colors.h"
#include "common/gui/grid_table_model.h"

namespace kv::analyzer::gui {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Commits an in-place edit through the window (which writes the store and
// reads the grid again) instead of into the grid: the row must still carry
// the favorite's old name when the statement is built.
class WriteBackDelegate : public QStyledItemDelegate {
 public:
  // The window is the delegate's parent and deletes it; setItemDelegate takes no ownership.
  WriteBackDelegate(FavoriteOrganizerWindow& window) : QStyledItemDelegate(&window), window_(window) {}

  // The model argument is left unused, so the typed text does not enter the grid from here and a
  // refused edit needs no undoing.
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line) return;
    // Column and row are taken as plain numbers now, because the index may no longer be valid when
    // the queued call runs.
    const long col = kv::gui::GridTableModel::gridColumn(index);
    const long row = kv::gui::GridTableModel::gridRow(index);
    const std::string text = line->text().toStdString();
    // After the editor has closed: the grid is rebuilt underneath it.
    QMetaObject::invokeMethod(&window_, [w = &window_, col, row, text] { w->editCell(col, row, text); },
                              Qt::QueuedConnection);
  }

 private:
  FavoriteOrganizerWindow& window_;
};

}  // namespace

FavoriteOrganizerWindow::FavoriteOrganizerWindow(AnalyzerSession session, ShowConditions showConditions,
                                                 QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), showConditions_(std::move(showConditions)) {
  setObjectName(QStringLiteral("frmFavoSeiri"));
  setWindowTitle(QString::fromUtf8(FavoriteOrganizerModel::kCaption));
  cboGroup_ = new QComboBox(this);
  cboGroup_->setObjectName(QStringLiteral("cboGroup"));
  cboGroup_->setMinimumContentsLength(16);
  cboSaku_ = new QComboBox(this);
  cboSaku_->setObjectName(QStringLiteral("cboSaku"));
  cboSaku_->setMinimumContentsLength(12);
  vaSpread1_ = new kv::gui::GridView(this);
  vaSpread1_->setObjectName(QStringLiteral("vaSpread1"));
  vaSpread1_->setGrid(model_.vaSpread1);
  // Its widths count wide characters: five units hold a five-digit count.
  vaSpread1_->setWidthUnit(1.4, 8);
  vaSpread1_->gridModel()->setEditable(true);
  vaSpread1_->setItemDelegate(new WriteBackDelegate(*this));
  vaSpread1_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
  command1_ = new QPushButton(QStringLiteral("閉じる"), this);
  command1_->setObjectName(QStringLiteral("Command1"));

  menu_ = new QMenu(QStringLiteral("右クリックメニュー"), this);
  menu_->setObjectName(QStringLiteral("mnu_migiclick"));
  auto item = [this](const char* name, const char* caption, void (FavoriteOrganizerWindow::*run)()) {
    QAction* a = menu_->addAction(QString::fromUtf8(caption));
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, run);
  };
  item("mnu_copy", "コピー", &FavoriteOrganizerWindow::mnu_copy_Click);
  item("mnu_del", "削除", &FavoriteOrganizerWindow::mnu_del_Click);
  item("mnuGroupChg", "グループ名変更", &FavoriteOrganizerWindow::mnuGroupChg_Click);
  item("mnuColorChg", "色変更", &FavoriteOrganizerWindow::mnuColorChg_Click);

  auto* filters = new QHBoxLayout;
  filters->addWidget(new QLabel(QStringLiteral("グループ"), this));
  filters->addWidget(cboGroup_);
  filters->addSpacing(16);
  filters->addWidget(new QLabel(QStringLiteral("作者名"), this));
  filters->addWidget(cboSaku_);
  filters->addStretch();
  filters->addWidget(command1_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(filters);
  layout->addWidget(vaSpread1_, 1);

  connect(command1_, &QPushButton::clicked, this, &QWidget::close);
  connect(cboGroup_, &QComboBox::currentTextChanged, this, [this](const QString& group) {
    // Set while fillFilters rebuilds the lists, since that emits this signal too.
    if (syncing_) return;
    guarded("cboGroup_Click", [&] {
      model_.groupChanged(group.toStdString(), requireDbMain(session_.state), session_.state.colors);
      showGrid();
    });
  });
  connect(cboSaku_, &QComboBox::currentTextChanged, this, [this](const QString& author) {
    if (syncing_) return;
    guarded("cboSaku_Click", [&] {
      model_.authorChanged(author.toStdString(), requireDbMain(session_.state), session_.state.colors);
      showGrid();
    });
  });
  connect(vaSpread1_, &kv::gui::GridView::headerClicked, this, [this](long col) {
    guarded("vaSpread1_Click", [&] {
      model_.headerClick(col, requireDbMain(session_.state), session_.state.colors);
      showGrid();
    });
  });
  connect(vaSpread1_, &kv::gui::GridView::cellClicked, this, [this](long col, long row) {
    // A click left of column 2, or a window without a callback, shows no conditions.
    if (col < 2 || !showConditions_) return;
    guarded("vaSpread2_Click", [&] {
      const auto stored = model_.conditionsOfRow(row, requireDbMain(session_.state));
      // rowAt counts from 0 and the callback's top row from 1: with the fifth row at the top edge,
      // rowAt gives 4 and 5 is passed.
      if (stored) showConditions_(stored->conditions, model_.vaSpread1.text(FavoriteOrganizerModel::kNameColumn, row),
                                  vaSpread1_->rowAt(0) + 1);
    });
  });
  connect(vaSpread1_, &kv::gui::GridView::rightButtonPressed, this,
          [this](long, long row, QPoint at) {
            // Data rows start at 1, so a right click on the header opens no menu.
            if (row >= 1) menu_->popup(at);
          });
  resize(1000, 560);
}

void FavoriteOrganizerWindow::guarded(const char* procedure, const std::function<void()>& run) {
  runGuarded(session_.ui, procedure, run);
}

// Form_Load comes first because the filter lists and the grid are then shown from the model it
// fills.
void FavoriteOrganizerWindow::load() {
  guarded("Form_Load", [this] {
    model_.Form_Load(requireDbMain(session_.state), session_.state.colors);
    fillFilters();
    showGrid();
  });
}

// Clearing, adding and selecting can each make a combo box emit currentTextChanged; without
// syncing_ the model would be filtered again in the middle of the rebuild. A current text that is
// not in the list leaves the first entry selected.
void FavoriteOrganizerWindow::fillFilters() {
  syncing_ = true;
  auto fill = [](QComboBox* box, const std::vector<std::string>& entries, const std::string& current) {
    box->clear();
    for (const std::string& e : entries) box->addItem(q(e));
    box->setCurrentText(q(current));
  };
  fill(cboGroup_, model_.cboGroupList, model_.cboGroup);
  fill(cboSaku_, model_.cboSakuList, model_.cboSaku);
  syncing_ = false;
}

void FavoriteOrganizerWindow::subHyouji(long topRow) {
  guarded("subHyouji", [&] {
    model_.subHyouji(requireDbMain(session_.state), session_.state.colors);
    // Set after the model has read its rows and before showGrid, which takes the scroll position
    // from the model.
    if (topRow > 0) model_.vaSpread1.setTopRow(topRow);
    showGrid();
  });
}

// The top row is noted before the refresh and restored after it. Grid rows count from 1 and the Qt
// model's from 0, so top row 12 scrolls to index 11. Row 1 gets no explicit scroll, nor does a row
// beyond the end.
void FavoriteOrganizerWindow::showGrid() {
  const long top = model_.vaSpread1.topRow();
  vaSpread1_->refresh();
  if (top > 1 && top <= model_.vaSpread1.rowCount())
    vaSpread1_->scrollTo(vaSpread1_->model()->index(static_cast<int>(top - 1), 0), QAbstractItemView::PositionAtTop);
}

// The last row is cut to the grid's length: a block from 3 to 20 in a grid of 10 rows gives 3 and
// 10. A block that starts above row 1 or past the end gives nothing.
std::optional<std::pair<long, long>> FavoriteOrganizerWindow::selectedRows() const {
  const auto block = model_.vaSpread1.selection();
  if (!block || block->row < 1 || block->row > model_.vaSpread1.rowCount()) return std::nullopt;
  return std::pair{block->row, std::min(block->row2, model_.vaSpread1.rowCount())};
}

// Copying takes the block with its columns and is given no database, so it uses neither
// selectedRows nor guarded.
void FavoriteOrganizerWindow::mnu_copy_Click() {
  if (const auto block = model_.vaSpread1.selection()) model_.copyRows(*block, session_.ui);
}

void FavoriteOrganizerWindow::mnu_del_Click() {
  const auto rows = selectedRows();
  if (!rows) return;
  guarded("mnu_del_Click", [&] {
    model_.deleteRows(rows->first, rows->second, requireDbMain(session_.state), session_.state.colors, session_.ui);
    showGrid();
  });
}

void FavoriteOrganizerWindow::mnuGroupChg_Click() {
  const auto rows = selectedRows();
  if (!rows) return;
  guarded("mnuGroupChg_Click", [&] {
    model_.changeGroup(rows->first, rows->second, requireDbMain(session_.state), session_.state.colors, session_.ui);
    showGrid();
  });
}

void FavoriteOrganizerWindow::mnuColorChg_Click() {
  const auto rows = selectedRows();
  if (!rows) return;
  // The colour box opens before guarded is entered. Cancelling it does not end the command: the
  // model is still called, with nullopt in place of a colour.
  const QColor chosen = QColorDialog::getColor(Qt::white, this);
  guarded("mnuColorChg_Click", [&] {
    model_.changeColor(rows->first, rows->second,
                       chosen.isValid() ? std::optional<std::int32_t>(bgrFromQColor(chosen)) : std::nullopt,
                       requireDbMain(session_.state), session_.state.colors);
    showGrid();
  });
}

// The grid still holds the old text here, as the delegate does not write it, so an unchanged text
// is found by comparison and ends without a check or a write. A refusal shows its reason and
// leaves the grid as it was.
void FavoriteOrganizerWindow::editCell(long col, long row, const std::string& text) {
  guarded("vaSpread1_Change", [&] {
    db::Connection& store = requireDbMain(session_.state);
    if (text == model_.vaSpread1.text(col, row)) return;
    const std::string refusal = model_.editRefusal(col, row, text, store);
    if (!refusal.empty()) {
      session_.ui.message(refusal, MsgIcon::Exclamation);
      return;
    }
    if (model_.editCell(col, row, text, store, session_.state.colors)) showGrid();
  });
}

}  // namespace kv::analyzer::gui
