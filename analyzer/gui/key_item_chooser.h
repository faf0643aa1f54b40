#pragma once
// Choosing an aggregation key item for a key slot: the catalog's items by
// name, aggregated with the item's default range. The condition editor's
// key-item mode, with its previous-run targets and range choices, replaces
// it.

#include <QWidget>
#include <optional>
#include <string>

#include "common/catalog/catalog.h"

namespace kv::analyzer::gui {

std::optional<std::string> chooseKeyItem(const Catalog& catalog, const std::string& current, QWidget* parent);

}  // namespace kv::analyzer::gui
