/*
 * Builds the option dialog for the bulk recalculation and keeps its model in step with the
 * widgets. The constructor loads the model from the store, fills the group list from it and
 * connects the controls, so the choice can be read from model() once the dialog has closed. OK and
 * cancel differ in the dialog result alone; the model holds the last choice in both cases.
 */
#include "analyzer/gui/recalc_dialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kv::analyzer::gui {

RecalcDialog::RecalcDialog(db::Connection& store, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmSaikeisan"));
  setWindowTitle(QString::fromUtf8(RecalcDialogModel::kCaption));
  model_.Form_Load(store);

  auto* frame = new QGroupBox(QStringLiteral("オプション"), this);
  auto* options = new QVBoxLayout(frame);
  const char* captions[3] = {"表示するに設定されたお気に入りのみ再計算", "全てのお気に入りを再計算",
                             "指定したグループのみ再計算"};
  for (int i = 0; i < 3; ++i) {
    optSai_[i] = new QRadioButton(QString::fromUtf8(captions[i]), frame);
    optSai_[i]->setObjectName(QStringLiteral("optSai_%1").arg(i));
    options->addWidget(optSai_[i]);
    // toggled fires for the button switched off as well as the one switched on, and the off signal
    // is ignored so that optSai gets the new index. The handler uses cboGroup_, which is created
    // further down, so no button may be checked before then.
    connect(optSai_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (!on) return;
      model_.optSai = i;
      cboGroup_->setEnabled(model_.groupBoxEnabled());
    });
  }
  cboGroup_ = new QComboBox(frame);
  cboGroup_->setObjectName(QStringLiteral("cboGroup"));
  for (const std::string& g : model_.groups) cboGroup_->addItem(QString::fromStdString(g));
  // Filling the box selects its first entry before the signal below is connected, so the starting
  // text is copied by hand. With no groups it is empty.
  model_.cboGroup = cboGroup_->currentText().toStdString();
  connect(cboGroup_, &QComboBox::currentTextChanged, this,
          [this](const QString& g) { model_.cboGroup = g.toStdString(); });
  auto* groupRow = new QHBoxLayout;
  groupRow->addSpacing(24);
  groupRow->addWidget(cboGroup_, 1);
  options->addLayout(groupRow);

  auto* question = new QLabel(QString::fromUtf8(RecalcDialogModel::kQuestion), this);
  question->setObjectName(QStringLiteral("Label1"));
  question->setWordWrap(true);
  okButton_ = new QPushButton(QStringLiteral("OK"), this);
  okButton_->setObjectName(QStringLiteral("OKButton"));
  okButton_->setDefault(true);
  cancelButton_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  cancelButton_->setObjectName(QStringLiteral("CancelButton"));
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frame);
  layout->addWidget(question);
  layout->addLayout(buttons);
  // Checked last because this runs the toggled handler, which needs cboGroup_; it also sets optSai
  // to 0.
  optSai_[0]->setChecked(true);
  cboGroup_->setEnabled(model_.groupBoxEnabled());
  resize(460, sizeHint().height());
}

}  // namespace kv::analyzer::gui
