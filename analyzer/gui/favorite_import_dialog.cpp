/*
 * Asks for an optional name prefix and an optional group name, each in a frame that belongs to a
 * check box. The controls write each change straight into the model, and showFrames reads the
 * model back to show or hide the frames. After the dialog has closed, the choices are read from
 * model().
 */
#include "analyzer/gui/favorite_import_dialog.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv::analyzer::gui {

FavoriteImportDialog::FavoriteImportDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmFavoInport"));
  setWindowTitle(QString::fromUtf8(FavoInportDialogModel::kCaption));
  // The last three parameters are references to the members, so one call creates a check box with
  // its framed input line and fills three member pointers.
  auto framed = [this](const char* check, const char* checkCaption, const char* frame, const char* frameCaption,
                       const char* text, QCheckBox*& box, QGroupBox*& group, QLineEdit*& line) {
    box = new QCheckBox(QString::fromUtf8(checkCaption), this);
    box->setObjectName(QString::fromLatin1(check));
    group = new QGroupBox(QString::fromUtf8(frameCaption), this);
    group->setObjectName(QString::fromLatin1(frame));
    line = new QLineEdit(group);
    line->setObjectName(QString::fromLatin1(text));
    line->setMinimumWidth(260);
    (new QVBoxLayout(group))->addWidget(line);
  };
  framed("chkName", "名称の先頭に文字列を付加", "frmName", "先頭に付加する文字列", "txtName", chkName_, frmName_,
         txtName_);
  framed("chkGroup", "グループ名を変更して登録する", "frmGroup", "グループ名", "txtGroup", chkGroup_, frmGroup_,
         txtGroup_);
  command2_ = new QPushButton(QStringLiteral("OK"), this);
  command2_->setObjectName(QStringLiteral("Command2"));
  command2_->setDefault(true);
  command3_ = new QPushButton(QStringLiteral("キャンセル"), this);
  command3_->setObjectName(QStringLiteral("Command3"));

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(command2_);
  buttons->addWidget(command3_);
  auto* layout = new QVBoxLayout(this);
  for (QWidget* w : std::initializer_list<QWidget*>{chkName_, frmName_, chkGroup_, frmGroup_}) layout->addWidget(w);
  layout->addStretch();
  layout->addLayout(buttons);

  // The model must be set before showFrames, which takes the visibility from it.
  connect(chkName_, &QCheckBox::toggled, this, [this](bool on) {
    model_.chkName = on;
    showFrames();
  });
  connect(chkGroup_, &QCheckBox::toggled, this, [this](bool on) {
    model_.chkGroup = on;
    showFrames();
  });
  // Hiding a frame does not clear its line, so the model keeps a text whose check box is off.
  connect(txtName_, &QLineEdit::textChanged, this, [this](const QString& t) { model_.txtName = t.toStdString(); });
  connect(txtGroup_, &QLineEdit::textChanged, this, [this](const QString& t) { model_.txtGroup = t.toStdString(); });
  connect(command2_, &QPushButton::clicked, this, &QDialog::accept);
  // Cancel does not undo what the model took over while the dialog was open; the dialog's result
  // code tells the two ways out apart.
  connect(command3_, &QPushButton::clicked, this, &QDialog::reject);
  showFrames();
}

void FavoriteImportDialog::showFrames() {
  frmName_->setVisible(model_.frmNameVisible());
  frmGroup_->setVisible(model_.frmGroupVisible());
}

}  // namespace kv::analyzer::gui
