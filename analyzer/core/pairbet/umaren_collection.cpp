/*
 * Keeps group records in order of appearance with an index by key text; funUmarenGet looks a key
 * up first and fills a new record only on a miss.
 */
#include "analyzer/core/pairbet/umaren_collection.h"

#include "common/errors.h"

namespace kv::analyzer {

clsUmaren* UmarenCollection::find(std::string_view keyText) {
  const auto it = byKey_.find(keyText);
  return it == byKey_.end() ? nullptr : it->second;
}

clsUmaren& UmarenCollection::add(const std::string& keyText) {
  if (byKey_.contains(keyText))
    throw KvError(err::kDuplicateKey, "このキーは既にこのコレクションの要素に割り当てられています。");
  // Each record has its own allocation, so the pointers in byKey_ survive growth of the vector.
  records_.push_back(std::make_unique<clsUmaren>());
  clsUmaren& record = *records_.back();
  byKey_.emplace(keyText, &record);
  return record;
}

clsUmaren& funUmarenGet(const std::string& keyText, UmarenCollection& collection, int keyCount,
                        const db::Value* keyValues, const std::string* keyLabels) {
  if (clsUmaren* found = collection.find(keyText)) return *found;
  clsUmaren record;
  record.UmaDataSet(keyCount, keyValues, keyLabels);  // fails before anything is added
  record.KeyData = keyText;
  clsUmaren& added = collection.add(keyText);
  // Move assignment fills the record in place; its address, already in byKey_, stays the same.
  added = std::move(record);
  return added;
}

}  // namespace kv::analyzer
