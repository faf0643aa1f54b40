#pragma once
// The lookup half of a pool that stores each distinct value once: an
// open-addressing hash set of 32-bit ids, each slot keeping the value's
// 32-bit hash beside its id (8 bytes a slot, at most 70 % full). The stored
// hash spares most comparisons with the pool's values and lets the table grow
// without asking the pool for anything.
//
// A column of mostly distinct values (result keys, computed averages) gains
// nothing from the lookup and pays a cache miss per value written: once the
// table holds kGiveUpCount values of which fewer than one in eight was
// found again, the index switches itself off and the pool simply appends.
// Clearing switches it on again.

#include <cstdint>
#include <optional>
#include <vector>

namespace kv {

class InternIndex {
 public:
  // The id equal to the probe, if any. equalsId(id) compares the probe with
  // the pool's value of id; it is called only for ids of the same hash.
  template <typename EqualsId>
  std::optional<std::uint32_t> find(std::uint32_t hash, EqualsId&& equalsId) {
    if (slots_.empty()) return std::nullopt;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = spread(hash) & mask;; i = (i + 1) & mask) {
      const std::uint64_t slot = slots_[i];
      if (slot == 0) return std::nullopt;
      const auto id = static_cast<std::uint32_t>(slot) - 1;
      if (static_cast<std::uint32_t>(slot >> 32) == hash && equalsId(id)) {
        ++hits_;
        return id;
      }
    }
  }

  // Adds an id known to be absent.
  void insert(std::uint32_t hash, std::uint32_t id) {
    if (!enabled_) return;
    if ((count_ + 1) * 10 > slots_.size() * 7) {
      if (count_ >= kGiveUpCount && hits_ < count_ / 8) {
        enabled_ = false;
        clearSlots();
        return;
      }
      grow();
    }
    place((static_cast<std::uint64_t>(hash) << 32) | (static_cast<std::uint64_t>(id) + 1));
    ++count_;
  }

  void clear() {
    clearSlots();
    count_ = 0;
    hits_ = 0;
    enabled_ = true;
  }

  bool isEnabled() const { return enabled_; }

  std::size_t memoryBytes() const { return slots_.capacity() * sizeof(std::uint64_t); }

 private:
  static constexpr std::size_t kGiveUpCount = 65536;

  void clearSlots() {
    slots_.clear();
    slots_.shrink_to_fit();
  }

  static std::size_t spread(std::uint32_t hash) { return static_cast<std::size_t>(hash * 0x9E3779B1u); }

  void place(std::uint64_t slot) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = spread(static_cast<std::uint32_t>(slot >> 32)) & mask;
    while (slots_[i] != 0) i = (i + 1) & mask;
    slots_[i] = slot;
  }

  void grow() {
    std::vector<std::uint64_t> old = std::move(slots_);
    slots_.assign(old.empty() ? 16 : old.size() * 2, 0);
    for (std::uint64_t slot : old)
      if (slot != 0) place(slot);
  }

  std::vector<std::uint64_t> slots_;  // hash << 32 | (id + 1); 0 = free; size a power of two
  std::size_t count_ = 0;
  std::size_t hits_ = 0;
  bool enabled_ = true;
};

}  // namespace kv
