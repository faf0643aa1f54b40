/*
 * Shows one AnalysisWindowModel in four tabs and carries the user's actions to the core functions.
 * The handlers work on model_, and the widgets follow through refreshFromModel or through the
 * refresh of a single grid. While the model is copied into the widgets, syncing_ marks their
 * change signals as not coming from the user. The condition editor, layout chooser and condition
 * display come through shared_ and are tested before use, since they may not be set.
 */
#include "analyzer/gui/analysis_window.h"

#include <QCloseEvent>
#include <QScrollArea>
#include <QFontMetrics>
#include <QMenu>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>
#include <QVBoxLayout>

#include "analyzer/core/engine/analysis.h"
#include "analyzer/core/export/csv_export.h"
#include "analyzer/core/favorites/favorite_add.h"
#include "analyzer/core/files/analysis_history.h"
#include "analyzer/core/list/layout_list.h"
#include "analyzer/core/list/layout_query.h"
#include "analyzer/core/list/race_viewer_handoff.h"
#include "analyzer/core/model/key_slots.h"
#include "analyzer/core/model/new_analysis_window.h"
#include "analyzer/core/model/window_settings_store.h"
#include "analyzer/core/query/query_builder.h"
#include "analyzer/gui/condition_display_window.h"
#include "analyzer/gui/condition_editor_window.h"
#include "analyzer/gui/favorite_tree_dialog.h"
#include "analyzer/gui/layout_chooser_dialog.h"
#include "analyzer/gui/program_launcher.h"
#include "common/errors.h"
#include "common/log/error_logger.h"
#include "common/process/race_viewer.h"

namespace kv::analyzer::gui {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Widens (never narrows) the shown columns firstCol … lastCol whose texts in
// the first rows would be cut off. Only the view changes: the grid keeps its
// widths, so files and the width memory see what the user set.
void widenCutColumns(kv::gui::GridView& view, const Grid& grid, long firstCol, long lastCol) {
  // Only the first 200 rows are measured, so a wider text in row 201 can stay cut off.
  constexpr long kRowsLookedAt = 200;
  constexpr int kCellPadding = 12;
  const QFontMetrics metrics(view.font());
  const long rows = std::min(grid.rowCount(), kRowsLookedAt);
  // Grid columns and rows count from 1, view columns from 0, hence the c - 1 below. A lastCol of
  // 0, as with no keys, changes nothing.
  for (long c = std::max(1L, firstCol); c <= lastCol && c <= grid.columnCount(); ++c) {
    if (grid.isColumnHidden(c)) continue;
    int needed = 0;
    for (long r = 1; r <= rows; ++r)
      needed = std::max(needed, metrics.horizontalAdvance(QString::fromStdString(grid.text(c, r))));
    // The padding counts as part of the need: a text 90 pixels wide in a column of 100 needs 102,
    // so the column becomes 102 wide.
    if (needed + kCellPadding > view.columnWidth(static_cast<int>(c - 1)))
      view.setColumnWidth(static_cast<int>(c - 1), needed + kCellPadding);
  }
}

constexpr const char* kChangedQuestion = "はデータが変更されています。お気に入りに追加しますか？";
constexpr const char* kDebugButtonOnly = "このボタンは不具合調査用に使用します";

}  // namespace

