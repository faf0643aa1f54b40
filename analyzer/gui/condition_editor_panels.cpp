// The controls of the condition editor: the group and item lists, the run
// options, the eight input panels, the extended mode and the buttons.

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "analyzer/core/conditions/condition_columns.h"
#include "analyzer/gui/condition_editor_window.h"

namespace kv::analyzer::gui {
namespace {

// Decodes the bytes as UTF-8, because the captions here are Japanese literals. Object names are
// plain ASCII and go through fromLatin1 instead.
QString u(const char* text) { return QString::fromUtf8(text); }

// Hands back the pointer it was given with its own static type, so a widget can be created, named
// and stored in one expression without a cast.
template <typename T>
T* named(T* widget, const QString& name) {
  widget->setObjectName(name);
  return widget;
}

// In a QDialog a push button is auto-default unless told otherwise, so Enter in a line edit could
// press one of them. Turning that off here means every button made by this helper reacts to a
// deliberate click.
QPushButton* button(const char* name, const char* caption, QWidget* parent) {
  auto* b = named(new QPushButton(u(caption), parent), QString::fromLatin1(name));
  b->setAutoDefault(false);
  return b;
}

// Word wrap keeps a long help text from setting the minimum width of the panel it sits in.
QLabel* wrapped(const char* text, QWidget* parent) {
  auto* label = new QLabel(u(text), parent);
  label->setWordWrap(true);
  return label;
}

// Builds an empty one-column table. showLists sets the row count later and showListRow fills the
// cells.
QTableWidget* itemList(const char* name, const char* title, QWidget* parent) {
  auto* list = named(new QTableWidget(0, 1, parent), QString::fromLatin1(name));
  list->setHorizontalHeaderLabels({u(title)});
  list->horizontalHeader()->setStretchLastSection(true);
  list->verticalHeader()->setVisible(false);
  // Row height follows the font: the text height plus 6 pixels, so a larger font does not clip the
  // names.
  list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 6);
  // Without this a double click would open a cell editor, while on the item list a double click is
  // a command of its own.
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // The chosen row is painted as a cell background by showListRow from the model's row number.
  // Qt's own selection highlight would cover that colour and could disagree with the model.
  list->setSelectionMode(QAbstractItemView::NoSelection);
  list->setMinimumWidth(130);
  return list;
}

// Row 0 of a range panel: from ～ to.
void placeFromTo(QGridLayout* layout, QWidget* from, QWidget* to) {
  // Uses columns 0 to 2 of row 0, so the callers place their further widgets from row 1 on and
  // span three columns. The label takes the parent of the from widget, which must already have
  // one.
  layout->addWidget(from, 0, 0);
  layout->addWidget(new QLabel(u("～"), from->parentWidget()), 0, 1);
  layout->addWidget(to, 0, 2);
}

}  // namespace

// The column argument of the signals is dropped because both tables have a single column. In a
// double click the first click has already gone to itemClicked, so itemDoubleClicked runs on a row
// that was selected a moment before.
void ConditionEditorWindow::buildLists() {
  sprSyurui_ = itemList("sprSyurui", "種類", this);
  sprKomoku_ = itemList("sprKomoku", "項目", this);
  sprKomoku_->setMinimumWidth(170);
  connect(sprSyurui_, &QTableWidget::cellClicked, this, [this](int row, int) { groupClicked(row); });
  connect(sprKomoku_, &QTableWidget::cellClicked, this, [this](int row, int) { itemClicked(row); });
  connect(sprKomoku_, &QTableWidget::cellDoubleClicked, this, [this](int row, int) { itemDoubleClicked(row); });
}

void ConditionEditorWindow::buildTargets() {
  frmTaishou_ = named(new QGroupBox(u("比較対象"), this), QStringLiteral("frmTaishou"));
  auto* layout = new QVBoxLayout(frmTaishou_);
  layout->setSpacing(2);
  // The button ids are the target numbers, so targetClicked receives the index that selectTarget
  // expects. idClicked fires on a user's click and not on setChecked, which lets showTargets move
  // the mark without calling back into targetClicked.
  auto* group = new QButtonGroup(this);
  for (int t = 0; t < cond::kTargetCount; ++t) {
    optTaishou_[t] = named(new QRadioButton(u(cond::kTargetCaptions[static_cast<std::size_t>(t)]), frmTaishou_),
                           QStringLiteral("optTaishou_%1").arg(t));
    group->addButton(optTaishou_[t], t);
    layout->addWidget(optTaishou_[t]);
  }
  layout->addStretch();
  connect(group, &QButtonGroup::idClicked, this, &ConditionEditorWindow::targetClicked);
}

