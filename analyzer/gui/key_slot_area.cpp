/*
 * Builds the grid of key slots and keeps it in step with the window model. The fields are
 * read-only: a slot's button only emits its index, and new texts arrive when the owner calls
 * showKeys. Expanding hides or shows whole rows, while expandShift tells the owner how much height
 * the hidden rows take.
 */
#include "analyzer/gui/key_slot_area.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kv::analyzer::gui {
namespace {

// Slots 0 to 4 have titles of their own; later ones are numbered from one in full-width digits.
// Slot 5 gives n = 6 and "第６キー", slot 19 gives n = 20 and "第２０キー".
QString slotTitle(int i) {
  static const char* first[5] = {"集計第一キー", "集計第二キー", "集計第三キー", "集計第四キー", "集計第五キー"};
  static const char* digits[10] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
  if (i < 5) return QString::fromUtf8(first[i]);
  const int n = i + 1;
  QString number = n >= 10 ? QString::fromUtf8(digits[n / 10]) : QString();
  number += QString::fromUtf8(digits[n % 10]);
  return QStringLiteral("第") + number + QStringLiteral("キー");
}

}  // namespace

KeySlotArea::KeySlotArea(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("picKey"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(2);
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    rows_[r] = new QWidget(this);
    auto* row = new QHBoxLayout(rows_[r]);
    row->setContentsMargins(0, 0, 0, 0);
    for (int k = 0; k < kSlotsPerRow; ++k) {
      // Slots are numbered row by row: row 2, position 3 is slot 13.
      const int i = static_cast<int>(r) * kSlotsPerRow + k;
      auto* label = new QLabel(slotTitle(i), rows_[r]);
      label->setMinimumWidth(label->sizeHint().width());
      komoku_[i] = new QLineEdit(rows_[r]);
      komoku_[i]->setObjectName(QStringLiteral("txtKomoku_%1").arg(i));
      komoku_[i]->setReadOnly(true);
      komoku_[i]->setMinimumWidth(90);
      range_[i] = new QLineEdit(rows_[r]);
      range_[i]->setObjectName(QStringLiteral("txtRange_%1").arg(i));
      range_[i]->setReadOnly(true);
      range_[i]->hide();
      sitei_[i] = new QPushButton(QStringLiteral("▼"), rows_[r]);
      sitei_[i]->setObjectName(QStringLiteral("cmdSitei_%1").arg(i));
      sitei_[i]->setFixedWidth(24);
      // The index is captured by value, because the loop variable is gone when the click comes.
      connect(sitei_[i], &QPushButton::clicked, this, [this, i] { emit slotButtonClicked(i); });
      row->addWidget(label);
      row->addWidget(komoku_[i], 1);
      row->addWidget(sitei_[i]);
      if (k + 1 < kSlotsPerRow) row->addSpacing(6);
    }
    if (r == 0) {
      more_ = new QPushButton(QStringLiteral("more"), rows_[r]);
      more_->setObjectName(QStringLiteral("cmdMore"));
      clear_ = new QPushButton(QStringLiteral("ｸﾘｱ"), rows_[r]);
      clear_->setObjectName(QStringLiteral("cmdClear"));
      row->addSpacing(6);
      row->addWidget(more_);
      row->addWidget(clear_);
    } else {
      // Keeps the slots of every row under those of the first.
      auto* filler = new QWidget(rows_[r]);
      // more_ already exists here, since row 0 is built first. The width stands for the two
      // buttons and their gaps, taking both as wide as "more".
      filler->setFixedWidth(more_->sizeHint().width() * 2 + 12);
      row->addWidget(filler);
    }
    layout->addWidget(rows_[r]);
  }
  connect(more_, &QPushButton::clicked, this, [this] {
    setExpanded(!expanded_);
    emit moreToggled(expanded_);
  });
  connect(clear_, &QPushButton::clicked, this, &KeySlotArea::clearClicked);
  // Needs more_ and all rows to be built. It emits no moreToggled, which comes only from a click
  // on the button.
  setExpanded(false);
}

void KeySlotArea::showKeys(const AnalysisWindowModel& model) {
  for (int i = 0; i < kKeySlots; ++i) {
    komoku_[i]->setText(QString::fromStdString(model.txtKomoku[i]));
    range_[i]->setText(QString::fromStdString(model.txtRange[i]));
    // The range field is hidden, so the tooltip is where the user sees the range; an empty range
    // clears it.
    komoku_[i]->setToolTip(model.txtRange[i].empty() ? QString()
                                                     : QStringLiteral("集計単位: ") +
                                                           QString::fromStdString(model.txtRange[i]));
  }
}

void KeySlotArea::setExpanded(bool expanded) {
  expanded_ = expanded;
  // Starts at 1 because the first row, which holds the more button, stays visible.
  for (std::size_t r = 1; r < rows_.size(); ++r) rows_[r]->setVisible(expanded);
  more_->setText(expanded ? QStringLiteral("close") : QStringLiteral("more"));
}

int KeySlotArea::expandShift() const {
  const int rowHeight = rows_[0]->sizeHint().height();
  const int spacing = layout()->spacing();
  // Slot 15 opens row 3, so three rows and three gaps lie between. Row 0 is measured because it is
  // never hidden: a height of 24 with spacing 2 gives 78.
  return 3 * (rowHeight + spacing);
}

}  // namespace kv::analyzer::gui
