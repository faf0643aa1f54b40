/*
 * Maps a double to a small id by hashing its bit pattern and asking the index for an equal value,
 * appending when none is found.
 */
#include "common/grid/number_pool.h"

#include <bit>

#include "common/errors.h"

namespace kv {
namespace {

constexpr long kOutOfMemory = 7;  // the runtime's "out of memory" error number

std::uint64_t bitsOf(double value) { return std::bit_cast<std::uint64_t>(value); }

std::uint32_t hashBits(std::uint64_t bits) {
  bits ^= bits >> 33;
  bits *= 0xff51afd7ed558ccdULL;
  bits ^= bits >> 33;
  return static_cast<std::uint32_t>(bits);
}

}  // namespace

std::uint32_t NumberPool::intern(double value) {
  const std::uint64_t bits = bitsOf(value);
  const std::uint32_t hash = hashBits(bits);
  // Comparing bits gives 0.0 and -0.0 separate ids, while a NaN finds its own copy again.
  if (const auto found = index_.find(hash, [&](std::uint32_t id) { return bitsOf(values_[id]) == bits; }))
    return *found;
  if (values_.size() >= (std::uint32_t{1} << 30)) throw KvError(kOutOfMemory, "メモリが不足しています。");
  const auto id = static_cast<std::uint32_t>(values_.size());
  values_.push_back(value);
  // Does nothing once the index has switched itself off; repeated values then get new ids.
  index_.insert(hash, id);
  return id;
}

void NumberPool::clear() {
  values_.clear();
  values_.shrink_to_fit();
  index_.clear();
}

std::size_t NumberPool::memoryBytes() const {
  return values_.capacity() * sizeof(double) + index_.memoryBytes();
}

}  // namespace kv
