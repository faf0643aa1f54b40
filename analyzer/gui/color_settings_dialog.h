#pragma once
// ColorSettingsDialog (frmIroSet, "分析結果色設定"): four rows, 0 回収率, 1 勝率,
// 2 連対率, 3 複勝率, each a threshold box Text1(i) whose background is the
// colour and a button Command1(i) "色設定" opening the colour chooser.
// "ＯＫ" (Command2) keeps the colours in memory and in 色設定; "キャンセル"
// (Command3) changes nothing.

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <array>

#include "analyzer/core/analyzer_state.h"
#include "common/ui/ui.h"

namespace kv::analyzer::gui {

class ColorSettingsDialog : public QDialog {
  Q_OBJECT

 public:
  ColorSettingsDialog(AnalyzerState& state, Ui& ui, QWidget* parent = nullptr);

  QLineEdit* Text1(int i) const { return text1_[i]; }
  QPushButton* Command1(int i) const { return command1_[i]; }
  QPushButton* Command2() const { return command2_; }
  QPushButton* Command3() const { return command3_; }

  // The colour of row i as 0x00BBGGRR, and setting it (the box's background).
  std::int32_t colorOf(int i) const { return colors_[i]; }
  void setColorOf(int i, std::int32_t color);

 private:
  void chooseColor(int i);
  void accept() override;

  AnalyzerState& state_;
  Ui& ui_;
  std::array<QLineEdit*, 4> text1_{};
  std::array<QPushButton*, 4> command1_{};
  std::array<std::int32_t, 4> colors_{};
  QPushButton* command2_;
  QPushButton* command3_;
};

}  // namespace kv::analyzer::gui
