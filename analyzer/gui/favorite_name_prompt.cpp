/*
 * Builds a callback that asks for a favorite's name and fills in defaults for group, display and
 * colour; cancelling or a blank name comes back as an empty strFavoName.
 */
#include "analyzer/gui/favorite_name_prompt.h"

#include <QInputDialog>

namespace kv::analyzer::gui {

FavoriteDialog favoriteNamePrompt(QWidget* parent) {
  // The pointer is kept in the callback, so the parent widget must outlive it.
  return [parent](FavoriteDialogValues& values) {
    bool ok = false;
    const QString name = QInputDialog::getText(parent, QStringLiteral("お気に入りに追加"),
                                               QStringLiteral("お気に入りの名称"), QLineEdit::Normal,
                                               QString::fromStdString(values.strFavoName), &ok)
                             .trimmed();
    if (!ok || name.isEmpty()) {
      values.strFavoName.clear();
      return;
    }
    values.strFavoName = name.toStdString();
    values.strFavoGroup = kDefaultFavoriteGroup;
    values.blnFavoHyouji = true;
    values.lngFavoColor = kNoFavoriteColor;
  };
}

}  // namespace kv::analyzer::gui
