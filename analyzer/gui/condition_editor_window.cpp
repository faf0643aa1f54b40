/*
 * Runs one dialog that edits a window's conditions, picks a key item or arranges the list layout,
 * depending on the mode. Opening it builds a fresh model in startMode, lets the model take the
 * target or group, and then draws the widgets from it. Clicks change the model first and redraw
 * afterwards; readPanel carries entered values the other way before they are used. model_ is null
 * before the first opening and after forget, so the handlers that need it test it. showing_ is set
 * while code fills the widgets, so that their signals are not taken for user input.
 */
#include "analyzer/gui/condition_editor_window.h"

#include <QSignalBlocker>
#include <QToolBar>
#include <filesystem>

#include "analyzer/gui/qt_colors.h"
#include "analyzer/gui/search_window.h"
#include "common/errors.h"
#include "common/gui/twips.h"
#include "common/log/error_logger.h"

namespace kv::analyzer::gui {
namespace {

// Used both to write dates into the model and to parse them again in showPanel, so the two
// directions must keep the same pattern.
constexpr const char* kDateFormat = "yyyy/MM/dd";
// This and the following sizes are in twips and pass through twipsToPixels before Qt gets them.
// The extended minimum is 2085 twips above the normal one, to make room for the text box.
constexpr int kMinimumHeightTwips = 4230;
constexpr int kExtendedMinimumHeightTwips = 6315;
constexpr int kExtendedGapTwips = 100;
constexpr int kBelowToolbarTwips = 2650;
constexpr int kLeftTwips = 100;

QString q(const std::string& text) { return QString::fromStdString(text); }

// One row of a group or item list: the selected row green, a name that has
// a condition row in red.
void showListRow(QTableWidget& list, int row, const std::string& text, bool selected, bool hasCondition) {
  // setRowCount keeps the cells of rows that remain, so an item is created just for a row that has
  // none yet. setItem gives it to the table, which deletes it.
  auto* item = list.item(row, 0);
  if (!item) {
    item = new QTableWidgetItem;
    list.setItem(row, 0, item);
  }
  item->setText(q(text));
  // Both colours are set on every call, also for the plain state, because a reused item still has
  // the colours of its previous use.
  item->setBackground(qColorFromBgr(selected ? kJoukenSelectedColor : 0xFFFFFF));
  item->setForeground(hasCondition ? qColorFromBgr(kJoukenConditionColor) : QColor(Qt::black));
}

}  // namespace

// The widgets are built without a model, and the mode is chosen later by one of the open methods.
// The build steps must come before layOut, which places what they created.
ConditionEditorWindow::ConditionEditorWindow(AnalyzerSession session, Hooks hooks, QWidget* parent)
    : QDialog(parent), session_(session), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("frmJouken"));
  buildLists();
  buildTargets();
  buildPanels();
  buildExtended();
  layOut();
  setMinimumHeight(kv::gui::twipsToPixels(kMinimumHeightTwips));
  resize(1040, 420);
}

ConditionEditorWindow::~ConditionEditorWindow() = default;

// Replaces the model, so the selection and entered values of the previous opening are gone. The
// open methods call this before they touch model_.
void ConditionEditorWindow::startMode(JoukenMode mode) {
  const Catalog& catalog = session_.state.catalog;
  // Tested at each opening, so the listed groups follow whether that file exists at the time.
  const bool pedigree = std::filesystem::exists(session_.state.velk.strKetoMdb);
  model_ = std::make_unique<ConditionEditorModel>(catalog, mode, ConditionEditorModel::listedGroups(catalog, pedigree));
  const std::string today = QDate::currentDate().toString(QString::fromLatin1(kDateFormat)).toStdString();
  // Both ends of the date range begin as today, in the form showPanel parses; an empty text would
  // give an invalid date.
  model_->values().dtpDate = {today, today};
  setWindowTitle(q(model_->caption()));
  cmdKaku_->setVisible(mode == JoukenMode::Conditions);
  lblKaku_->setVisible(mode == JoukenMode::Conditions);
  // Done once, so a position the user has chosen later is kept when the dialog opens again.
  // Without a parent nothing is marked as placed.
  if (!placed_ && parentWidget()) {
    // Below the main window's toolbar, near its left edge.
    const QWidget* main = parentWidget()->window();
    const auto* toolbar = main->findChild<QToolBar*>();
    const QPoint origin = main->geometry().topLeft();
    move(origin.x() + kv::gui::twipsToPixels(kLeftTwips),
         origin.y() + (toolbar ? toolbar->height() : 0) + kv::gui::twipsToPixels(kBelowToolbarTwips));
    placed_ = true;
  }
}