// Lays the check boxes out four to a row: box 6 goes to row 6 / 4 = 1, column 6 % 4 = 2. They get
// no caption here; showPanel writes the labels of the selected item and hides the boxes left over.
QGroupBox* ConditionEditorWindow::buildChoicePanel() {
  auto* frame = new QGroupBox(u("選択条件（選択したい条件をチェックします）※複数選択可"), panelArea_);
  auto* layout = new QGridLayout(frame);
  for (int i = 0; i < 25; ++i) {
    chkSen_[i] = named(new QCheckBox(frame), QStringLiteral("chkSen_%1").arg(i));
    layout->addWidget(chkSen_[i], i / 4, i % 4);
  }
  // Box 24 is the last and lands in row 6, so row 7 is the first free row for the help text. More
  // boxes would need this row and the stretch row moved down.
  layout->addWidget(lblMsg_[0], 7, 0, 1, 4);
  // The stretch goes to an empty row, which takes the spare height and keeps the controls together
  // at the top. The other panels do the same.
  layout->setRowStretch(8, 1);
  return frame;
}

QGroupBox* ConditionEditorWindow::buildRangePanel() {
  auto* frame = new QGroupBox(u("範囲指定（条件の範囲を指定する）"), panelArea_);
  auto* layout = new QGridLayout(frame);
  for (int i = 0; i < 2; ++i) txtHani_[i] = named(new QLineEdit(frame), QStringLiteral("txtHani_%1").arg(i));
  chkHatu_ = named(new QCheckBox(u("初出走のみ"), frame), QStringLiteral("chkHatu"));
  placeFromTo(layout, txtHani_[0], txtHani_[1]);
  layout->addWidget(chkHatu_, 1, 0, 1, 3);
  layout->addWidget(lblMsg_[1], 2, 0, 1, 3);
  layout->setRowStretch(3, 1);
  // toggled also fires when code changes the check state, so the two fields follow the box in both
  // cases. It stays silent when the state does not change, which is why showPanel sets the enabled
  // state itself as well.
  connect(chkHatu_, &QCheckBox::toggled, this, [this](bool on) {
    for (auto* box : txtHani_) box->setEnabled(!on);
  });
  return frame;
}

// The two combo boxes start empty. showPanel fills both from the same value list, and the choice
// travels to and from the model as an index into that list.
QGroupBox* ConditionEditorWindow::buildListRangePanel() {
  auto* frame = new QGroupBox(u("範囲選択（条件の範囲をコンボボックスから選択する）"), panelArea_);
  auto* layout = new QGridLayout(frame);
  for (int i = 0; i < 2; ++i) cboHani_[i] = named(new QComboBox(frame), QStringLiteral("cboHani_%1").arg(i));
  placeFromTo(layout, cboHani_[0], cboHani_[1]);
  layout->addWidget(lblMsg_[2], 1, 0, 1, 3);
  layout->setRowStretch(2, 1);
  return frame;
}

QGroupBox* ConditionEditorWindow::buildDirectPanel() {
  auto* frame = new QGroupBox(u("直接指定（抜き出す条件を直接指定）※検索可能"), panelArea_);
  auto* layout = new QGridLayout(frame);
  txtData_ = named(new QLineEdit(frame), QStringLiteral("txtData"));
  txtData2_ = named(new QLineEdit(frame), QStringLiteral("txtData2"));
  // Never shown to the user: it carries the codes that belong to the names in txtData_ after a
  // search. showPanel writes it and readPanel reads it back, so the codes survive the round trip
  // through the widgets.
  txtData2_->hide();
  cmdKen_ = button("cmdKen", "検索", frame);
  chkNot_ = named(new QCheckBox(u("以外"), frame), QStringLiteral("chkNot"));
  chkAnd_ = named(new QCheckBox(u("AND条件"), frame), QStringLiteral("chkAnd"));
  // Kept as a member, unlike the label beside chkNot_, because showPanel hides it together with
  // chkAnd_ when the item offers no AND.
  lblAnd_ = named(new QLabel(u("全て該当するもののみ対象"), frame), QStringLiteral("lblAnd"));
  lblMsg2_ = named(new QLabel(frame), QStringLiteral("lblMsg2"));
  layout->addWidget(txtData_, 0, 0, 1, 2);
  layout->addWidget(cmdKen_, 0, 2);
  layout->addWidget(lblMsg2_, 1, 0, 1, 3);
  layout->addWidget(chkNot_, 2, 0);
  layout->addWidget(new QLabel(u("指定した条件以外を抜き出す場合はチェック"), frame), 2, 1, 1, 2);
  layout->addWidget(chkAnd_, 3, 0);
  layout->addWidget(lblAnd_, 3, 1, 1, 2);
  layout->addWidget(lblMsg_[3], 4, 0, 1, 3);
  layout->setRowStretch(5, 1);
  layout->setColumnStretch(1, 1);
  connect(cmdKen_, &QPushButton::clicked, this, &ConditionEditorWindow::cmdKen_Click);
  return frame;
}

