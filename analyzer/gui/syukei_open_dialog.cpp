/*
 * Shows the names held by a caller's model in a list and writes the user's choice back to that
 * model. The dialog stores a reference, so the model must outlive it.
 */
#include "analyzer/gui/syukei_open_dialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::analyzer::gui {

SyukeiOpenDialog::SyukeiOpenDialog(syukei::SyukeiOpenModel& model, QWidget* parent) : QDialog(parent), model_(model) {
  setObjectName(QStringLiteral("frmSyukeiOpen"));
  setWindowTitle(QString::fromStdString(model_.Caption));
  list1_ = new QListWidget(this);
  list1_->setObjectName(QStringLiteral("List1"));
  for (const std::string& name : model_.List1) list1_->addItem(QString::fromStdString(name));
  // Set before the signal below is connected, so showing the starting row does not write to the
  // model.
  list1_->setCurrentRow(model_.ListIndex);
  command1_ = new QPushButton(QStringLiteral("OK"), this);
  command1_->setObjectName(QStringLiteral("Command1"));
  command1_->setDefault(true);
  command2_ = new QPushButton(QStringLiteral("キャンセル"), this);
  command2_->setObjectName(QStringLiteral("Command2"));

  connect(list1_, &QListWidget::currentRowChanged, this, [this](int row) { model_.ListIndex = row; });
  // A double click presses OK, so both ways share one handler.
  connect(list1_, &QListWidget::itemDoubleClicked, command1_, &QPushButton::click);
  connect(command1_, &QPushButton::clicked, this, [this] {
    // The model takes the answer before the dialog closes, so it is ready when the caller goes on.
    model_.Command1_Click();
    accept();
  });
  connect(command2_, &QPushButton::clicked, this, [this] {
    model_.Command2_Click();
    reject();
  });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(command1_);
  buttons->addWidget(command2_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(list1_, 1);
  layout->addLayout(buttons);
  resize(360, 320);
}

}  // namespace kv::analyzer::gui