// Opens the dialog beside the main window without blocking it. If it is already open this way, it
// is simply loaded again for the new target and row.
void ConditionEditorWindow::openConditions(AnalysisWindowModel& target, long row) {
  // While exec is running for a key item or a list layout, a new model would change the mode
  // underneath that call, so the request is dropped.
  if (isModal() && isVisible()) return;
  startMode(JoukenMode::Conditions);
  lblWaitMsg_->setText(QStringLiteral("処理中です。しばらくお待ち下さい。"));
  model_->openConditions(target, row);
  const long kakuRow = model_->lngKakuRow();
  // Extended text exists in the target's grid just when the model reports extended mode; the row
  // is asked for after model_->openConditions has run.
  setExtended(model_->extendedMode(), model_->extendedMode() ? target.vaSpread3.text(6, kakuRow) : std::string());
  showLists();
  showTargets();
  showPanel();
  lblWaitMsg_->clear();
  setModal(false);
  show();
  raise();
  activateWindow();
}

// Blocks until the dialog closes. True means cmdOk_Click has already written the key item into the
// target; closing by any other way gives false.
bool ConditionEditorWindow::openKeyItem(AnalysisWindowModel& target, int slot) {
  // Modality takes effect when a window is shown, so a dialog still open for conditions has to be
  // hidden before exec.
  hide();
  startMode(JoukenMode::KeyItem);
  // The new model does not know that the text box may still be open from an earlier use in the
  // conditions mode, so it is closed here.
  setExtended(false, {});
  lblWaitMsg_->setText(QStringLiteral("集計したい項目を選択して下さい"));
  model_->openKeyItem(target, slot);
  showLists();
  showTargets();
  showPanel();
  return exec() == QDialog::Accepted;
}

// The result of exec is not needed, because saveLayout has stored the layout before the dialog
// accepts. No target window takes part, so group 0 is selected directly.
void ConditionEditorWindow::openListLayout() {
  hide();
  startMode(JoukenMode::ListLayout);
  setExtended(false, {});
  lblWaitMsg_->clear();
  if (session_.state.dbMain) layouts_.activate(*session_.state.dbMain);
  model_->selectGroup(0);
  showLists();
  showTargets();
  showPanel();
  showLayouts();
  exec();
}

// The model refers to the target window, so a window about to go away has to be reported here. A
// different target leaves the dialog as it is.
void ConditionEditorWindow::forget(const AnalysisWindowModel& target) {
  if (!model_ || model_->targetWindow() != &target) return;
  model_.reset();
  // Ends a running exec, which makes openKeyItem return false to its caller.
  if (isModal()) reject();
  hide();
}

// Redraws all rows, since a click moves the green mark and a written condition can change the red
// ones. Red marks belong to the conditions mode alone. The row count is set before the cells are
// filled, because an item needs an existing row.
void ConditionEditorWindow::showLists() {
  const bool marks = model_->mode() == JoukenMode::Conditions;
  const auto& groups = model_->groups();
  sprSyurui_->setRowCount(static_cast<int>(groups.size()));
  for (int row = 0; row < static_cast<int>(groups.size()); ++row)
    showListRow(*sprSyurui_, row, groups[static_cast<std::size_t>(row)], row == model_->groupRow(),
                marks && model_->groupHasCondition(groups[static_cast<std::size_t>(row)]));
  const auto& items = model_->items();
  sprKomoku_->setRowCount(static_cast<int>(items.size()));
  for (int row = 0; row < static_cast<int>(items.size()); ++row)
    showListRow(*sprKomoku_, row, items[static_cast<std::size_t>(row)], row == model_->itemRow(),
                marks && model_->itemHasCondition(items[static_cast<std::size_t>(row)]));
}

