#pragma once
// ResultHelpDialog (frmKekkaHelp, "分析結果表示項目説明"): what each column of
// the result grid means, in the grid's order, and "閉じる".

#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kv::analyzer::gui {

class ResultHelpDialog : public QDialog {
  Q_OBJECT

 public:
  explicit ResultHelpDialog(QWidget* parent = nullptr);

  // The explanation, each column under its title in ［…］.
  static QString helpText();

  QPlainTextEdit* txtHelp() const { return txtHelp_; }
  QPushButton* cmdClose() const { return cmdClose_; }

 private:
  QPlainTextEdit* txtHelp_;
  QPushButton* cmdClose_;
};

}  // namespace kv::analyzer::gui