// The display format only shapes what the user sees. readPanel formats the date value itself, so
// changing the pattern here does not alter the text stored in the model.
QGroupBox* ConditionEditorWindow::buildDatePanel() {
  auto* frame = new QGroupBox(u("日付範囲指定（日付の範囲をカレンダーから選択する）"), panelArea_);
  auto* layout = new QGridLayout(frame);
  for (int i = 0; i < 2; ++i) {
    dtpDate_[i] = named(new QDateEdit(frame), QStringLiteral("dtpDate_%1").arg(i));
    dtpDate_[i]->setCalendarPopup(true);
    dtpDate_[i]->setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
  }
  placeFromTo(layout, dtpDate_[0], dtpDate_[1]);
  layout->addWidget(lblMsg_[4], 1, 0, 1, 3);
  layout->setRowStretch(2, 1);
  return frame;
}

// Arranges the fields so that they read as a formula: this run, operator, compared run, sign,
// value. The name of the compared run is left empty here and comes from the model in showPanel.
QGroupBox* ConditionEditorWindow::buildComparisonPanel() {
  auto* frame = new QGroupBox(u("今走と前走の比較条件"), panelArea_);
  auto* layout = new QGridLayout(frame);
  cboSiki_ = named(new QComboBox(frame), QStringLiteral("cboSiki"));
  // The model stores the position in this list and not the sign, so the order of the entries
  // carries meaning. The same holds for cboFugou_, where 0 is no sign, 1 is plus and 2 is minus.
  for (const char* sign : cond::kComparisonOperatorSigns) cboSiki_->addItem(u(sign));
  cboFugou_ = named(new QComboBox(frame), QStringLiteral("cboFugou"));
  cboFugou_->addItems({QString(), QStringLiteral("+"), QStringLiteral("-")});
  txtValue_ = named(new QLineEdit(frame), QStringLiteral("txtValue"));
  lblZen_ = named(new QLabel(frame), QStringLiteral("lblZen"));
  auto* formula = new QHBoxLayout;
  formula->addWidget(new QLabel(u("今走"), frame));
  formula->addWidget(cboSiki_);
  formula->addWidget(lblZen_);
  formula->addWidget(cboFugou_);
  formula->addWidget(txtValue_, 1);
  layout->addLayout(formula, 0, 0);
  layout->addWidget(wrapped("※今走と前走の比較式を入力します", frame), 1, 0);
  layout->addWidget(wrapped("例）今走と前走が違う（騎手乗り代わり等）は「今走≠前走」", frame), 2, 0);
  layout->addWidget(wrapped("例）前走より１０以上UPを条件にする場合は「今走≧前走＋１０」", frame), 3, 0);
  layout->setRowStretch(4, 1);
  return frame;
}