void ConditionEditorWindow::showTargets() {
  const bool marks = model_->mode() == JoukenMode::Conditions;
  for (int t = 0; t < static_cast<int>(optTaishou_.size()); ++t) {
    QRadioButton* option = optTaishou_[t];
    option->setVisible(model_->targetOffered(t));
    // In an exclusive group the checked button ignores setChecked(false). The mark therefore moves
    // when the loop reaches the button of the current target, which unchecks the old one.
    option->setChecked(model_->target() == t);
    option->setStyleSheet(marks && model_->targetHasCondition(t) ? QStringLiteral("color: red") : QString());
  }
}

// Hides all frames, fills the one that fits the selected item and shows it. Fields of the other
// panels keep their old contents.
void ConditionEditorWindow::showPanel() {
  showing_ = true;
  for (auto* frame : frames_) frame->hide();
  JoukenPanel panel = model_->panel();
  // The item's own panel counts in the conditions mode. A key item shows the unit panel or none,
  // and the list layout has a fixed panel.
  if (model_->mode() == JoukenMode::KeyItem)
    panel = model_->keyUnit().shown ? JoukenPanel::KeyUnit : JoukenPanel::None;
  if (model_->mode() == JoukenMode::ListLayout) panel = JoukenPanel::Layout;
  const JoukenPanelValues& v = model_->values();
  const int type = model_->itemType();
  switch (panel) {
    case JoukenPanel::Choice: {
      const auto labels = model_->choiceLabels();
      // Covers all boxes and not just the labelled ones: with 6 labels, boxes 0 to 5 are shown and
      // the rest are hidden, blanked and unchecked, so nothing remains of an item with more
      // choices.
      for (int i = 0; i < static_cast<int>(chkSen_.size()); ++i) {
        const bool used = i < static_cast<int>(labels.size());
        chkSen_[i]->setVisible(used);
        chkSen_[i]->setText(used ? q(labels[static_cast<std::size_t>(i)]) : QString());
        chkSen_[i]->setChecked(used && i < static_cast<int>(v.chkSen.size()) && v.chkSen[static_cast<std::size_t>(i)]);
      }
      break;
    }
    case JoukenPanel::Range:
      for (int i = 0; i < 2; ++i) {
        txtHani_[i]->setText(q(v.txtHani[static_cast<std::size_t>(i)]));
        txtHani_[i]->setEnabled(!v.chkHatu);
      }
      chkHatu_->setVisible(type == 8);
      chkHatu_->setChecked(v.chkHatu);
      break;
    case JoukenPanel::ListRange:
      for (int i = 0; i < 2; ++i) {
        cboHani_[i]->clear();
        for (const auto& value : v.cboHaniItems) cboHani_[i]->addItem(q(value));
        cboHani_[i]->setCurrentIndex(v.cboHani[static_cast<std::size_t>(i)]);
      }
      break;
    case JoukenPanel::Direct:
      txtData_->setText(q(v.txtData));
      txtData_->setEnabled(type != 9);
      txtData2_->setText(q(v.txtData2));
      chkNot_->setChecked(v.chkNot);
      chkAnd_->setChecked(v.chkAnd);
      chkAnd_->setVisible(model_->offersAnd());
      lblAnd_->setVisible(model_->offersAnd());
      // Item type 9 takes no typed text, so the field is disabled and the note points to the
      // search, which is then the way to fill it.
      lblMsg2_->setText(type == 9 ? QStringLiteral("※直接入力はできません。検索して選択して下さい")
                                  : QStringLiteral("※複数指定する場合は\"+\"で連結する"));
      cmdKen_->setVisible(!model_->searchQuery().empty());
      break;
    case JoukenPanel::Dates:
      for (int i = 0; i < 2; ++i)
        dtpDate_[i]->setDate(QDate::fromString(q(v.dtpDate[static_cast<std::size_t>(i)]), QString::fromLatin1(kDateFormat)));
      break;
    case JoukenPanel::Comparison:
      cboSiki_->setCurrentIndex(v.cboSiki);
      cboFugou_->setCurrentIndex(v.cboFugou);
      txtValue_->setText(q(v.txtValue));
      lblZen_->setText(q(model_->comparedRun()));
      break;
    case JoukenPanel::KeyUnit:
      showKeyUnit();
      break;
    default:
      break;
  }
  // The panel's number is its frame index, and a negative one leaves everything hidden. The help
  // labels belong to the first five panels, hence the separate upper bound.
  const int frame = static_cast<int>(panel);
  if (frame >= 0 && frame < static_cast<int>(lblMsg_.size())) lblMsg_[frame]->setText(q(model_->helpText()));
  if (frame >= 0) frames_[frame]->show();
  showing_ = false;
}

