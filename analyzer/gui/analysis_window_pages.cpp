// The four tab pages of the analysis window and their controls.

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QVBoxLayout>

#include "analyzer/core/export/clipboard_table.h"
#include "analyzer/core/export/text_report.h"
#include "analyzer/core/files/analysis_history.h"
#include "analyzer/core/model/key_slots.h"
#include "analyzer/gui/analysis_window.h"
#include "analyzer/gui/result_help_dialog.h"

namespace kv::analyzer::gui {
namespace {

// Entry i is the title above lblKekka_[i], so the order here must match the order in which the
// summary values are written. The texts are UTF-8 bytes and need fromUtf8 when they become a
// QString.
constexpr const char* kSummaryTitles[12] = {"総件数", "１着件数", "２着件数", "３着件数", "着外件数", "勝率",
                                            "連対率", "複勝率",   "単回収率", "複回収率", "単配当計", "複配当計"};

// Ties a view to one of the model's grids. The grid comes in by reference and belongs to model_,
// so code that changes it afterwards only has to call refresh() on the view, as the history page
// does after clearing. The parent widget owns the view.
kv::gui::GridView* gridView(const char* name, Grid& grid, QWidget* parent) {
  auto* view = new kv::gui::GridView(parent);
  view->setObjectName(QString::fromLatin1(name));
  view->setGrid(grid);
  return view;
}

// Value box for one summary figure. The minimum width keeps the twelve columns from shrinking to
// nothing while the labels are still empty.
QLabel* sunkenLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setFrameShape(QFrame::Panel);
  label->setFrameShadow(QFrame::Sunken);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  label->setMinimumWidth(64);
  return label;
}

}  // namespace

