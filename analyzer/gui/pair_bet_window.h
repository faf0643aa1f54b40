#pragma once
// PairBetWindow (frmUmaren, "馬連分析"): the pair-bet document over
// PairBetWindowModel: the kind (flow from the axis favorite to the partner
// favorite, or the BOX of one favorite), the two favorite fields with their
// group boxes and the result grid.

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <array>

#include "analyzer/core/model/pair_bet_window_model.h"
#include "analyzer/gui/analyzer_session.h"
#include "common/gui/grid_view.h"

namespace kv::analyzer::gui {

class PairBetWindow : public QWidget {
  Q_OBJECT

 public:
  explicit PairBetWindow(AnalyzerSession session, QWidget* parent = nullptr);

  PairBetWindowModel& model() { return model_; }
  void setCaption(const std::string& caption);
  void refreshFromModel();
  // subBunsekiUmaren on this window; a cancelled run keeps the previous
  // result. True when results were written.
  bool runAnalysis();

  kv::gui::GridView* vaSpread2() const { return vaSpread2_; }
  QLineEdit* txtFavorite(int i) const { return txtFavorite_[i]; }
  QCheckBox* chkFavoGroup(int i) const { return chkFavoGroup_[i]; }
  QPushButton* cmdFavorite(int i) const { return cmdFavorite_[i]; }
  QRadioButton* optSyurui(int i) const { return optSyurui_[i]; }

 private:
  AnalyzerSession session_;
  PairBetWindowModel model_;
  bool syncing_ = false;
  std::array<QRadioButton*, 2> optSyurui_{};
  std::array<QGroupBox*, 2> frmFavo_{};
  std::array<QLineEdit*, 2> txtFavorite_{};
  std::array<QCheckBox*, 2> chkFavoGroup_{};
  std::array<QPushButton*, 2> cmdFavorite_{};
  kv::gui::GridView* vaSpread2_;
};

}  // namespace kv::analyzer::gui