// Edits go to layouts_ first and the two lists are then refilled from it, so the widgets are a
// view and not the store. The buttons are locals because nothing outside this method refers to
// them; their parent frame owns them.
QGroupBox* ConditionEditorWindow::buildLayoutPanel() {
  auto* frame = new QGroupBox(u("一覧表示項目の選択"), panelArea_);
  auto* layout = new QGridLayout(frame);
  cboIchiran_ = named(new QComboBox(frame), QStringLiteral("cboIchiran"));
  List1_ = named(new QListWidget(frame), QStringLiteral("List1"));
  auto* cmdNewSet = button("cmdNewSet", "新規", frame);
  auto* cmdDlSet = button("cmdDlSet", "設定削除", frame);
  auto* cmdAdd = button("cmdAdd", "→（追加）", frame);
  auto* cmdAddIns = button("cmdAddIns", "→（挿入）", frame);
  auto* cmdDel = button("cmdDel", "←（削除）", frame);
  auto* cmdUp = button("cmdUp", "↑（表示順繰り上げ）", frame);
  auto* cmdDown = button("cmdDown", "↓（表示順繰り下げ）", frame);
  auto* names = new QHBoxLayout;
  names->addWidget(cboIchiran_, 1);
  names->addWidget(cmdNewSet);
  names->addWidget(cmdDlSet);
  auto* moves = new QVBoxLayout;
  for (auto* b : {cmdAdd, cmdAddIns, cmdDel, cmdUp, cmdDown}) moves->addWidget(b);
  moves->addStretch();
  layout->addLayout(names, 0, 0, 1, 2);
  layout->addLayout(moves, 1, 0);
  layout->addWidget(List1_, 1, 1);
  layout->addWidget(wrapped("一覧表示時に表示したい項目を設定します。", frame), 2, 0, 1, 2);
  layout->setColumnStretch(1, 1);

  // The text to add comes from the item selected in the main list at the moment of the click, not
  // at the time the button is wired.
  auto entry = [this] { return model_ ? model_->keyItemText() : std::string(); };
  // Turns a change of layouts_ into a click handler: it does nothing without a model or during a
  // refill, otherwise it applies the change and redraws. The returned lambda holds its own copy of
  // the change, so it stays valid after this method has returned.
  auto edit = [this](const std::function<void()>& change) {
    return [this, change] {
      if (!model_ || showing_) return;
      change();
      showLayouts();
    };
  };
  connect(cmdAdd, &QPushButton::clicked, this, edit([this, entry] { layouts_.add(entry()); }));
  connect(cmdAddIns, &QPushButton::clicked, this, edit([this, entry] { layouts_.insert(entry()); }));
  connect(cmdDel, &QPushButton::clicked, this, edit([this] { layouts_.remove(); }));
  connect(cmdUp, &QPushButton::clicked, this, edit([this] { layouts_.moveUp(); }));
  connect(cmdDown, &QPushButton::clicked, this, edit([this] { layouts_.moveDown(); }));
  connect(cmdNewSet, &QPushButton::clicked, this, &ConditionEditorWindow::cmdNewSet_Click);
  connect(cmdDlSet, &QPushButton::clicked, this, &ConditionEditorWindow::cmdDlSet_Click);
  // Clearing and refilling the list in showLayouts also moves the current row. Without the guard
  // those signals would overwrite ListIndex before showLayouts has used it to restore the
  // selection.
  connect(List1_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (!showing_) layouts_.ListIndex = row;
  });
  // Adding the first entry to an empty combo box changes its index from -1 to 0. The guard keeps
  // such a refill from loading another layout and from entering showLayouts again.
  connect(cboIchiran_, &QComboBox::currentIndexChanged, this, [this](int index) {
    if (showing_ || !session_.state.dbMain) return;
    layouts_.selectLayout(*session_.state.dbMain, index);
    showLayouts();
  });
  return frame;
}

// The radio ids 0 to 3 are the values of KeyUnit::optRangeType. Text field 0 stands beside choice
// 1 but serves choice 3 too, and field 1 serves choice 2; showKeyUnit enables the matching one.
QGroupBox* ConditionEditorWindow::buildKeyUnitPanel() {
  auto* frame = new QGroupBox(u("集計単位の設定"), panelArea_);
  auto* layout = new QGridLayout(frame);
  const char* captions[4] = {"そのままの値で集計", "一定間隔毎に集計→", "範囲を指定して集計→",
                             "指定した件数毎に集計→"};
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < 4; ++i) {
    optRangeType_[i] = named(new QRadioButton(u(captions[i]), frame), QStringLiteral("optRangeType_%1").arg(i));
    group->addButton(optRangeType_[i], i);
  }
  for (int i = 0; i < 2; ++i) txtRangeValue_[i] = named(new QLineEdit(frame), QStringLiteral("txtRangeValue_%1").arg(i));
  lblRangeMsg_ = named(wrapped("", frame), QStringLiteral("lblRangeMsg"));
  layout->addWidget(optRangeType_[0], 0, 0);
  layout->addWidget(optRangeType_[1], 1, 0);
  layout->addWidget(txtRangeValue_[0], 1, 1);
  layout->addWidget(optRangeType_[2], 2, 0);
  layout->addWidget(txtRangeValue_[1], 2, 1);
  layout->addWidget(optRangeType_[3], 3, 0);
  layout->addWidget(lblRangeMsg_, 4, 0, 1, 2);
  layout->addWidget(wrapped("集計する単位をデフォルトから変更することができます。（保存はされません）", frame), 5, 0, 1, 2);
  layout->setRowStretch(6, 1);
  connect(group, &QButtonGroup::idClicked, this, [this](int id) {
    if (!model_ || showing_) return;
    // The typed values must reach the model before the redraw, because showKeyUnit writes the
    // model's texts back into both fields and would otherwise wipe what the user just entered.
    readPanel();
    model_->keyUnit().optRangeType = id;
    showKeyUnit();
  });
  return frame;
}