AnalysisWindow::AnalysisWindow(AnalyzerSession session, Shared shared, QWidget* parent)
    : QWidget(parent), session_(session), shared_(std::move(shared)) {
  setObjectName(QStringLiteral("frmKVAnalyze"));
  // Qt deletes the window once a close is accepted, so a pointer kept elsewhere is invalid from
  // then on.
  setAttribute(Qt::WA_DeleteOnClose);
  // The model gets its starting values before the pages are built and before refreshFromModel
  // reads it.
  prepareNewAnalysisWindow(model_);

  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("SSTab1"));
  // In a small window the condition page scrolls instead of squeezing its frames.
  auto* conditionScroll = new QScrollArea(tabs_);
  conditionScroll->setWidgetResizable(true);
  conditionScroll->setFrameShape(QFrame::NoFrame);
  conditionScroll->setWidget(buildConditionPage());
  // The page follows the size of the scroll area, so without this minimum it would be squeezed and
  // no scroll bars would appear.
  conditionScroll->widget()->setMinimumSize(conditionScroll->widget()->sizeHint());
  // The tabs are added without titles; showAnalysisKind sets them, as they depend on the kind of
  // analysis.
  tabs_->addTab(conditionScroll, QString());
  tabs_->addTab(buildResultPage(), QString());
  tabs_->addTab(buildListPage(), QString());
  tabs_->addTab(buildHistoryPage(), QString());
  // The order in which the tabs are added gives SSTab1 its meaning: 0 conditions, 1 result, 2
  // list, 3 history. mnuCopy_Click and mnuJdel_Click depend on these numbers.
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
    if (!syncing_) model_.SSTab1 = tab;
  });
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(tabs_);

  mnuHenshu_ = new QMenu(QStringLiteral("編集"), this);
  mnuHenshu_->setObjectName(QStringLiteral("mnuHenshu"));
  mnuHenshu_->addAction(QStringLiteral("コピー"), this, &AnalysisWindow::mnuCopy_Click)
      ->setObjectName(QStringLiteral("mnuCopy"));
  mnuJouken_ = new QMenu(QStringLiteral("条件用"), this);
  mnuJouken_->setObjectName(QStringLiteral("mnuJouken"));
  mnuJouken_->addAction(QStringLiteral("削除"), this, &AnalysisWindow::mnuJdel_Click)
      ->setObjectName(QStringLiteral("mnuJdel"));

  connectGrids();
  connectFavoriteLinks();
  // Needs all four tabs in place, as it sets their titles and selects the current one.
  refreshFromModel();
  resize(1100, 640);
}

// Both links work alike: chooseLink gets a text and its group flag from the model, and the widgets
// are redrawn only when it returns true.
void AnalysisWindow::connectFavoriteLinks() {
  QPushButton* link = button("cmdFavorite_0");
  link->setEnabled(true);
  connect(link, &QPushButton::clicked, this, [this] {
    if (FavoriteTreeDialog::chooseLink(session_, this, model_.txtFavorite, model_.chkFavoGroup)) refreshFromModel();
  });
  cmdFavorite1_->setEnabled(true);
  connect(cmdFavorite1_, &QPushButton::clicked, this, [this] {
    if (FavoriteTreeDialog::chooseLink(session_, this, model_.txtJiku, model_.chkJikuGroup)) refreshFromModel();
  });
}

void AnalysisWindow::connectGrids() {
  using kv::gui::GridView;
  for (GridView* view : {vaSpread1_, vaSpread2_, vaSpread4_, vaSpread5_})
    connect(view, &GridView::rightButtonPressed, this,
            [this](long, long, QPoint at) { mnuHenshu_->popup(at); });
  connect(vaSpread3_, &GridView::rightButtonPressed, this, [this](long, long row, QPoint at) {
    // Header clicks and the last row get no menu: with 4 rows it opens on rows 1 to 3.
    if (row < 1 || row > model_.vaSpread3.rowCount() - 1) return;
    // The clicked row must become the current one before the menu opens, because mnuJdel_Click
    // deletes the current row.
    model_.vaSpread3.setCurrentRow(row);
    mnuJouken_->popup(at);
  });

  connect(vaSpread2_, &GridView::headerClicked, this, &AnalysisWindow::resultHeaderClicked);
  connect(vaSpread1_, &GridView::headerClicked, this, [this](long col) { listHeaderClicked(vaSpread1_, col); });
  connect(vaSpread4_, &GridView::headerClicked, this, [this](long col) { listHeaderClicked(vaSpread4_, col); });
  connect(vaSpread5_, &GridView::headerClicked, this, [this](long col) { listHeaderClicked(vaSpread5_, col); });

  connect(vaSpread3_, &GridView::cellClicked, this, [this](long, long row) {
    // Row numbers below 1 are not condition rows, so clicks there open no editor.
    if (row >= 1) editCondition(row);
  });
  connect(vaSpread5_, &GridView::cellClicked, this, &AnalysisWindow::showHistoryRow);
  connect(vaSpread5_, &GridView::cellDoubleClicked, this, &AnalysisWindow::showHistoryRow);
  // The last argument says which list was clicked: false for vaSpread4 with the default layout,
  // true for vaSpread1 with a chosen layout.
  connect(vaSpread4_, &GridView::cellDoubleClicked, this,
          [this](long, long row) { openListedRace(model_.vaSpread4, row, false); });
  connect(vaSpread1_, &GridView::cellDoubleClicked, this,
          [this](long, long row) { openListedRace(model_.vaSpread1, row, true); });

  // A result width goes to the database and is not stored without one. The widths of vaSpread1 are
  // remembered by layout name and column title instead, so they belong to a layout and not to a
  // position.
  connect(vaSpread2_, &GridView::columnWidthChanged, this, [this](long col, double) {
    if (session_.state.dbMain) storeResultColumnWidth(*session_.state.dbMain, model_.vaSpread2, col);
  });
  connect(vaSpread1_, &GridView::columnWidthChanged, this, [this](long col, double width) {
    rememberLayoutColumnWidth(session_.state, model_.lblIchiran, model_.vaSpread1.title(col), width);
  });
}

