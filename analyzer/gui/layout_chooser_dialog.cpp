/*
 * Feeds list clicks and keys to the LayoutChooser and closes as soon as the chooser returns a
 * layout. choose() fills the list from the chooser and runs the dialog; the handlers pass each
 * answer to take(), which stores it and ends the modal loop. The chooser and the state belong to
 * the caller and must outlive the dialog.
 */
#include "analyzer/gui/layout_chooser_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace kv::analyzer::gui {
namespace {

constexpr int kEnter = 13;

}  // namespace

LayoutChooserDialog::LayoutChooserDialog(AnalyzerState& state, LayoutChooser& chooser, QWidget* parent)
    : QDialog(parent), state_(state), chooser_(chooser) {
  setObjectName(QStringLiteral("frmIchiranSentaku"));
  setWindowTitle(QStringLiteral("一覧表示内容の選択"));
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("List1"));
  list_->installEventFilter(this);
  // Key presses reach the list itself but mouse presses reach its viewport, so both are watched.
  list_->viewport()->installEventFilter(this);
  connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
    rowChangedInPress_ = true;
    take(chooser_.click(row));
  });
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // Clicking the entry that is already current changes no row, so the click is passed on here.
    // When the press did change the row, the chooser has already had it.
    if (!rowChangedInPress_) take(chooser_.click(list_->row(item)));
  });
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("一覧に表示する内容を選んでください"), this));
  layout->addWidget(list_);
  resize(360, 300);
}

std::optional<std::string> LayoutChooserDialog::choose(const std::string& current) {
  chosen_.reset();
  chooser_.choice = current;
  chooser_.activate(state_);
  {
    // Filling the list changes the current row, which would otherwise count as a click and could
    // choose a layout before the dialog is shown.
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const auto& name : chooser_.List1) list_->addItem(QString::fromStdString(name));
    list_->setCurrentRow(chooser_.ListIndex);
  }
  exec();
  return chosen_;
}

void LayoutChooserDialog::take(const std::optional<std::string>& choice) {
  if (!choice) return;
  chosen_ = choice;
  accept();
}

bool LayoutChooserDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress) rowChangedInPress_ = false;
  if (watched == list_ && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // The chooser hears of the key before the list moves its row, so it already knows the key when
    // the row change reports a click.
    take(chooser_.keyDown(enter ? kEnter : key));
    // Consumed, so that neither the list nor the dialog handles Enter as well.
    if (enter) return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace kv::analyzer::gui