// The help labels come first, since the first five panel builders put lblMsg_[0] to lblMsg_[4]
// into their layouts; adding them there also moves them from panelArea_ into the frame.
void ConditionEditorWindow::buildPanels() {
  panelArea_ = named(new QWidget(this), QStringLiteral("picPanels"));
  for (int i = 0; i < 5; ++i) {
    lblMsg_[i] = named(wrapped("", panelArea_), QStringLiteral("lblMsg_%1").arg(i));
    lblMsg_[i]->setStyleSheet(QStringLiteral("color: #000080"));
  }
  // showPanel uses the JoukenPanel value as an index into frames_, so this order has to match that
  // enum. A braced list is evaluated from left to right.
  frames_ = {buildChoicePanel(), buildRangePanel(), buildListRangePanel(), buildDirectPanel(),
             buildDatePanel(),   buildComparisonPanel(), buildLayoutPanel(), buildKeyUnitPanel()};
  auto* layout = new QGridLayout(panelArea_);
  layout->setContentsMargins(0, 0, 0, 0);
  // Every frame lies at the place of frame 0; one is shown at a time.
  for (int i = 0; i < 8; ++i) {
    frames_[i]->setObjectName(QStringLiteral("frmJouken_%1").arg(i));
    layout->addWidget(frames_[i], 0, 0);
    frames_[i]->hide();
  }
  panelArea_->setMinimumWidth(460);
}

// Creates the controls without placing them; layOut does that. The text box and its confirm button
// start hidden, so the first isVisibleTo test in setExtended finds the mode off.
void ConditionEditorWindow::buildExtended() {
  cmdKaku_ = button("cmdKaku", "▼拡張モード（高度な条件指定）▼", this);
  lblKaku_ = named(new QLabel(u("※拡張モードでは通常指定できない条件が指定できます（SQLの知識が必要）"), this),
                   QStringLiteral("lblKaku"));
  txtKaku_ = named(new QPlainTextEdit(this), QStringLiteral("txtKaku"));
  // The fixed height gives setExtended a known amount by which to grow and shrink the window, even
  // while the box is hidden.
  txtKaku_->setFixedHeight(110);
  txtKaku_->hide();
  cmdKakutei_ = button("cmdKakutei", "確定", this);
  cmdKakutei_->hide();
  lblWaitMsg_ = named(new QLabel(this), QStringLiteral("lblWaitMsg"));
  cmdOk_ = button("cmdOk", "ＯＫ", this);
  cmdCan_ = button("cmdCan", "閉じる", this);
  connect(cmdKaku_, &QPushButton::clicked, this, &ConditionEditorWindow::cmdKaku_Click);
  connect(cmdKakutei_, &QPushButton::clicked, this, &ConditionEditorWindow::cmdKakutei_Click);
  connect(cmdOk_, &QPushButton::clicked, this, &ConditionEditorWindow::cmdOk_Click);
  connect(cmdCan_, &QPushButton::clicked, this, &ConditionEditorWindow::cmdCan_Click);
}

// Runs last, because it places widgets made by the other build methods. Spare width in the top row
// is shared 2 : 3 : 6 between groups, items and panels, while the targets keep their natural
// width.
void ConditionEditorWindow::layOut() {
  auto* top = new QHBoxLayout;
  top->addWidget(sprSyurui_, 2);
  top->addWidget(sprKomoku_, 3);
  top->addWidget(frmTaishou_);
  top->addWidget(panelArea_, 6);
  auto* extended = new QGridLayout;
  extended->addWidget(cmdKaku_, 0, 0);
  extended->addWidget(lblKaku_, 0, 1);
  extended->addWidget(txtKaku_, 1, 0, 1, 2);
  extended->addWidget(cmdKakutei_, 1, 2, Qt::AlignTop);
  extended->setColumnStretch(1, 1);
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(lblWaitMsg_, 1);
  bottom->addWidget(cmdOk_);
  bottom->addWidget(cmdCan_);
  auto* layout = new QVBoxLayout(this);
  // The top row alone has a stretch factor, so added window height goes to the lists and panels.
  // The row of the hidden text box takes up no room until it is shown.
  layout->addLayout(top, 1);
  layout->addLayout(extended);
  layout->addLayout(bottom);
}

}  // namespace kv::analyzer::gui
