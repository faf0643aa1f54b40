/*
 * Adds items to the catalog and finds them by name. appendItem pushes one entry onto each item
 * vector, so one index reads the same item in all of them; itemIndex gets that index from colName.
 */
#include "common/catalog/catalog.h"

#include <algorithm>

namespace kv {

int Catalog::appendItem(const std::string& group, const std::string& name, const std::string& key, int type,
                        const std::string& data, const std::string& range, const std::string& msg) {
  const int index = static_cast<int>(strName.size());
  strGroup.push_back(group);
  strName.push_back(name);
  strKey.push_back(key);
  intType.push_back(static_cast<std::int16_t>(type));
  strData.push_back(data);
  strRange.push_back(range);
  strMsg.push_back(msg);
  intOrder.push_back(static_cast<std::int16_t>(index));
  // A repeated name now leads to the newest item; the earlier one stays in the vectors under its
  // own index.
  colName[name] = index;
  intJoukenCount = static_cast<std::int16_t>(index + 1);
  if (std::find(colGroup.begin(), colGroup.end(), group) == colGroup.end()) colGroup.push_back(group);
  return index;
}

std::optional<int> Catalog::itemIndex(const std::string& name) const {
  const auto it = colName.find(name);
  if (it == colName.end()) return std::nullopt;
  return it->second;
}

}  // namespace kv
