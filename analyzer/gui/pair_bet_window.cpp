/*
 * Shows the pair-bet conditions and their result grid, and runs the analysis on them. The model
 * holds the state: edits in the controls are written into it, and refreshFromModel copies it back
 * to the screen. The syncing_ flag keeps those two directions apart, so that filling the controls
 * is not taken for user input. An analysis works on a copy of the model, which replaces the
 * original only if the user did not cancel.
 */
#include "analyzer/gui/pair_bet_window.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "analyzer/core/pairbet/pair_bet_analysis.h"
#include "analyzer/gui/favorite_tree_dialog.h"

namespace kv::analyzer::gui {

PairBetWindow::PairBetWindow(AnalyzerSession session, QWidget* parent) : QWidget(parent), session_(session) {
  setObjectName(QStringLiteral("frmUmaren"));
  // Closing the window also deletes it, so a pointer to it must not be used after that.
  setAttribute(Qt::WA_DeleteOnClose);
  auto* kinds = new QButtonGroup(this);
  const char* captions[2] = {"軸馬から相手馬への流し", "対象馬のBOX"};
  auto* kindRow = new QHBoxLayout;
  for (int i = 0; i < 2; ++i) {
    optSyurui_[i] = new QRadioButton(QString::fromUtf8(captions[i]), this);
    optSyurui_[i]->setObjectName(QStringLiteral("optSyurui_%1").arg(i));
    // The index doubles as the button's id, so the handler below passes 0 or 1 straight to
    // setSyurui.
    kinds->addButton(optSyurui_[i], i);
    kindRow->addWidget(optSyurui_[i]);
  }
  kindRow->addStretch();
  // idClicked fires for user clicks but not for setChecked, so the refresh made here cannot call
  // this handler again.
  connect(kinds, &QButtonGroup::idClicked, this, [this](int id) {
    model_.setSyurui(id);
    refreshFromModel();
  });
  auto* favorites = new QHBoxLayout;
  for (int i = 0; i < 2; ++i) {
    frmFavo_[i] = new QGroupBox(this);
    frmFavo_[i]->setObjectName(QStringLiteral("frmFavo_%1").arg(i));
    txtFavorite_[i] = new QLineEdit(frmFavo_[i]);
    txtFavorite_[i]->setObjectName(QStringLiteral("txtFavorite_%1").arg(i));
    chkFavoGroup_[i] = new QCheckBox(QStringLiteral("グループ全体を指定"), frmFavo_[i]);
    chkFavoGroup_[i]->setObjectName(QStringLiteral("chkFavoGroup_%1").arg(i));
    cmdFavorite_[i] = new QPushButton(QStringLiteral("参照"), frmFavo_[i]);
    cmdFavorite_[i]->setObjectName(QStringLiteral("cmdFavorite_%1").arg(i));
    auto* box = new QGridLayout(frmFavo_[i]);
    box->addWidget(txtFavorite_[i], 0, 0);
    box->addWidget(cmdFavorite_[i], 0, 1);
    box->addWidget(chkFavoGroup_[i], 1, 0, 1, 2);
    connect(cmdFavorite_[i], &QPushButton::clicked, this, [this, i] {
      // The dialog is handed the model's own fields for this side, and the controls are updated
      // only when it returns true.
      if (FavoriteTreeDialog::chooseLink(session_, this, model_.txtFavorite[i], model_.chkFavoGroup[i]))
        refreshFromModel();
    });
    favorites->addWidget(frmFavo_[i]);
    connect(txtFavorite_[i], &QLineEdit::textChanged, this, [this, i](const QString& t) {
      if (!syncing_) model_.txtFavorite[i] = t.toStdString();
    });
    connect(chkFavoGroup_[i], &QCheckBox::toggled, this, [this, i](bool on) {
      if (!syncing_) model_.chkFavoGroup[i] = on;
    });
  }
  vaSpread2_ = new kv::gui::GridView(this);
  vaSpread2_->setObjectName(QStringLiteral("vaSpread2"));
  vaSpread2_->setGrid(model_.vaSpread2);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(kindRow);
  layout->addLayout(favorites);
  layout->addWidget(vaSpread2_, 1);
  refreshFromModel();
  resize(900, 520);
}

void PairBetWindow::setCaption(const std::string& caption) {
  model_.Caption = caption;
  setWindowTitle(QString::fromStdString(caption));
}

void PairBetWindow::refreshFromModel() {
  syncing_ = true;
  setWindowTitle(QString::fromStdString(model_.Caption));
  // Any value other than 1 selects the first button, so one of the two is checked even for an
  // unexpected number.
  optSyurui_[model_.optSyurui == 1 ? 1 : 0]->setChecked(true);
  for (int i = 0; i < 2; ++i) {
    frmFavo_[i]->setTitle(QString::fromStdString(model_.frmFavoCaption[i]));
    txtFavorite_[i]->setText(QString::fromStdString(model_.txtFavorite[i]));
    chkFavoGroup_[i]->setChecked(model_.chkFavoGroup[i]);
  }
  frmFavo_[1]->setVisible(model_.frmFavo1Visible);
  vaSpread2_->refresh();
  // Five rows: the bet labels ("馬単１着流し") are shown whole.
  if (model_.vaSpread2.columnCount() > 0) vaSpread2_->resizeColumnToContents(0);
  syncing_ = false;
}

// Returns false on cancellation and leaves the model and screen as they were. Without a
// cancellation the copy is taken over and shown even if the core returned false, and that result
// is passed on to the caller.
bool PairBetWindow::runAnalysis() {
  PairBetWindowModel work = model_;
  const bool done = subBunsekiUmaren(session_.state, work, session_.ui);
  if (session_.ui.progressCancelled()) return false;
  model_ = std::move(work);
  refreshFromModel();
  return done;
}

}  // namespace kv::analyzer::gui
