#pragma once
// KeySlotArea: the twenty aggregation-key slots of the result tab, five to a
// row, each a label, the key text txtKomoku(i), its range text txtRange(i)
// (kept, not shown) and the button cmdSitei(i) "▼"; then cmdMore and
// cmdClear. Only the first row shows until "more" uncovers the others.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>

#include "analyzer/core/model/analysis_window_model.h"

namespace kv::analyzer::gui {

class KeySlotArea : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSlotsPerRow = 5;

  explicit KeySlotArea(QWidget* parent = nullptr);

  // Shows the slots of the model.
  void showKeys(const AnalysisWindowModel& model);
  // "more": every row shown; "close": the first row only.
  void setExpanded(bool expanded);
  bool isExpanded() const { return expanded_; }
  // The distance between the tops of slot 0 and slot 15 when expanded.
  int expandShift() const;

  QLineEdit* txtKomoku(int i) const { return komoku_[i]; }
  QLineEdit* txtRange(int i) const { return range_[i]; }
  QPushButton* cmdSitei(int i) const { return sitei_[i]; }
  QPushButton* cmdMore() const { return more_; }
  QPushButton* cmdClear() const { return clear_; }

 signals:
  void slotButtonClicked(int slot);
  void clearClicked();
  void moreToggled(bool expanded);

 private:
  std::array<QWidget*, kKeySlots / kSlotsPerRow> rows_{};
  std::array<QLineEdit*, kKeySlots> komoku_{};
  std::array<QLineEdit*, kKeySlots> range_{};
  std::array<QPushButton*, kKeySlots> sitei_{};
  QPushButton* more_;
  QPushButton* clear_;
  bool expanded_ = false;
};

}  // namespace kv::analyzer::gui