void AnalysisWindow::setCaption(const std::string& caption) {
  // The model is changed before the signal goes out, so a listener that reads the caption from the
  // model finds the new one.
  model_.Caption = caption;
  setWindowTitle(q(caption));
  emit captionChanged();
}

void AnalysisWindow::refreshFromModel() {
  // Setting texts, checks and the current tab fires the widgets' change signals. The flag has to
  // be up before the first of them, or half-copied widget states could be written back into the
  // model.
  syncing_ = true;
  setWindowTitle(q(model_.Caption));
  txtFavorite_->setText(q(model_.txtFavorite));
  chkFavoGroup_->setChecked(model_.chkFavoGroup);
  chkFavorite_->setChecked(model_.chkFavorite);
  for (int i = 0; i < 2; ++i) {
    // The two limits are shown only while chkFavorite is set, but their texts are copied in either
    // case.
    lblHaving_[i]->setVisible(model_.chkFavorite);
    cboHaving_[i]->setVisible(model_.chkFavorite);
    cboHaving_[i]->setCurrentText(q(model_.cboHaving[i]));
  }
  txtJiku_->setText(q(model_.txtJiku));
  chkJikuGroup_->setChecked(model_.chkJikuGroup);
  txtUser_->setText(q(model_.txtUser));
  // setPlainText moves the cursor to the start and drops the undo history, so an unchanged comment
  // is left alone.
  if (txtComment_->toPlainText() != q(model_.txtComment)) txtComment_->setPlainText(q(model_.txtComment));
  chkSeigen_->setChecked(model_.chkSeigen);
  showAnalysisKind();
  keys_->showKeys(model_);
  for (int i = 0; i < 12; ++i) lblKekka_[i]->setText(q(model_.lblKekka[i]));
  lblIchiran_->setText(q(model_.lblIchiran));
  // The default layout is shown in vaSpread4 and the others in vaSpread1, the same split that
  // copyListSql makes.
  listStack_->setCurrentWidget(model_.lblIchiran == kDefaultLayout ? static_cast<QWidget*>(vaSpread4_) : vaSpread1_);
  // The grids are refreshed before the widening below, which compares the texts with the column
  // widths it finds in the view.
  for (auto* view : {vaSpread1_, vaSpread2_, vaSpread3_, vaSpread4_, vaSpread5_}) view->refresh();
  // Key labels (ranges such as 1200～1399) and the runner list's keys and
  // dates are shown whole.
  widenCutColumns(*vaSpread2_, model_.vaSpread2, 1, model_.keyCount());
  widenCutColumns(*vaSpread4_, model_.vaSpread4, 1, model_.vaSpread4.columnCount());
  tabs_->setCurrentIndex(model_.SSTab1);
  syncing_ = false;
  emit captionChanged();
}

void AnalysisWindow::showAnalysisKind() {
  // refreshFromModel calls this while syncing_ is already true. Putting the old value back,
  // instead of false, keeps its guard up for the rest of the copying.
  const bool was = syncing_;
  syncing_ = true;
  // There are four buttons, so a value outside 0 to 3 is pulled to the nearest one: 5 checks the
  // last button.
  optSyurui_[std::clamp(model_.optSyurui(), 0, 3)]->setChecked(true);
  for (int tab = 0; tab < 4; ++tab) tabs_->setTabText(tab, q(model_.tabCaption(tab)));
  const AnalysisKind kind = model_.analysisKind();
  const bool flow = kind == AnalysisKind::PairPartnerFlow || kind == AnalysisKind::PairAxisFlow;
  lblJiku_->setText(q(model_.lblJiku));
  // The axis widgets matter only to the two flow kinds and are hidden for the rest.
  for (QWidget* w : std::initializer_list<QWidget*>{lblJiku_, txtJiku_, cmdFavorite1_, chkJikuGroup_})
    w->setVisible(flow);
  setWindowIcon(style()->standardIcon(!isPairBetKind(kind) ? QStyle::SP_FileIcon : QStyle::SP_FileDialogDetailedView));
  syncing_ = was;
}

