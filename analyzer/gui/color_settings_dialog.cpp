/*
 * Edits the thresholds and colours on a working copy. The constructor fills the boxes and colors_
 * from the state, chooseColor changes only colors_ and the box background, and accept() gathers
 * both into a ColorSettings and saves it. One row index, 0 to 3, links title, box, button and
 * colour throughout.
 */
#include "analyzer/gui/color_settings_dialog.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QVBoxLayout>

#include "analyzer/core/model/window_settings_store.h"
#include "analyzer/gui/qt_colors.h"

namespace kv::analyzer::gui {
namespace {

constexpr const char* kRowTitles[4] = {"回収率", "勝率", "連対率", "複勝率"};

}  // namespace

ColorSettingsDialog::ColorSettingsDialog(AnalyzerState& state, Ui& ui, QWidget* parent)
    : QDialog(parent), state_(state), ui_(ui) {
  setObjectName(QStringLiteral("frmIroSet"));
  setWindowTitle(QStringLiteral("分析結果色設定"));
  const ColorSettings& c = state.colors;
  const std::array<std::int32_t, 4> values = {c.回収率値, c.勝率値, c.連対率値, c.複勝率値};
  colors_ = {c.回収率色, c.勝率色, c.連対率色, c.複勝率色};

  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(QStringLiteral("この値を超えると色を付けます（％）"), this), 0, 1, 1, 2);
  for (int i = 0; i < 4; ++i) {
    grid->addWidget(new QLabel(QString::fromUtf8(kRowTitles[i]), this), i + 1, 0);
    text1_[i] = new QLineEdit(QString::number(values[i]), this);
    text1_[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
    // Allows whole numbers only, negative ones included, since no range is set.
    text1_[i]->setValidator(new QIntValidator(text1_[i]));
    text1_[i]->setAlignment(Qt::AlignRight);
    command1_[i] = new QPushButton(QStringLiteral("色設定"), this);
    command1_[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
    connect(command1_[i], &QPushButton::clicked, this, [this, i] { chooseColor(i); });
    grid->addWidget(text1_[i], i + 1, 1);
    grid->addWidget(command1_[i], i + 1, 2);
    // Must follow the creation of text1_[i], whose style sheet it sets.
    setColorOf(i, colors_[i]);
  }
  command2_ = new QPushButton(QStringLiteral("ＯＫ"), this);
  command2_->setObjectName(QStringLiteral("Command2"));
  command2_->setDefault(true);
  command3_ = new QPushButton(QStringLiteral("キャンセル"), this);
  command3_->setObjectName(QStringLiteral("Command3"));
  connect(command2_, &QPushButton::clicked, this, &ColorSettingsDialog::accept);
  connect(command3_, &QPushButton::clicked, this, &QDialog::reject);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(command2_);
  buttons->addWidget(command3_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addLayout(buttons);
}

void ColorSettingsDialog::setColorOf(int i, std::int32_t color) {
  colors_[i] = color;
  // name() gives #rrggbb, so the stored value 0x000000FF, red in its lowest byte, becomes #ff0000.
  text1_[i]->setStyleSheet(QStringLiteral("background-color: %1;").arg(qColorFromBgr(color).name()));
}

void ColorSettingsDialog::chooseColor(int i) {
  const QColor chosen = QColorDialog::getColor(qColorFromBgr(colors_[i]), this, QStringLiteral("色の設定"));
  // Cancelling the chooser returns an invalid colour, and the row then keeps its present one.
  if (chosen.isValid()) setColorOf(i, bgrFromQColor(chosen));
}

void ColorSettingsDialog::accept() {
  // Starts from the current settings, so anything not assigned below keeps its value.
  ColorSettings colors = state_.colors;
  // Text that is not a number, such as an empty box, gives 0.
  auto value = [this](int i) { return static_cast<std::int32_t>(text1_[i]->text().toLong()); };
  colors.回収率値 = value(0);
  colors.回収率色 = colors_[0];
  colors.勝率値 = value(1);
  colors.勝率色 = colors_[1];
  colors.連対率値 = value(2);
  colors.連対率色 = colors_[2];
  colors.複勝率値 = value(3);
  colors.複勝率色 = colors_[3];
  // A failed save is reported but does not keep the dialog open.
  if (!saveColorSettings(state_, colors))
    ui_.message("色設定を保存できませんでした。新しい色はこのプログラムを終了するまで使われます。", MsgIcon::Exclamation);
  QDialog::accept();
}

}  // namespace kv::analyzer::gui