// The object name is the key that button() searches for, so it must be unique among the window's
// push buttons. Names are plain ASCII and captions are Japanese, hence the two different
// conversions. Connecting the click is left to the caller.
QPushButton* AnalysisWindow::addButton(const char* name, const char* caption, QWidget* parent) {
  auto* b = new QPushButton(QString::fromUtf8(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

// Searches the whole widget tree below the window, so it finds buttons on every tab page,
// including those nested in group boxes. An unknown or misspelled name gives nullptr.
QPushButton* AnalysisWindow::button(const char* name) const {
  return findChild<QPushButton*>(QString::fromLatin1(name));
}

// Needs tabs_ to exist, because the page is created as its child. The edit handlers are connected
// at the very end, after the combo boxes are filled; otherwise the signals sent while items are
// added would already reach the model.
QWidget* AnalysisWindow::buildConditionPage() {
  auto* page = new QWidget(tabs_);
  vaSpread3_ = gridView("vaSpread3", model_.vaSpread3, page);
  auto* cmdJouken = addButton("cmdJouken", "条件設定画面表示", page);
  // The button has no row of its own to pass, so it opens the editor on row 1.
  connect(cmdJouken, &QPushButton::clicked, this, [this] { editCondition(1); });

  auto* link = new QGroupBox(QStringLiteral("他のお気に入りとのリンク"), page);
  txtFavorite_ = new QLineEdit(link);
  txtFavorite_->setObjectName(QStringLiteral("txtFavorite"));
  auto* cmdFavorite0 = addButton("cmdFavorite_0", "参照", link);
  cmdFavorite0->setEnabled(false);
  chkFavoGroup_ = new QCheckBox(QStringLiteral("グループ全体を指定"), link);
  chkFavoGroup_->setObjectName(QStringLiteral("chkFavoGroup"));
  chkFavorite_ = new QCheckBox(QStringLiteral("レースの絞込み条件として使用する"), link);
  chkFavorite_->setObjectName(QStringLiteral("chkFavorite"));
  // The indexes run against the reading order: label 1 stands before the combo boxes and label 0
  // after them. With ">" and "3" chosen the line reads レース中の該当件数が > 3 の場合のみ対象.
  lblHaving_[1] = new QLabel(QStringLiteral("レース中の該当件数が"), link);
  lblHaving_[0] = new QLabel(QStringLiteral("の場合のみ対象"), link);
  for (int i = 0; i < 2; ++i) {
    cboHaving_[i] = new QComboBox(link);
    cboHaving_[i]->setObjectName(QStringLiteral("cboHaving_%1").arg(i));
  }
  // Both boxes begin with a blank entry, which stands for no choice and is stored as an empty
  // string. In box 1 the blank shifts the numbers, so 3 sits at index 4; this is why the handlers
  // below store the text and not the index.
  cboHaving_[0]->addItems({QString(), QStringLiteral(">"), QStringLiteral("<"), QStringLiteral("=")});
  cboHaving_[1]->addItem(QString());
  for (int n = 0; n <= 19; ++n) cboHaving_[1]->addItem(QString::number(n));
  auto* linkLayout = new QGridLayout(link);
  linkLayout->addWidget(txtFavorite_, 0, 0, 1, 3);
  linkLayout->addWidget(cmdFavorite0, 0, 3);
  linkLayout->addWidget(chkFavoGroup_, 1, 0, 1, 2);
  linkLayout->addWidget(chkFavorite_, 1, 2, 1, 2);
  auto* having = new QHBoxLayout;
  having->addWidget(lblHaving_[1]);
  having->addWidget(cboHaving_[0]);
  having->addWidget(cboHaving_[1]);
  having->addWidget(lblHaving_[0]);
  having->addStretch();
  linkLayout->addLayout(having, 2, 0, 1, 4);

  auto* kind = new QGroupBox(QStringLiteral("分析の種類"), page);
  auto* kindLayout = new QGridLayout(kind);
  const char* kinds[4] = {"単複分析", "馬連ＢＯＸ分析", "馬連流し相手分析", "馬連流し軸馬分析"};
  // Makes the four radio buttons exclusive and gives each one its index as id. That id is cast
  // directly to AnalysisKind below, so the order of kinds must follow the values of the
  // enumeration.
  auto* kindGroup = new QButtonGroup(this);
  for (int i = 0; i < 4; ++i) {
    optSyurui_[i] = new QRadioButton(QString::fromUtf8(kinds[i]), kind);
    optSyurui_[i]->setObjectName(QStringLiteral("optSyurui_%1").arg(i));
    kindGroup->addButton(optSyurui_[i], i);
    // Fills a two-by-two block: id 0 at row 0 column 0, id 1 at row 0 column 1, id 2 at row 1
    // column 0, id 3 at row 1 column 1. The axis controls therefore start at row 2.
    kindLayout->addWidget(optSyurui_[i], i / 2, i % 2);
  }
  lblJiku_ = new QLabel(kind);
  lblJiku_->setObjectName(QStringLiteral("lblJiku"));
  txtJiku_ = new QLineEdit(kind);
  txtJiku_->setObjectName(QStringLiteral("txtJiku"));
  cmdFavorite1_ = addButton("cmdFavorite_1", "参照", kind);
  cmdFavorite1_->setEnabled(false);
  chkJikuGroup_ = new QCheckBox(QStringLiteral("グループ全体を指定"), kind);
  chkJikuGroup_->setObjectName(QStringLiteral("chkJikuGroup"));
  kindLayout->addWidget(lblJiku_, 2, 0);
  kindLayout->addWidget(txtJiku_, 3, 0);
  kindLayout->addWidget(cmdFavorite1_, 3, 1, Qt::AlignLeft);
  kindLayout->addWidget(chkJikuGroup_, 4, 0, 1, 2);
  // idClicked comes from a click and not from setChecked, so selecting a button from the model
  // does not run this and no syncing_ test is needed. The model is changed first, then
  // showAnalysisKind updates the controls.
  connect(kindGroup, &QButtonGroup::idClicked, this, [this](int id) {
    model_.setAnalysisKind(static_cast<AnalysisKind>(id));
    showAnalysisKind();
  });

  txtUser_ = new QLineEdit(page);
  txtUser_->setObjectName(QStringLiteral("txtUser"));
  txtComment_ = new QPlainTextEdit(page);
  txtComment_->setObjectName(QStringLiteral("txtComment"));
  txtComment_->setMaximumHeight(70);
  chkSeigen_ = new QCheckBox(QStringLiteral("２０００件以上は表示しない"), page);
  chkSeigen_->setObjectName(QStringLiteral("chkSeigen"));

  auto* side = new QVBoxLayout;
  side->addWidget(link);
  side->addWidget(kind);
  side->addWidget(new QLabel(QStringLiteral("作者名"), page));
  side->addWidget(txtUser_);
  side->addWidget(new QLabel(QStringLiteral("コメント"), page));
  side->addWidget(txtComment_);
  side->addWidget(chkSeigen_);
  side->addStretch();
  auto* left = new QVBoxLayout;
  left->addWidget(vaSpread3_, 1);
  left->addWidget(cmdJouken, 0, Qt::AlignLeft);
  auto* layout = new QHBoxLayout(page);
  layout->addLayout(left, 3);
  layout->addLayout(side, 2);

  // Edits go straight into the model.
  connect(txtFavorite_, &QLineEdit::textChanged, this, [this](const QString& t) {
    // textChanged is also sent when the program sets the text. While syncing_ is true the controls
    // are being filled from the model, and writing back then could overwrite model values in the
    // middle of a refresh. The handlers below use the same guard.
    if (!syncing_) model_.txtFavorite = t.toStdString();
  });
  connect(chkFavoGroup_, &QCheckBox::toggled, this, [this](bool on) {
    if (!syncing_) model_.chkFavoGroup = on;
  });
  connect(chkFavorite_, &QCheckBox::toggled, this, [this](bool on) {
    if (!syncing_) model_.chkFavorite = on;
    // Outside the guard on purpose: the comparison row must follow the check box when the model
    // sets it as well as when the user does. toggled is sent only on a change, so the visibility
    // at first display does not come from here.
    for (int i = 0; i < 2; ++i) {
      lblHaving_[i]->setVisible(on);
      cboHaving_[i]->setVisible(on);
    }
  });
  for (int i = 0; i < 2; ++i)
    connect(cboHaving_[i], &QComboBox::currentTextChanged, this, [this, i](const QString& t) {
      // i is captured by value because the loop variable is gone by the time the signal arrives.
      // Index 0 receives the comparison sign and index 1 the number, both as text.
      if (!syncing_) model_.cboHaving[i] = t.toStdString();
    });
  connect(txtJiku_, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!syncing_) model_.txtJiku = t.toStdString();
  });
  connect(chkJikuGroup_, &QCheckBox::toggled, this, [this](bool on) {
    if (!syncing_) model_.chkJikuGroup = on;
  });
  connect(txtUser_, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!syncing_) model_.txtUser = t.toStdString();
  });
  connect(txtComment_, &QPlainTextEdit::textChanged, this, [this] {
    // This signal carries no text, unlike the one of QLineEdit, so the whole comment is read again
    // on each change. Line breaks arrive as \n.
    if (!syncing_) model_.txtComment = txtComment_->toPlainText().toStdString();
  });
  connect(chkSeigen_, &QCheckBox::toggled, this, [this](bool on) {
    if (!syncing_) model_.chkSeigen = on;
  });
  return page;
}

