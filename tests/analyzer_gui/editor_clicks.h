#pragma once
// Choosing in the condition editor as a user does: a click on the group, a
// click on the item, a click on the run (対象).

#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

#include "analyzer/gui/condition_editor_window.h"

namespace kv::analyzer::gui::test {

// Clicks (or double-clicks) the row showing `text` of a group or item list.
inline void clickListRow(QTableWidget* list, const QString& text, bool doubleClick = false) {
  QVERIFY(list);
  const auto found = list->findItems(text, Qt::MatchExactly);
  QVERIFY2(!found.isEmpty(), qPrintable(text));
  list->scrollToItem(found.front());
  const QPoint at = list->visualItemRect(found.front()).center();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
  if (doubleClick) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

inline void pickItem(ConditionEditorWindow& editor, const char* group, const char* item, int target) {
  clickListRow(editor.control<QTableWidget>(QStringLiteral("sprSyurui")), QString::fromUtf8(group));
  clickListRow(editor.control<QTableWidget>(QStringLiteral("sprKomoku")), QString::fromUtf8(item));
  auto* option = editor.control<QRadioButton>(QStringLiteral("optTaishou_%1").arg(target));
  QVERIFY(option && option->isVisible());
  QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
  QVERIFY(option->isChecked());
}

}  // namespace kv::analyzer::gui::test
