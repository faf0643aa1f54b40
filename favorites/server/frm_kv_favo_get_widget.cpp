/*
 * Mirrors the progress model in a window of three labels and a button. The model's signals drive
 * it: a label change rewrites the texts, a visibility change shows or hides the window. The
 * button's click goes back to the model, not to the run itself.
 */
#include "favorites/server/frm_kv_favo_get_widget.h"

#include <QVBoxLayout>

namespace kv::favoget {

FrmKVFavoGetWidget::FrmKVFavoGetWidget(FrmKVFavoGet& model, QWidget* parent)
    : QWidget(parent, Qt::Window),
      model_(model),
      lblMsg_(new QLabel(this)),
      lblFavoName_(new QLabel(this)),
      lblRace_(new QLabel(this)),
      command1_(new QPushButton(QString::fromUtf8(FrmKVFavoGet::kCommand1Caption), this)) {
  setObjectName(FrmKVFavoGet::kObjectName);
  setWindowTitle(QStringLiteral("本日のお気に入り検索"));
  lblMsg_->setObjectName("lblMsg");
  lblFavoName_->setObjectName("lblFavoName");
  lblRace_->setObjectName("lblRace");
  command1_->setObjectName("Command1");
  for (QLabel* label : {lblMsg_, lblFavoName_, lblRace_}) label->setMinimumWidth(360);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblMsg_);
  layout->addWidget(lblFavoName_);
  layout->addWidget(lblRace_);
  layout->addWidget(command1_, 0, Qt::AlignRight);

  // Both ends live on one thread, so these connections are direct: a slot finishes before the
  // model's emit returns.
  connect(command1_, &QPushButton::clicked, &model_, &FrmKVFavoGet::Command1_Click);
  connect(&model_, &FrmKVFavoGet::labelsChanged, this, &FrmKVFavoGetWidget::showLabels);
  connect(&model_, &FrmKVFavoGet::visibilityChanged, this, [this](bool visible) {
    if (visible) {
      showLabels();
      show();
      raise();
    } else {
      hide();
    }
  });
  // Picks up texts the model was given before the connections existed.
  showLabels();
}

// Copies all three labels, since the signal does not say which one changed.
void FrmKVFavoGetWidget::showLabels() {
  lblMsg_->setText(QString::fromStdString(model_.lblMsg()));
  lblFavoName_->setText(QString::fromStdString(model_.lblFavoName()));
  lblRace_->setText(QString::fromStdString(model_.lblRace()));
  // The run holds the thread between its event turns: paint now.
  if (isVisible()) repaint();
}

}  // namespace kv::favoget