bool AnalysisWindow::runAnalysis() {
  // The analysis writes into a copy: a cancelled run must not leave half a
  // result in place of the previous one.
  AnalysisWindowModel work = model_;
  // A statement the engine refuses (an extended condition that is not valid
  // SQL, say) is logged by the engine; the user is told here, and the
  // previous results stay. A condition set that builds no WHERE text
  // ("funWhere") has been shown to the user already.
  std::optional<ErrorInfo> failure;
  bool done = false;
  {
    // The handler writes into the local failure, so the subscription must not outlive it. The
    // block ends the subscription with the run, before a message is shown.
    LogSubscription errors = errorLogger().subscribe([&failure](const ErrorLogger::Entry& entry) {
      // Only the first error is kept, since !failure turns false once one is stored. Notices do
      // not count as failures.
      if (!entry.notice && !failure && entry.procedure != "funWhere") failure = entry.error;
    });
    done = subBunseki(session_.state, work, session_.ui);
  }
  // Tested before the failure, so a cancelled run shows no message even if an error was logged on
  // the way. work is dropped and model_ stays as it was.
  if (session_.ui.progressCancelled()) return false;
  if (!done && failure) {
    session_.ui.message(kAnalysisFailedMessage + failure->description, MsgIcon::Exclamation);
    return false;
  }
  // The whole model is replaced at once, so all widgets have to be redrawn. done can still be
  // false here, when no error other than one from "funWhere" was recorded, and is passed on as it
  // is.
  model_ = std::move(work);
  refreshFromModel();
  return done;
}

void AnalysisWindow::editCondition(long row) {
  if (shared_.conditionEditor) shared_.conditionEditor().openConditions(model_, row);
}

// Choosing a key touches only the key slots, so showKeys is enough and the grids are left alone.
void AnalysisWindow::chooseKey(int slot) {
  if (!shared_.conditionEditor) return;
  if (shared_.conditionEditor().openKeyItem(model_, slot)) keys_->showKeys(model_);
}

void AnalysisWindow::chooseLayout() {
  if (!shared_.layoutChooser) return;
  LayoutChooserDialog dialog(session_.state, *shared_.layoutChooser, this);
  const auto layout = dialog.choose(model_.lblIchiran);
  // An empty result means that no layout was chosen; the present list then stays.
  if (!layout) return;
  showListLayout(session_.state, model_, session_.ui, *layout);
  refreshFromModel();
}

// The layout label serves as a button: releasing the mouse on it opens the chooser. The event is
// still passed on to QWidget.
bool AnalysisWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblIchiran_ && event->type() == QEvent::MouseButtonRelease) chooseLayout();
  return QWidget::eventFilter(watched, event);
}

void AnalysisWindow::showHistoryRow(long col, long row) {
  if (!shared_.conditionDisplay) return;
  ConditionDisplayWindow& display = shared_.conditionDisplay();
  // The display's model is filled first, and the window is brought up only when that returns true.
  if (showHistoryConditions(session_.state, model_, display.model(), col, row)) display.present();
}

void AnalysisWindow::openListedRace(const Grid& list, long row, bool layoutList) {
  const auto raceKey = listedRaceKey(list, row, layoutList);
  // A row that yields no race key is passed over without a message.
  if (!raceKey) return;
  // subViewStart is given no key, so the key must be in the file before the viewer starts. When
  // writing fails the viewer is not started, as it would find no new key there.
  if (!writeRaceViewerKey(session_.state.catalog.strAppPath, *raceKey)) {
    errorLogger().error(ErrorInfo{75, "KVView.ini に書き込めませんでした: " + session_.state.catalog.strAppPath},
                        layoutList ? "vaSpread1_DblClick" : "vaSpread4_DblClick");
    return;
  }
  subViewStart(session_.state);
}

