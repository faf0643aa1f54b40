#pragma once
// The generated races include days without final odds; the scan says so in
// a message box per day. IncompleteDataNotices answers those boxes (and only
// those) with OK while it lives.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "analyzer/core/engine/missing_odds_notice.h"

namespace kv::analyzer::gui::test {

class IncompleteDataNotices : public QObject {
 public:
  IncompleteDataNotices() {
    connect(&timer_, &QTimer::timeout, this, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box && box->text().endsWith(QString::fromUtf8(kv::analyzer::kIncompleteDataMessage))) {
        ++answered_;
        box->button(QMessageBox::Ok)->click();
      }
    });
    timer_.start(5);
  }
  int answered() const { return answered_; }

 private:
  QTimer timer_;
  int answered_ = 0;
};

}  // namespace kv::analyzer::gui::test
