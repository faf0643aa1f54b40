#pragma once
// Closes every document window of the analyzer's main window without the
// close prompt (their changed flags are cleared first), and lets the closed
// windows go before the next test.

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "analyzer/gui/analysis_window.h"
#include "analyzer/gui/main_window.h"

namespace kv::analyzer::gui::test {

inline void closeAllDocuments(MainWindow& main) {
  for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) {
    if (auto* w = qobject_cast<AnalysisWindow*>(sub->widget())) w->model().SaveFlgSet(false);
    sub->close();
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace kv::analyzer::gui::test
