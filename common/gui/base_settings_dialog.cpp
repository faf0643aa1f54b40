/*
 * Builds a modal dialog with one text field and two buttons. The constructor connects the buttons
 * to accept and reject, and ask() turns the outcome of exec() into the text or nothing.
 */
#include "common/gui/base_settings_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kv::gui {

BaseSettingsDialog::BaseSettingsDialog(const QString& currentUser, QWidget* parent)
    : QDialog(parent),
      txtUser_(new QLineEdit(currentUser, this)),
      cmdOk_(new QPushButton(QStringLiteral("ＯＫ"), this)),
      cmdCan_(new QPushButton(QStringLiteral("キャンセル"), this)) {
  setObjectName(QStringLiteral("frmBaseSet"));
  setWindowTitle(QStringLiteral("基本設定"));
  txtUser_->setObjectName(QStringLiteral("txtUser"));
  cmdOk_->setObjectName(QStringLiteral("cmdOk"));
  cmdCan_->setObjectName(QStringLiteral("cmdCan"));
  // Enter pressed in the text field triggers this button.
  cmdOk_->setDefault(true);
  // Room for about sixteen full-width characters in the current font.
  txtUser_->setMinimumWidth(txtUser_->fontMetrics().horizontalAdvance(QStringLiteral("あ")) * 16);
  // Typing replaces the name shown (often the one blank that stands for none).
  txtUser_->selectAll();

  auto* label = new QLabel(QStringLiteral("ユーザー名"), this);
  label->setBuddy(txtUser_);
  auto* nameRow = new QHBoxLayout;
  nameRow->addWidget(label);
  nameRow->addWidget(txtUser_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOk_);
  buttons->addWidget(cmdCan_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(nameRow);
  layout->addLayout(buttons);
  // Ties the dialog to its layout's size hint, so the user cannot resize it.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(cmdOk_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cmdCan_, &QPushButton::clicked, this, &QDialog::reject);
}

std::optional<QString> BaseSettingsDialog::ask() {
  if (exec() != QDialog::Accepted) return std::nullopt;
  // Returned untrimmed; an accepted empty field gives an empty string, distinct from nullopt.
  return txtUser_->text();
}

}  // namespace kv::gui
