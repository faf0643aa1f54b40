/*
 * Offers the catalog's non-empty item names in a modal list and returns the picked one, or nothing
 * on cancel or when there are no names.
 */
#include "analyzer/gui/key_item_chooser.h"

#include <QInputDialog>

namespace kv::analyzer::gui {

std::optional<std::string> chooseKeyItem(const Catalog& catalog, const std::string& current, QWidget* parent) {
  QStringList names;
  for (const auto& name : catalog.strName)
    if (!name.empty()) names << QString::fromStdString(name);
  if (names.isEmpty()) return std::nullopt;
  // indexOf gives -1 for a name that is not listed; the first item is then preselected.
  const int at = std::max<int>(0, static_cast<int>(names.indexOf(QString::fromStdString(current))));
  bool ok = false;
  const QString chosen =
      QInputDialog::getItem(parent, QStringLiteral("集計キーの設定"), QStringLiteral("集計キーにする項目"), names, at,
                            false, &ok);
  if (!ok || chosen.isEmpty()) return std::nullopt;
  return chosen.toStdString();
}

}  // namespace kv::analyzer::gui