// Stacks the key slots above one container holding the grid, the summary and the buttons. Because
// these share resultArea_ as parent, they move together when the key area changes height.
QWidget* AnalysisWindow::buildResultPage() {
  auto* page = new QWidget(tabs_);
  keys_ = new KeySlotArea(page);
  connect(keys_, &KeySlotArea::slotButtonClicked, this, &AnalysisWindow::chooseKey);
  connect(keys_, &KeySlotArea::clearClicked, this, [this] {
    // The slots are emptied in the model first and then drawn from it. Reversing the two calls
    // would show the old keys again. The result grid is not redrawn here.
    clearKeyItems(model_);
    keys_->showKeys(model_);
  });

  // The result area (the picture box of the grid): moves down by the key
  // rows that "more" uncovers.
  resultArea_ = new QWidget(page);
  resultArea_->setObjectName(QStringLiteral("picKekka"));
  vaSpread2_ = gridView("vaSpread2", model_.vaSpread2, resultArea_);
  auto* summary = new QGridLayout;
  summary->setHorizontalSpacing(4);
  summary->setVerticalSpacing(0);
  // One grid column per figure, title in row 0 and value in row 1. For i = 5 the title 勝率 stands
  // above lblKekka_5.
  for (int i = 0; i < 12; ++i) {
    auto* title = new QLabel(QString::fromUtf8(kSummaryTitles[i]), resultArea_);
    title->setAlignment(Qt::AlignCenter);
    lblKekka_[i] = sunkenLabel(resultArea_);
    lblKekka_[i]->setObjectName(QStringLiteral("lblKekka_%1").arg(i));
    summary->addWidget(title, 0, i);
    summary->addWidget(lblKekka_[i], 1, i);
  }
  auto* buttons = new QHBoxLayout;
  auto* cmdTextCopy = addButton("cmdTextCopy", "分析結果をテキストでコピー", resultArea_);
  auto* command2 = addButton("Command2", "結果をクリップボードにコピー", resultArea_);
  auto* command5 = addButton("Command5", "分析結果をCSVファイルに出力", resultArea_);
  auto* command6 = addButton("Command6", "表示項目説明", resultArea_);
  auto* command3 = addButton("Command3", "SQLコピー（DEBUG）", resultArea_);
  for (auto* b : {cmdTextCopy, command2, command5, command6, command3}) buttons->addWidget(b);
  buttons->addStretch();
  auto* area = new QVBoxLayout(resultArea_);
  area->setContentsMargins(0, 0, 0, 0);
  // The grid has the only stretch factor, so it takes the spare height while the summary and
  // buttons keep theirs.
  area->addWidget(vaSpread2_, 1);
  area->addLayout(summary);
  area->addLayout(buttons);

  auto* layout = new QVBoxLayout(page);
  layout->addWidget(keys_);
  layout->addWidget(resultArea_, 1);

  // The handlers read model_ and session_ when the button is clicked, so each copy reflects the
  // results held at that moment and not those present when the page was built.
  connect(cmdTextCopy, &QPushButton::clicked, this, [this] { subTextCopyFull(model_, session_.ui); });
  connect(command2, &QPushButton::clicked, this, [this] { copyResultTable(session_.state, model_, session_.ui); });
  // The flag selects the source: false exports the analysis result, true, used on the list page,
  // exports the list.
  connect(command5, &QPushButton::clicked, this, [this] { exportCsv(false); });
  connect(command6, &QPushButton::clicked, this, [this] {
    // exec() does not return until the dialog is closed, so the dialog can live on the stack.
    ResultHelpDialog help(this);
    help.exec();
  });
  connect(command3, &QPushButton::clicked, this, &AnalysisWindow::copySql);
  return page;
}