void ConditionEditorWindow::showKeyUnit() {
  const KeyUnit& unit = model_->keyUnit();
  // showPanel calls this in the middle of its own filling. Restoring the earlier value, and not
  // plain false, keeps its guard up until it has finished.
  const bool wasShowing = showing_;
  showing_ = true;
  optRangeType_[unit.optRangeType]->setChecked(true);
  for (int i = 0; i < 2; ++i) txtRangeValue_[i]->setText(q(unit.txtRangeValue[static_cast<std::size_t>(i)]));
  // Field 0 is shared by choices 1 and 3, and field 1 belongs to choice 2. With choice 0 both are
  // disabled.
  txtRangeValue_[0]->setEnabled(unit.optRangeType == 1 || unit.optRangeType == 3);
  txtRangeValue_[1]->setEnabled(unit.optRangeType == 2);
  lblRangeMsg_->setText(q(unit.message()));
  showing_ = wasShowing;
}

// Copies the fields of all condition panels, shown or not, so the current panel must have been
// filled by showPanel before. List layouts are not read here; their edits go to layouts_ directly.
void ConditionEditorWindow::readPanel() {
  if (!model_) return;
  JoukenPanelValues& v = model_->values();
  for (std::size_t i = 0; i < v.chkSen.size() && i < chkSen_.size(); ++i) v.chkSen[i] = chkSen_[i]->isChecked();
  for (std::size_t i = 0; i < 2; ++i) {
    v.txtHani[i] = txtHani_[i]->text().toStdString();
    v.cboHani[i] = cboHani_[i]->currentIndex();
    v.dtpDate[i] = dtpDate_[i]->date().toString(QString::fromLatin1(kDateFormat)).toStdString();
    model_->keyUnit().txtRangeValue[i] = txtRangeValue_[i]->text().toStdString();
  }
  // isVisible is true only if the frame and the dialog are visible too. A check left over from
  // another item therefore counts as off; chkAnd_ below follows the same rule.
  v.chkHatu = chkHatu_->isVisible() && chkHatu_->isChecked();
  v.txtData = txtData_->text().toStdString();
  v.txtData2 = txtData2_->text().toStdString();
  v.chkNot = chkNot_->isChecked();
  v.chkAnd = chkAnd_->isVisible() && chkAnd_->isChecked();
  v.cboSiki = cboSiki_->currentIndex();
  v.cboFugou = cboFugou_->currentIndex();
  v.txtValue = txtValue_->text().toStdString();
}

// Clearing and refilling both lists emits index and row signals. showing_ holds them back, so
// layoutIndex and ListIndex are still intact when they are applied.
void ConditionEditorWindow::showLayouts() {
  showing_ = true;
  cboIchiran_->clear();
  for (const auto& name : layouts_.cboIchiran) cboIchiran_->addItem(q(name));
  cboIchiran_->setCurrentIndex(layouts_.layoutIndex);
  List1_->clear();
  for (const auto& entry : layouts_.List1) List1_->addItem(q(entry));
  List1_->setCurrentRow(layouts_.ListIndex);
  showing_ = false;
}

