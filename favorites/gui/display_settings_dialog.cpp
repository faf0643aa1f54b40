/*
 * Edits which items are shown and in what order, with DisplaySettingsModel holding the state and
 * the two list widgets mirroring it. Selecting a row writes its number into the model; a button or
 * double click runs a model command through act(), which then refills both lists. ＯＫ goes through
 * save(), which closes the dialog after the model has saved, while キャンセル rejects the dialog
 * without that call.
 */
#include "favorites/gui/display_settings_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "common/errors.h"
#include "common/log/error_logger.h"
#include "favorites/core/viewer_startup.h"

namespace kv::favorites::gui {
namespace {

// Signals stay blocked because clear() and setCurrentRow() emit currentRowChanged, whose handler
// writes to the same box.selected. Without the blocker, clear() would set it to -1 before
// setCurrentRow() reads it, and the selection would be lost on a refill.
void fill(QListWidget* widget, const ListBox& box) {
  const QSignalBlocker quiet(widget);
  widget->clear();
  for (const std::string& item : box.items) widget->addItem(QString::fromStdString(item));
  widget->setCurrentRow(box.selected);
  if (box.selected < 0) widget->clearSelection();
}

}  // namespace

DisplaySettingsDialog::DisplaySettingsDialog(db::Connection& store, Ui& ui, QWidget* parent)
    : QDialog(parent), model_(store), ui_(ui), list1_(new QListWidget(this)), list2_(new QListWidget(this)) {
  setObjectName(QStringLiteral("frmDspSet"));
  setWindowTitle(QStringLiteral("本日のお気に入り表示設定"));
  list1_->setObjectName(QStringLiteral("List1"));
  list2_->setObjectName(QStringLiteral("List2"));
  for (QListWidget* list : {list1_, list2_}) {
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Wide enough for a long item name plus 40 pixels, and sixteen text lines high.
    list->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("戻り均等最低単回収率")) + 40);
    list->setMinimumHeight(fontMetrics().height() * 16);
  }
  connect(list1_, &QListWidget::currentRowChanged, this, [this](int row) { model_.List1.selected = row; });
  connect(list2_, &QListWidget::currentRowChanged, this, [this](int row) { model_.List2.selected = row; });
  // A double click's first press has already made the row current, so the model knows the
  // selection when the command runs.
  connect(list2_, &QListWidget::itemDoubleClicked, this, [this] { act(&DisplaySettingsModel::cmdAdd_Click); });
  connect(list1_, &QListWidget::itemDoubleClicked, this, [this] { act(&DisplaySettingsModel::cmdDel_Click); });

  auto* moves = new QVBoxLayout;
  moves->addStretch();
  moves->addWidget(button("cmdAdd", QStringLiteral("→（追加）"), &DisplaySettingsModel::cmdAdd_Click));
  moves->addWidget(button("cmdAddIns", QStringLiteral("→（挿入）"), &DisplaySettingsModel::cmdAddIns_Click));
  moves->addWidget(button("cmdDel", QStringLiteral("←（削除）"), &DisplaySettingsModel::cmdDel_Click));
  moves->addStretch();

  auto* order = new QVBoxLayout;
  order->addStretch();
  order->addWidget(button("cmdUp", QStringLiteral("↑（表示順繰り上げ）"), &DisplaySettingsModel::cmdUp_Click));
  order->addWidget(button("cmdDown", QStringLiteral("↓（表示順繰り下げ）"), &DisplaySettingsModel::cmdDown_Click));
  order->addStretch();

  auto* lists = new QGridLayout;
  lists->addWidget(new QLabel(QStringLiteral("表示しない項目"), this), 0, 0);
  lists->addWidget(new QLabel(QStringLiteral("表示する項目（表示順）"), this), 0, 2);
  lists->addWidget(list2_, 1, 0);
  lists->addLayout(moves, 1, 1);
  lists->addWidget(list1_, 1, 2);
  lists->addLayout(order, 1, 3);

  auto* ok = new QPushButton(QStringLiteral("ＯＫ"), this);
  ok->setObjectName(QStringLiteral("cmdOk"));
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &DisplaySettingsDialog::save);
  auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
  cancel->setObjectName(QStringLiteral("cmdCan"));
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(ok);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(lists);
  layout->addLayout(buttons);
  showModel();
}

QPushButton* DisplaySettingsDialog::button(const char* name, const QString& caption,
                                           void (DisplaySettingsModel::*command)()) {
  auto* b = new QPushButton(caption, this);
  b->setObjectName(QString::fromLatin1(name));
  // Push buttons in a dialog are auto-default, so a focused one would take Enter; switching it off
  // leaves Enter to ＯＫ.
  b->setAutoDefault(false);
  // command is captured by value, as the parameter is gone by the time a click arrives.
  connect(b, &QPushButton::clicked, this, [this, command] { act(command); });
  return b;
}

void DisplaySettingsDialog::act(void (DisplaySettingsModel::*command)()) {
  (model_.*command)();
  showModel();
}

void DisplaySettingsDialog::showModel() {
  fill(list1_, model_.List1);
  fill(list2_, model_.List2);
}

// accept() comes after the model's save, so an exception skips it and ends in the log and a
// message instead.
void DisplaySettingsDialog::save() {
  try {
    model_.save();
    accept();
  } catch (const std::exception& e) {
    errorLogger().error(errorInfoOf(e), "cmdOk_Click");
    ui_.message(std::string("表示設定を保存できませんでした。元の設定のままです。\n") + e.what(), MsgIcon::Exclamation,
                kViewerTitle);
  }
}

}  // namespace kv::favorites::gui