// Puts two grids in one stack under a shared header line, so that the export and SQL buttons below
// serve whichever list is shown.
QWidget* AnalysisWindow::buildListPage() {
  auto* page = new QWidget(tabs_);
  lblIchiran_ = new QLabel(page);
  lblIchiran_->setObjectName(QStringLiteral("lblIchiran"));
  lblIchiran_->setFrameShape(QFrame::Panel);
  lblIchiran_->setFrameShadow(QFrame::Sunken);
  lblIchiran_->setMinimumWidth(240);
  lblIchiran_->setCursor(Qt::PointingHandCursor);
  // QLabel has no clicked signal. The filter sends the label's events through
  // AnalysisWindow::eventFilter, which is the place to react to a click on it.
  lblIchiran_->installEventFilter(this);
  auto* cmdIchiran = addButton("cmdIchiran", "▼", page);
  cmdIchiran->setFixedWidth(24);
  connect(cmdIchiran, &QPushButton::clicked, this, &AnalysisWindow::chooseLayout);
  listStack_ = new QStackedWidget(page);
  vaSpread4_ = gridView("vaSpread4", model_.vaSpread4, listStack_);
  vaSpread1_ = gridView("vaSpread1", model_.vaSpread1, listStack_);
  // The order of adding fixes the stack indexes: vaSpread4_ is 0 and, being first, is shown at the
  // start; vaSpread1_ is 1. Code that switches by index depends on this.
  listStack_->addWidget(vaSpread4_);
  listStack_->addWidget(vaSpread1_);
  auto* command1 = addButton("Command1", "一覧をCSVファイルに出力", page);
  auto* command4 = addButton("Command4", "一覧SQLをクリップボードへコピー", page);
  connect(command1, &QPushButton::clicked, this, [this] { exportCsv(true); });
  connect(command4, &QPushButton::clicked, this, &AnalysisWindow::copyListSql);

  auto* head = new QHBoxLayout;
  head->addWidget(new QLabel(QStringLiteral("表示内容"), page));
  head->addWidget(lblIchiran_);
  head->addWidget(cmdIchiran);
  head->addStretch();
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(command1);
  buttons->addWidget(command4);
  buttons->addStretch();
  auto* layout = new QVBoxLayout(page);
  layout->addLayout(head);
  layout->addWidget(listStack_, 1);
  layout->addLayout(buttons);
  return page;
}

// Only the clear button is connected here. The double click that the hint text describes is not
// wired up in this method.
QWidget* AnalysisWindow::buildHistoryPage() {
  auto* page = new QWidget(tabs_);
  vaSpread5_ = gridView("vaSpread5", model_.vaSpread5, page);
  auto* cmdRirekiClear = addButton("cmdRirekiClear", "履歴クリアー", page);
  connect(cmdRirekiClear, &QPushButton::clicked, this, [this] {
    // clearHistory works on the model alone and knows no widget, so the view has to be refreshed
    // afterwards or the old rows would stay on screen.
    clearHistory(model_);
    vaSpread5_->refresh();
  });
  auto* foot = new QHBoxLayout;
  foot->addWidget(new QLabel(QStringLiteral("各行をダブルクリックするとその時の分析条件が表示されます"), page));
  foot->addStretch();
  foot->addWidget(cmdRirekiClear);
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(vaSpread5_, 1);
  layout->addLayout(foot);
  return page;
}

}  // namespace kv::analyzer::gui