void AnalysisWindow::resultHeaderClicked(long col) {
  try {
    // The clicked column and the column that orders the rows may differ, so resultSortKeyColumn
    // names the latter.
    model_.sortByHeaderClick(model_.vaSpread2, col, resultSortKeyColumn(model_, col));
    // An exception must not leave a slot and reach Qt's event loop, so sorting errors end in the
    // log.
    vaSpread2_->refresh();
  } catch (const std::exception& e) {
    errorLogger().error(ErrorInfo{5, e.what()}, "vaSpread2_Click");
  }
}

void AnalysisWindow::listHeaderClicked(kv::gui::GridView* view, long col) {
  try {
    // The grid comes from the view, which lets one handler serve three lists. Here a column is
    // sorted by its own values, so col is passed twice.
    model_.sortByHeaderClick(*view->grid(), col, col);
    view->refresh();
  } catch (const std::exception& e) {
    errorLogger().error(ErrorInfo{5, e.what()}, view == vaSpread1_ ? "vaSpread1_Click" : "vaSpread4_Click");
  }
}

void AnalysisWindow::exportCsv(bool list) {
  if (list)
    exportListCsv(model_, session_.ui);
  else
    exportResultCsv(model_, session_.ui);
}

void AnalysisWindow::copySql() {
  // The statement is built from the model as it is now, so it includes conditions changed since
  // the last run.
  session_.ui.setClipboardText(funSqlCreate2(session_.state, model_));
}

void AnalysisWindow::copyListSql() {
  // With the default layout the clipboard gets a notice instead of a statement.
  if (model_.lblIchiran == kDefaultLayout) {
    session_.ui.setClipboardText(kDebugButtonOnly);
    return;
  }
  session_.ui.setClipboardText(funIchiranSql(session_.state, model_, model_.lblIchiran).sql);
}

// One menu serves several grids, so the current tab decides which selection is copied. On the
// condition page nothing is copied and the clipboard keeps its content.
void AnalysisWindow::mnuCopy_Click() {
  const Grid* grid = nullptr;
  switch (model_.SSTab1) {
    case 1:
      grid = &model_.vaSpread2;
      break;
    case 2:
      grid = &shownListGrid(model_);
      break;
    case 3:
      grid = &model_.vaSpread5;
      break;
    default:
      return;
  }
  session_.ui.setClipboardText(grid->selectionText());
}

void AnalysisWindow::mnuJdel_Click() {
  // The condition grid is on tab 0; on the other tabs the command does nothing.
  if (model_.SSTab1 != 0) return;
  Grid& conditions = model_.vaSpread3;
  const long row = conditions.currentRow();
  if (row < 1 || row > conditions.rowCount()) return;
  conditions.deleteRow(row);
  // The count is lowered separately and not below 1: a count of 4 read here becomes 3, a count of
  // 1 stays.
  if (conditions.rowCount() > 1) conditions.setRowCount(conditions.rowCount() - 1);
  vaSpread3_->refresh();
}

// True means that the window may close. Cancel keeps it open and No closes it without storing;
// after Yes the result of favoAddOnClose decides.
bool AnalysisWindow::confirmClose() {
  if (!model_.unsavedChanges()) return true;
  const MsgAnswer answer = session_.ui.msgBox(
      {model_.Caption + kChangedQuestion, MsgButtons::YesNoCancel, MsgIcon::Question, {}, true});
  if (answer == MsgAnswer::Cancel) return false;
  if (answer == MsgAnswer::No) return true;
  FavoriteDialogValues values;
  return favoAddOnClose(session_.state, model_, values, FavoriteTreeDialog::shower(session_, this), session_.ui);
}

void AnalysisWindow::closeEvent(QCloseEvent* event) {
  // Starts as true, so an exception while asking or storing is logged and the window still closes
  // instead of staying open for good.
  bool mayClose = true;
  try {
    mayClose = confirmClose();
  } catch (const std::exception& e) {
    errorLogger().error(ErrorInfo{5, e.what()}, "Form_Unload");
  }
  if (!mayClose) {
    // Ignoring the event keeps the window and its model alive. Accepting it leads to deletion, so
    // the question has to be settled before.
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace kv::analyzer::gui