void ConditionEditorWindow::groupClicked(int row) {
  if (!model_) return;
  model_->selectGroup(row);
  showLists();
  showTargets();
  showPanel();
}

void ConditionEditorWindow::itemClicked(int row) {
  if (!model_) return;
  model_->selectItem(row);
  showLists();
  showTargets();
  showPanel();
}

// Selects the row first, so that the following step works on it. For a key item the double click
// then stands for OK, for a list layout it appends the item, and for conditions it stays a
// selection.
void ConditionEditorWindow::itemDoubleClicked(int row) {
  if (!model_) return;
  itemClicked(row);
  if (model_->mode() == JoukenMode::KeyItem) cmdOk_Click();
  if (model_->mode() == JoukenMode::ListLayout) {
    layouts_.add(model_->keyItemText());
    showLayouts();
  }
}

void ConditionEditorWindow::targetClicked(int target) {
  if (!model_) return;
  model_->selectTarget(target);
  showTargets();
  showPanel();
}

// OK closes the dialog for a key item and for a saved layout, but leaves it open for conditions so
// that several can be entered in a row. A KvError skips accept, so the dialog stays open and the
// entries are kept.
void ConditionEditorWindow::cmdOk_Click() {
  if (!model_) return;
  readPanel();
  try {
    switch (model_->mode()) {
      case JoukenMode::Conditions:
        // In extended mode OK just appends the panel's condition as text. The target is left
        // unchanged until cmdKakutei_Click confirms the whole text.
        if (model_->extendedMode()) {
          txtKaku_->setPlainText(txtKaku_->toPlainText() + q(model_->extendedFragment()));
          return;
        }
        model_->writeCondition();
        if (hooks_.modelChanged) hooks_.modelChanged(*model_->targetWindow());
        // The condition just written can turn its group, item and target red, so the marks are
        // drawn again.
        showLists();
        showTargets();
        return;
      case JoukenMode::KeyItem:
        model_->writeKeyItem();
        if (hooks_.modelChanged) hooks_.modelChanged(*model_->targetWindow());
        accept();
        return;
      case JoukenMode::ListLayout:
        if (saveLayout()) accept();
        return;
    }
  } catch (const KvError& e) {
    errorLogger().error(e, "cmdOk_Click");
  }
}

// Returns true only if the layout was stored, and cmdOk_Click closes the dialog on that alone.
// Errors are caught here and not left to the caller, because the caller would log them without
// telling the user.
bool ConditionEditorWindow::saveLayout() {
  if (layouts_.layoutName().empty()) {
    session_.ui.message(kNoLayoutNameMessage, MsgIcon::Exclamation);
    return false;
  }
  try {
    return layouts_.save(requireDbMain(session_.state));
  } catch (const KvError& e) {
    errorLogger().error(e, "cmdOk_Click");
    session_.ui.message("一覧表示設定を保存できませんでした。\n" + std::string(e.what()), MsgIcon::Exclamation);
    return false;
  }
}

// Unconfirmed extended text is not passed to confirmExtended. The mode is left before closing, so
// the window has its normal height the next time it opens.
void ConditionEditorWindow::cmdCan_Click() {
  if (model_ && model_->extendedMode()) {
    model_->leaveExtended();
    setExtended(false, {});
  }
  reject();
}

void ConditionEditorWindow::cmdKaku_Click() {
  if (!model_) return;
  const std::string text = model_->toggleExtended();
  setExtended(model_->extendedMode(), text);
}

