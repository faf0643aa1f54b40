#pragma once
// The keyed collections of group records of one pair-bet analysis: one per
// bet column (馬連, ワイド, 馬単 both directions, ３連複), each keyed by the
// group's key text and kept in the order the groups first appeared.

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analyzer/core/pairbet/cls_umaren.h"

namespace kv::analyzer {

// The five bet columns; the value is the index into UmarenCollections.
enum class UmarenBet { Umaren = 0, Wide = 1, UmatanFirst = 2, UmatanSecond = 3, Sanrenpuku = 4 };
inline constexpr std::size_t kUmarenBetCount = 5;

class UmarenCollection {
 public:
  // The record under the key text, or nullptr.
  clsUmaren* find(std::string_view keyText);
  // A new empty record under the key text (KvError 457 when one exists).
  clsUmaren& add(const std::string& keyText);

  std::size_t size() const { return records_.size(); }
  // Records in the order they were added; addresses stay valid while the
  // collection lives.
  const std::vector<std::unique_ptr<clsUmaren>>& records() const { return records_; }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::vector<std::unique_ptr<clsUmaren>> records_;
  std::unordered_map<std::string, clsUmaren*, Hash, std::equal_to<>> byKey_;
};

using UmarenCollections = std::array<UmarenCollection, kUmarenBetCount>;

inline UmarenCollection& collectionOf(UmarenCollections& all, UmarenBet bet) {
  return all[static_cast<std::size_t>(bet)];
}

// funUmarenGet: the record under keyText, created when missing with the
// first keyCount key values and labels and KeyData = keyText.
clsUmaren& funUmarenGet(const std::string& keyText, UmarenCollection& collection, int keyCount,
                        const db::Value* keyValues, const std::string* keyLabels);

}  // namespace kv::analyzer
