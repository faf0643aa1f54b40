/*
 * Shows a read-only explanation of the result columns, built from a fixed table of titles and
 * texts. helpText joins the table into one string, and the constructor puts that string into the
 * text box. Being static, helpText can be called without a dialog.
 */
#include "analyzer/gui/result_help_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kv::analyzer::gui {
namespace {

// Both pointers refer to UTF-8 string literals, which live as long as the program, so the table
// needs no construction or cleanup. A new column's entry belongs at its place in the grid, since
// helpText keeps the table order.
struct ColumnHelp {
  const char* title;
  const char* text;
};

// In the order the result grid shows its columns.
constexpr ColumnHelp kColumns[] = {
    {"総件数", "条件に該当した出走数です。出走取消・競走除外の馬は数えません。"},
    {"１着件数", "１着になった件数です。"},
    {"２着件数", "２着になった件数です。"},
    {"３着件数", "３着になった件数です。"},
    {"着外件数", "４着以下の件数です。"},
    {"勝率", "１着件数÷総件数（％）です。"},
    {"連対率", "（１着＋２着）÷総件数（％）です。"},
    {"複勝率", "（１着＋２着＋３着）÷総件数（％）です。出走頭数にかかわらず３着までを数えます。"},
    {"単回収率", "すべてに単勝を100円ずつ買ったときの払戻÷購入額（％）です。"},
    {"複回収率", "すべてに複勝を100円ずつ買ったときの払戻÷購入額（％）です。"},
    {"単平均配当", "１着になったときの単勝配当の平均です。"},
    {"単最高配当", "単勝配当の最高額です。"},
    {"複平均配当", "３着以内になったときの複勝配当の平均です。"},
    {"複最高配当", "複勝配当の最高額です。"},
    {"最高配当抜き単回収率", "最高の単勝配当を除いて計算した単回収率です。一度の大穴に左右されない目安です。"},
    {"最高配当抜き複回収率", "最高の複勝配当を除いて計算した複回収率です。"},
    {"レース件数", "該当馬がいたレースの数です（集計キーを指定したときは表示されません）。"},
    {"レース勝率", "該当馬が１着になったレースの割合です（集計キー指定時は表示されません）。"},
    {"レース連対率", "該当馬が２着以内になったレースの割合です（集計キー指定時は表示されません）。"},
    {"レース複勝率", "該当馬が３着以内になったレースの割合です（集計キー指定時は表示されません）。"},
    {"平均頭数", "１レースあたりの該当馬の平均頭数です（集計キー指定時は表示されません）。"},
    {"最低勝率", "勝率の信頼区間の下限です。件数が少ないほど低くなり、偶然の好成績を見分ける目安になります。"},
    {"最低連対率", "連対率の信頼区間の下限です。"},
    {"最低複勝率", "複勝率の信頼区間の下限です。"},
    {"戻り均等単回収率",
     "どの馬を買っても的中時の払戻が同じ額になるよう、オッズに応じて購入額を変えたときの単回収率です。"
     "人気馬と穴馬を同じ重みで評価できます。"},
    {"戻り均等最低単回収率", "戻り均等単回収率の信頼区間の下限です。"},
};

}  // namespace

// Each entry gives a title line, a text line and an empty line, so 勝率 becomes "［勝率］", its text and
// a gap before "［連対率］". The final trimmed() removes the line breaks left after the last entry.
QString ResultHelpDialog::helpText() {
  QString text;
  for (const ColumnHelp& column : kColumns) {
    text += QStringLiteral("［") + QString::fromUtf8(column.title) + QStringLiteral("］\n");
    text += QString::fromUtf8(column.text) + QStringLiteral("\n\n");
  }
  return text.trimmed();
}

ResultHelpDialog::ResultHelpDialog(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmKekkaHelp"));
  setWindowTitle(QStringLiteral("分析結果表示項目説明"));
  txtHelp_ = new QPlainTextEdit(helpText(), this);
  txtHelp_->setObjectName(QStringLiteral("txtHelp"));
  // Read-only still lets the user select and copy the text.
  txtHelp_->setReadOnly(true);
  cmdClose_ = new QPushButton(QStringLiteral("閉じる"), this);
  cmdClose_->setObjectName(QStringLiteral("cmdClose"));
  connect(cmdClose_, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdClose_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(txtHelp_);
  layout->addLayout(buttons);
  resize(560, 520);
}

}  // namespace kv::analyzer::gui