// Text is replaced only when switching on. It may be called again with the same state: the text
// and the button caption are refreshed, but the size stays.
void ConditionEditorWindow::setExtended(bool on, const std::string& text) {
  if (on) txtKaku_->setPlainText(q(text));
  cmdKaku_->setText(on ? QStringLiteral("▲拡張モード解除▲") : QStringLiteral("▼拡張モード（高度な条件指定）▼"));
  // isVisibleTo ignores whether the dialog itself is on screen. isVisible would be false for a
  // dialog not yet shown, and the height would then be changed again at each opening.
  if (txtKaku_->isVisibleTo(this) == on) return;
  const int change = txtKaku_->height() + kv::gui::twipsToPixels(kExtendedGapTwips);
  txtKaku_->setVisible(on);
  cmdKakutei_->setVisible(on);
  // The minimum is changed before the resize; when switching off, the larger one would stop the
  // window from shrinking. The height changes by the 110 pixels of the box plus the gap, and never
  // goes below the new minimum.
  setMinimumHeight(kv::gui::twipsToPixels(on ? kExtendedMinimumHeightTwips : kMinimumHeightTwips));
  resize(width(), std::max(minimumHeight(), height() + (on ? change : -change)));
}

// confirmExtended gives back the line as the model holds it, and that goes into the box before it
// is closed. The other views are told through the hook, then the marks here are drawn again.
void ConditionEditorWindow::cmdKakutei_Click() {
  if (!model_ || !model_->targetWindow()) return;
  const std::string line = model_->confirmExtended(txtKaku_->toPlainText().toStdString());
  txtKaku_->setPlainText(q(line));
  setExtended(false, {});
  if (hooks_.modelChanged) hooks_.modelChanged(*model_->targetWindow());
  showLists();
  showTargets();
}

void ConditionEditorWindow::cmdKen_Click() {
  if (!model_) return;
  // Brings the typed text into the model, because it is handed to the search as its starting value
  // further down.
  readPanel();
  const int item = model_->itemIndex();
  if (item < 0) return;
  SearchWindow search(session_.state.catalog.strName[static_cast<std::size_t>(item)] + "検索", this);
  try {
    // load reports a failed query by returning its message and success by returning nothing, while
    // other failures arrive as a KvError. Both ways end with a message and leave the fields as
    // they were.
    if (auto failure = search.load(requireDbMain(session_.state), model_->searchQuery())) {
      session_.ui.message("検索できませんでした。\n" + *failure, MsgIcon::Exclamation);
      return;
    }
  } catch (const KvError& e) {
    errorLogger().error(e, "cmdKen_Click");
    session_.ui.message("検索できませんでした。\n" + std::string(e.what()), MsgIcon::Exclamation);
    return;
  }
  // At the editor's top, centred on the left edge of the button.
  const QPoint buttonLeft = cmdKen_->mapToGlobal(QPoint(0, 0));
  // With the button's left edge at x = 600 and a search window 400 wide, the window starts at 600
  // - 200 = 400.
  search.move(buttonLeft.x() - search.width() / 2, frameGeometry().top());
  if (auto chosen = search.choose(model_->values().txtData)) {
    model_->values().txtData = chosen->names;
    model_->values().txtData2 = chosen->codes;
    // Must follow at once: the next readPanel copies the widgets into the model, and fields still
    // holding the old text would undo the choice. If the search is cancelled, none of this runs.
    showPanel();
  }
}

// A cancelled prompt returns no value and changes nothing. The new layout exists in layouts_ alone
// until OK saves it.
void ConditionEditorWindow::cmdNewSet_Click() {
  const auto name = session_.ui.inputBox(kNewLayoutPrompt, {}, {});
  if (!name) return;
  layouts_.newLayout(*name);
  showLayouts();
}

void ConditionEditorWindow::cmdDlSet_Click() {
  try {
    layouts_.deleteLayout(requireDbMain(session_.state));
  } catch (const KvError& e) {
    errorLogger().error(e, "cmdDlSet_Click");
    session_.ui.message("一覧表示設定を削除できませんでした。\n" + std::string(e.what()), MsgIcon::Exclamation);
  }
  // Stands after the catch, so the lists show what layouts_ holds whether or not the deletion
  // succeeded.
  showLayouts();
}

}  // namespace kv::analyzer::gui
