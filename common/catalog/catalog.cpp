#include "common/catalog/catalog.h"

namespace kv {

std::optional<int> Catalog::itemIndex(const std::string& name) const {
  const auto it = colName.find(name);
  if (it == colName.end()) return std::nullopt;
  return it->second;
}

}  // namespace kv
