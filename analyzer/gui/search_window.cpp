/*
 * Lets the user pick one or several values from a list read by a query. The grid displays the
 * model's own vaSpread1, so handlers change the model first and then tell the view what to redraw.
 * load fills the list and must come before choose, which runs the window modally and returns what
 * takeSelection stored. Both ＯＫ and a double click end in takeSelection; cancelling leaves the
 * result empty.
 */
#include "analyzer/gui/search_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace kv::analyzer::gui {
namespace {

// The name column of a row whose 登録 is 抹消 shows in red.
class StruckNameDelegate : public QStyledItemDelegate {
 public:
  // Keeps a reference to the window's model, which must therefore exist whenever the grid paints.
  StruckNameDelegate(const SearchWindowModel& model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

 protected:
  // The base call fills the palette from the index, so the red text has to be set after it.
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (model_.isStruck(kv::gui::GridTableModel::gridRow(index)))
      option->palette.setColor(QPalette::Text, Qt::red);
  }

 private:
  const SearchWindowModel& model_;
};

QPushButton* namedButton(const char* name, const char* caption, QWidget* parent) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  // Buttons in a QDialog are auto-default, so Enter in the search field would also press one of
  // them. Switching this off leaves Enter to findTyped.
  b->setAutoDefault(false);
  return b;
}

}  // namespace

SearchWindow::SearchWindow(const std::string& caption, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSrch"));
  setWindowTitle(QString::fromStdString(caption));
  grid_ = new kv::gui::GridView(this);
  grid_->setObjectName(QStringLiteral("vaSpread1"));
  grid_->setGrid(model_.vaSpread1);
  // Selected rows are kept in the model, so Qt's own selection is turned off to avoid a second,
  // differing highlight.
  grid_->setSelectionMode(QAbstractItemView::NoSelection);
  grid_->setItemDelegateForColumn(0, new StruckNameDelegate(model_, grid_));
  txtSrch_ = new QLineEdit(this);
  txtSrch_->setObjectName(QStringLiteral("txtSrch"));
  auto* find = namedButton("Command1", "検索", this);
  auto* clear = namedButton("Command2", "選択ｸﾘｱｰ", this);
  auto* ok = namedButton("cmdOk", "ＯＫ", this);
  auto* cancel = namedButton("cmdCan", "キャンセル", this);
  auto* hint = new QLabel(QStringLiteral("１つだけ選択するには、ダブルクリック、複数選択するには複数をクリックしてOK"), this);
  hint->setWordWrap(true);

  auto* findRow = new QHBoxLayout;
  findRow->addWidget(txtSrch_, 1);
  findRow->addWidget(find);
  findRow->addWidget(clear);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(hint, 1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(findRow);
  layout->addWidget(grid_, 1);
  layout->addLayout(buttons);
  resize(420, 460);

  connect(find, &QPushButton::clicked, this, &SearchWindow::findTyped);
  connect(txtSrch_, &QLineEdit::returnPressed, this, &SearchWindow::findTyped);
  connect(clear, &QPushButton::clicked, this, [this] {
    model_.clearSelection();
    grid_->refresh();
  });
  connect(ok, &QPushButton::clicked, this, &SearchWindow::takeSelection);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  // Only the row's colours change: a reset would end the double click the
  // first click begins.
  connect(grid_, &kv::gui::GridView::cellClicked, this, [this](long, long row) {
    model_.toggle(row);
    grid_->gridModel()->gridRowsChanged(row, row);
  });
  connect(grid_, &kv::gui::GridView::cellDoubleClicked, this, [this](long, long row) {
    // The first click of the double click has already toggled the row, which may have switched it
    // off. Setting it to true makes it selected in either case.
    model_.setSelected(row, true);
    takeSelection();
  });
  connect(grid_, &kv::gui::GridView::headerClicked, this, [this](long col) {
    model_.headerClick(col);
    grid_->refresh();
  });
}

// Finds a button by its object name, such as "cmdOk"; null when no child button has that name.
QPushButton* SearchWindow::button(const char* name) const {
  return findChild<QPushButton*>(QString::fromLatin1(name));
}

std::optional<std::string> SearchWindow::load(db::Connection& store, const std::string& query) {
  auto failure = model_.load(store, query);
  grid_->refresh();
  // The column count is known once the query has been loaded, so the widths are set here: 20 for
  // the first column and 10 for the others.
  for (long col = 1; col <= model_.vaSpread1.columnCount(); ++col) model_.vaSpread1.setColumnWidth(col, col == 1 ? 20 : 10);
  grid_->refreshColumnWidths();
  return failure;
}

std::optional<SearchWindowModel::Result> SearchWindow::choose(const std::string& strSrchName) {
  // Clears an earlier answer, so that a cancelled run returns nothing.
  result_.reset();
  model_.activate(strSrchName);
  grid_->refresh();
  raise();
  exec();
  return result_;
}

void SearchWindow::takeSelection() {
  // The first result stands: a further call while the window is closing neither replaces it nor
  // accepts twice.
  if (result_) return;
  result_ = model_.result();
  accept();
}

void SearchWindow::findTyped() {
  const long row = model_.findRow(txtSrch_->text().toStdString());
  // Grid rows count from 1 and Qt rows from 0, so row 5 is index 4. A result of 0 or less means no
  // match and leaves the list where it is.
  if (row > 0) grid_->scrollTo(grid_->model()->index(static_cast<int>(row - 1), 0), QAbstractItemView::PositionAtTop);
}

}  // namespace kv::analyzer::gui
