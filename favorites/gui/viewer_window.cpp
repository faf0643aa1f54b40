/*
 * Draws ViewerWindowModel on Qt widgets and turns user actions into calls on it. A filter choice
 * goes through run(), which executes the model command and then repaints boxes, options, calendar
 * and grid from the model, so the widgets are a copy and the model decides what is shown. Column
 * widths, copying and text output go straight to the model without that repaint. The constructor
 * must create the widgets before its final showModel(), and while the model is busy the window
 * neither closes nor opens the settings dialog.
 */
#include "favorites/gui/viewer_window.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QVBoxLayout>

#include "common/errors.h"
#include "common/log/error_logger.h"
#include "favorites/core/viewer_startup.h"
#include "favorites/gui/display_settings_dialog.h"

namespace kv::favorites::gui {
namespace {

QString qs(const std::string& text) { return QString::fromStdString(text); }

// addItems() makes the first item current and puts its text in the box, so the model's text is set
// last; it may be a value that isn't in the list. With items A and B and text C, the box ends up
// showing C.
void showComboBox(QComboBox* widget, const ComboBox& box) {
  const QSignalBlocker quiet(widget);
  QStringList items;
  for (const std::string& item : box.items) items << qs(item);
  widget->clear();
  widget->addItems(items);
  widget->setEditText(qs(box.text));
}

// Radio buttons under one parent exclude each other, so checking the chosen one unchecks its
// predecessor. If option 5 was checked and 2 is chosen, the call for 2 has already cleared 5 when
// the loop gets there.
void showOption(QRadioButton* widget, const OptionButton& option, bool chosen) {
  const QSignalBlocker quiet(widget);
  widget->setText(qs(option.caption));
  widget->setVisible(option.visible);
  widget->setChecked(chosen);
}

}  // namespace

// Used by the constructor to restore and by closeEvent() to store, so both work with the same
// names and defaults.
kv::gui::WindowPlacement ViewerWindow::placement() {
  return kv::gui::WindowPlacement(QString::fromUtf8(kViewerTitle), QStringLiteral("frmKVFavorites_Settings"),
                         kv::gui::PlacementKeys{}, {0, 0, 9600, 7200});
}

ViewerWindow::ViewerWindow(ViewerWindowModel& model, Ui& ui, QWidget* parent)
    : QMainWindow(parent), model_(model), ui_(ui) {
  setObjectName(QStringLiteral("frmKVFavorites"));
  setWindowTitle(QString::fromUtf8(kViewerTitle));

  auto* central = new QWidget(this);
  grid_ = new kv::gui::GridView(central);
  grid_->setObjectName(QStringLiteral("vaSpread1"));
  grid_->setGrid(model_.vaSpread1);
  // The stored widths (本日のお気に入り表示設定.サイズ) count a unit wider than a
  // digit of our font: 2, the width of a runner number or a mark, holds two
  // characters of the titles (騎手印 in two lines, 基準人気順位 in three), 3 a
  // course, 13 a horse name. The titles take a slightly smaller font.
  QFont titleFont = grid_->horizontalHeader()->font();
  titleFont.setPointSizeF(titleFont.pointSizeF() * 0.9);
  grid_->horizontalHeader()->setFont(titleFont);
  grid_->setWidthUnit(1.9, 4);

  // A child of the viewport and in no layout, so it lies over the empty grid; showGrid() sizes and
  // shows it.
  noItemsNotice_ = new QLabel(QStringLiteral("表示する項目がありません。「オプション」の「表示設定」で項目を選んで下さい"),
                              grid_->viewport());
  noItemsNotice_->setObjectName(QStringLiteral("lblNoItems"));
  noItemsNotice_->setWordWrap(true);
  noItemsNotice_->setMargin(12);
  noItemsNotice_->hide();

  auto* layout = new QVBoxLayout(central);
  layout->addWidget(buildFilters());
  layout->addWidget(grid_, 1);
  setCentralWidget(central);

  // Belongs to no layout, so it floats above the grid and showFilters() has to position it before
  // showing it.
  calendar_ = new QCalendarWidget(central);
  calendar_->setObjectName(QStringLiteral("MonthView1"));
  calendar_->setGridVisible(true);
  calendar_->hide();
  connect(calendar_, &QCalendarWidget::clicked, this, [this](const QDate& date) {
    // The format matches the one in which showFilters() parses MonthView1 back into a date.
    run([&] { model_.MonthView1_DateClick(date.toString(QStringLiteral("yyyy/MM/dd")).toStdString()); });
  });

  buildMenus();
  connectGrid();
  placement().restore(*this);
  // Has to come last, since it dereferences the boxes, options, calendar and notice created above.
  showModel();
}

QComboBox* ViewerWindow::comboBox(const char* name) {
  auto* box = new QComboBox(this);
  box->setObjectName(QString::fromLatin1(name));
  // The box may show a value that is no longer among its items (a group
  // removed by an update); the user chooses from the list only.
  box->setEditable(true);
  box->lineEdit()->setReadOnly(true);
  box->lineEdit()->installEventFilter(this);  // a click on the text opens the list
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setMinimumContentsLength(14);
  // Keeps the box width steady when the items change, as it follows the minimum length set above
  // and not the longest item.
  box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  return box;
}

ClickableLabel* ViewerWindow::label(const char* name, const QString& caption) {
  auto* l = new ClickableLabel(caption, this);
  l->setObjectName(QString::fromLatin1(name));
  l->setContentsMargins(0, 0, 6, 0);  // keeps the caption off the box it names
  return l;
}

// Fills the caller's array with N buttons, N being deduced from the array's type. The buttons get
// no caption here; showOption() sets it from the model. The connection is to clicked, which
// setChecked() doesn't emit, so refreshing the options from the model cannot call the command
// again.
template <std::size_t N>
QGroupBox* ViewerWindow::optionFrame(const char* name, const QString& caption, const char* optionPrefix,
                                     std::array<QRadioButton*, N>& options, void (ViewerWindowModel::*click)(int)) {
  auto* frame = new QGroupBox(caption, this);
  frame->setObjectName(QString::fromLatin1(name));
  auto* row = new QHBoxLayout(frame);
  row->setContentsMargins(6, 2, 6, 2);
  for (std::size_t i = 0; i < N; ++i) {
    auto* option = new QRadioButton(frame);
    option->setObjectName(QString::fromLatin1(optionPrefix) + QString::number(i));
    row->addWidget(option);
    const int index = static_cast<int>(i);
    connect(option, &QRadioButton::clicked, this, [this, click, index] { run([&] { (model_.*click)(index); }); });
    options[i] = option;
  }
  row->addStretch();
  return frame;
}

QWidget* ViewerWindow::buildFilters() {
  // Three rows: the date with 過去分, the group and 閉じる; the courses with
  // the name and author boxes; the race numbers across the window.
  auto* panel = new QWidget(this);
  auto* layout = new QGridLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setVerticalSpacing(2);

  auto* label1 = label("Label1", QStringLiteral("開催日"));
  cboYmd_ = comboBox("cboYmd");
  cboYmd_->setMinimumContentsLength(10);
  command2_ = new QPushButton(QStringLiteral("過去分"), panel);
  command2_->setObjectName(QStringLiteral("Command2"));
  auto* dateRow = new QHBoxLayout;
  dateRow->addWidget(label1);
  dateRow->addWidget(cboYmd_);
  dateRow->addWidget(command2_);
  dateRow->addStretch();
  layout->addLayout(dateRow, 0, 0);

  fraBa_ = optionFrame("fraBa", QStringLiteral("開催場所"), "optBa_", optBa_, &ViewerWindowModel::optBa_Click);
  layout->addWidget(fraBa_, 1, 0);

  fraRace_ = optionFrame("fraRace", QStringLiteral("レース番号"), "optRace_", optRace_, &ViewerWindowModel::optRace_Click);
  layout->addWidget(fraRace_, 2, 0, 1, 5);

  auto* label2 = label("Label2", QStringLiteral("グループ"));
  auto* label3 = label("Label3", QStringLiteral("名称"));
  auto* label4 = label("Label4", QStringLiteral("作者名"));
  cboGroup_ = comboBox("cboGroup");
  cboName_ = comboBox("cboName");
  cboUser_ = comboBox("cboUser");
  layout->addWidget(label2, 0, 1);
  layout->addWidget(cboGroup_, 0, 2);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(cboName_);
  nameRow->addSpacing(8);
  nameRow->addWidget(label4);
  nameRow->addWidget(cboUser_);
  nameRow->addStretch();
  layout->addWidget(label3, 1, 1);
  layout->addLayout(nameRow, 1, 2, 1, 3);
  layout->setColumnStretch(3, 1);  // wider windows give the room to the grid, not the boxes

  auto* command1 = new QPushButton(QStringLiteral("閉じる"), panel);
  command1->setObjectName(QStringLiteral("Command1"));
  layout->addWidget(command1, 0, 4);

  connect(command1, &QPushButton::clicked, this, &QWidget::close);
  connect(command2_, &QPushButton::clicked, this, [this] { run([&] { model_.Command2_Click(); }); });
  // activated fires on the user's choice, even of the item already shown, and not when
  // showComboBox() refills the box. The chosen text is read from the list by index, so a leftover
  // value in the edit field is not passed on.
  connect(cboYmd_, &QComboBox::activated, this,
          [this](int i) { run([&] { model_.cboYmd_Click(cboYmd_->itemText(i).toStdString()); }); });
  connect(cboGroup_, &QComboBox::activated, this,
          [this](int i) { run([&] { model_.cboGroup_Click(cboGroup_->itemText(i).toStdString()); }); });
  connect(cboName_, &QComboBox::activated, this,
          [this](int i) { run([&] { model_.cboName_Click(cboName_->itemText(i).toStdString()); }); });
  connect(cboUser_, &QComboBox::activated, this,
          [this](int i) { run([&] { model_.cboUser_Click(cboUser_->itemText(i).toStdString()); }); });
  // One caption reacts to a single click, the other three to a double click. These calls bypass
  // run(), so the window is not repainted after them.
  connect(label1, &ClickableLabel::clicked, this, [this] { model_.saveTextFile(ViewerOutput::CommentText); });
  connect(label2, &ClickableLabel::doubleClicked, this, [this] { model_.saveTextFile(ViewerOutput::FullText); });
  connect(label3, &ClickableLabel::doubleClicked, this, [this] { model_.saveTextFile(ViewerOutput::MailText); });
  connect(label4, &ClickableLabel::doubleClicked, this, [this] { model_.saveTextFile(ViewerOutput::CompactText); });
  return panel;
}

void ViewerWindow::buildMenus() {
  auto action = [this](QMenu* menu, const char* name, const QString& caption, auto handler) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  QMenu* update = menuBar()->addMenu(QStringLiteral("更新"));
  update->setObjectName(QStringLiteral("mnuUpdate"));
  action(update, "mnuUpdateAll", QStringLiteral("全て更新"), [this] { run([&] { model_.mnuUpdateAll_Click(); }); });
  action(update, "mnuUpdatePart", QStringLiteral("表示中のデータのみ更新"),
         [this] { run([&] { model_.mnuUpdatePart_Click(); }); });
  QMenu* option = menuBar()->addMenu(QStringLiteral("オプション"));
  option->setObjectName(QStringLiteral("mnuOption"));
  action(option, "mnuDspSet", QStringLiteral("表示設定"), [this] { showDisplaySettings(); });
  QMenu* copy = menuBar()->addMenu(QStringLiteral("コピー"));
  copy->setObjectName(QStringLiteral("mnuCopy"));
  action(copy, "mnuRaceCopy", QStringLiteral("レース別にお気に入りをコピー"), [this] { model_.mnuRaceCopy_Click(); });
  action(copy, "mnuFavoCopy", QStringLiteral("お気に入り別にコピー"), [this] { model_.mnuFavoCopy_Click(); });

  // Not on the menu bar: connectGrid() opens it at the pointer on a right click in the grid.
  popup_ = new QMenu(QStringLiteral("編集"), this);
  popup_->setObjectName(QStringLiteral("mnuHenshu"));
  action(popup_, "mnucopy", QStringLiteral("コピー"), [this] { model_.mnucopy_Click(); });
}

void ViewerWindow::connectGrid() {
  connect(grid_, &kv::gui::GridView::headerClicked, this, [this](long col) {
    model_.vaSpread1_HeaderClick(col);
    showGrid();
  });
  connect(grid_, &kv::gui::GridView::columnWidthChanged, this,
          [this](long col, double) { model_.vaSpread1_ColWidthChange(col); });
  connect(grid_, &kv::gui::GridView::cellDoubleClicked, this,
          [this](long, long row) { model_.vaSpread1_DblClick(row); });
  connect(grid_, &kv::gui::GridView::rightButtonPressed, this,
          [this](long, long, QPoint globalPos) { popup_->popup(globalPos); });
}

// Defined in this source file, so callers in other files could not instantiate it. If the command
// throws, the repaint is skipped.
template <typename Command>
void ViewerWindow::run(Command&& command) {
  command();
  showModel();
}

void ViewerWindow::showModel() {
  showFilters();
  showGrid();
}

void ViewerWindow::showFilters() {
  showComboBox(cboYmd_, model_.cboYmd);
  showComboBox(cboGroup_, model_.cboGroup);
  showComboBox(cboName_, model_.cboName);
  showComboBox(cboUser_, model_.cboUser);
  for (int i = 0; i < ViewerWindowModel::kCourseOptions; ++i)
    showOption(optBa(i), model_.optBa[static_cast<std::size_t>(i)], i == model_.optBaIndex);
  for (int i = 0; i < ViewerWindowModel::kRaceOptions; ++i)
    showOption(optRace(i), model_.optRace[static_cast<std::size_t>(i)], i == model_.optRaceIndex);
  fraBa_->setEnabled(model_.fraBaEnabled);
  fraRace_->setEnabled(model_.fraRaceEnabled);

  const QDate date = QDate::fromString(qs(model_.MonthView1), QStringLiteral("yyyy/MM/dd"));
  // Empty or malformed text gives an invalid date, and the calendar keeps its selection.
  if (date.isValid()) {
    const QSignalBlocker quiet(calendar_);
    calendar_->setSelectedDate(date);
  }
  // Placed and raised before it becomes visible, so it doesn't flash at its old position or under
  // the grid.
  if (model_.MonthView1Visible) {
    placeCalendar();
    calendar_->raise();
  }
  calendar_->setVisible(model_.MonthView1Visible);
}

void ViewerWindow::showGrid() {
  grid_->refresh();
  noItemsNotice_->setVisible(model_.noShownItems());
  // Takes the viewport's full width and the height the wrapped text needs at that width, as no
  // layout sizes it.
  if (model_.noShownItems()) noItemsNotice_->resize(grid_->viewport()->width(), noItemsNotice_->heightForWidth(grid_->viewport()->width()));
}

void ViewerWindow::placeCalendar() {
  calendar_->adjustSize();
  // The calendar's parent is the central widget, so the button's lower left corner is converted to
  // that widget's coordinates: a button at (150, 4), 24 high, gives (150, 28).
  const QPoint below = command2_->mapTo(centralWidget(), QPoint(0, command2_->height()));
  calendar_->move(below);
}

void ViewerWindow::showDisplaySettings() {
  // The store may be absent, and it is dereferenced below; during a run the dialog stays closed.
  if (model_.isBusy() || !model_.session().store) return;
  try {
    DisplaySettingsDialog dialog(*model_.session().store, ui_, this);
    dialog.exec();
  } catch (const std::exception& e) {
    errorLogger().error(errorInfoOf(e), "mnuDspSet_Click");
    ui_.message(std::string("表示設定を開けません。\n") + e.what(), MsgIcon::Exclamation, kViewerTitle);
  }
  // Reached after ＯＫ, キャンセル and a failed opening alike, since the result of exec() is not looked
  // at.
  model_.subHyouji();
  showGrid();
}

bool ViewerWindow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonPress) {
    for (QComboBox* box : {cboYmd_, cboGroup_, cboName_, cboUser_}) {
      // comboBox() installs the filter before its result is assigned to the member, so a pointer
      // can still be null here.
      if (box && watched == box->lineEdit()) {
        box->showPopup();
        return true;
      }
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void ViewerWindow::closeEvent(QCloseEvent* event) {
  // A run holds the store and the window's boxes until it ends.
  if (model_.isBusy()) {
    event->ignore();
    return;
  }
  placement().store(*this);
  errorLogger().notice("終了しました", "Form_Unload");
  event->accept();
}

}  // namespace kv::favorites::gui
