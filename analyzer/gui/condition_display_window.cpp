/*
 * Shows a condition model in a separate window and passes its buttons on to that model. Each click
 * runs the model's command, tells the other windows through the hooks where needed, and ends in
 * syncFromModel, which copies title, captions and visibility back to the widgets. The window
 * therefore never decides by itself whether it is shown.
 */
#include "analyzer/gui/condition_display_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kv::analyzer::gui {
namespace {

QPushButton* button(const std::string& caption, const char* name, QWidget* parent) {
  auto* b = new QPushButton(QString::fromStdString(caption), parent);
  b->setObjectName(QString::fromLatin1(name));
  return b;
}

}  // namespace

// Qt::Window keeps this a top-level window even when it has a parent.
ConditionDisplayWindow::ConditionDisplayWindow(AnalyzerSession session, Hooks hooks, QWidget* parent)
    : QWidget(parent, Qt::Window), session_(session), hooks_(std::move(hooks)) {
  setObjectName(QStringLiteral("frmJouRireki"));
  grid_ = new kv::gui::GridView(this);
  grid_->setObjectName(QStringLiteral("vaSpread3"));
  grid_->setGrid(model_.vaSpread3);
  command1_ = button(model_.Command1.caption, "Command1", this);
  command2_ = button(model_.Command2.caption, "Command2", this);
  cmdDel_ = button(model_.cmdDel.caption, "cmdDel", this);
  cmdClose_ = button("閉じる", "cmdClose", this);

  connect(command1_, &QPushButton::clicked, this, [this] {
    // Read before the command, so the hook still gets the right model if the click changes the
    // owner.
    AnalysisWindowModel* owner = model_.owner();
    model_.Command1_Click(session_.state);
    if (owner && hooks_.modelChanged) hooks_.modelChanged(*owner);
    syncFromModel();
  });
  connect(command2_, &QPushButton::clicked, this, [this] {
    // Stays null when the command opens no document, and then no hook is called. loadNewDoc is
    // called without a test, so it must be set.
    AnalysisWindowModel* opened = nullptr;
    model_.Command2_Click(session_.state, [&]() -> AnalysisWindowModel& {
      opened = &hooks_.loadNewDoc();
      return *opened;
    });
    if (opened && hooks_.modelChanged) hooks_.modelChanged(*opened);
    syncFromModel();
  });
  connect(cmdDel_, &QPushButton::clicked, this, [this] {
    model_.cmdDel_Click(session_.state, session_.ui, [this](long row) {
      if (hooks_.refreshOrganizer) hooks_.refreshOrganizer(row);
    });
    syncFromModel();
  });
  connect(cmdClose_, &QPushButton::clicked, this, [this] {
    // Closing only changes the model; the sync that follows applies its visible flag.
    model_.cmdClose_Click();
    syncFromModel();
  });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(command1_);
  buttons->addWidget(command2_);
  buttons->addWidget(cmdDel_);
  buttons->addStretch();
  buttons->addWidget(cmdClose_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(grid_);
  layout->addLayout(buttons);
  resize(720, 360);
}

// Call after changing the model. Raising comes last because the sync may have just shown the
// window.
void ConditionDisplayWindow::present() {
  grid_->refresh();
  syncFromModel();
  if (model_.visible) {
    raise();
    activateWindow();
  }
}

void ConditionDisplayWindow::syncFromModel() {
  setWindowTitle(QString::fromStdString(model_.Caption));
  command1_->setVisible(model_.Command1.visible);
  command1_->setText(QString::fromStdString(model_.Command1.caption));
  command2_->setVisible(model_.Command2.visible);
  command2_->setText(QString::fromStdString(model_.Command2.caption));
  cmdDel_->setVisible(model_.cmdDel.visible);
  cmdDel_->setText(QString::fromStdString(model_.cmdDel.caption));
  // Last, so that the window appears with its texts and buttons already set.
  setVisible(model_.visible);
}

}  // namespace kv::analyzer::gui
