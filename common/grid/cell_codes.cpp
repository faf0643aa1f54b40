#include "common/grid/cell_codes.h"

#include <algorithm>

namespace kv {

CellCodes::CellCodes(const CellCodes& other) : size_(other.size_) {
  blocks_.reserve(other.blocks_.size());
  for (const auto& block : other.blocks_) {
    auto copy = std::make_unique_for_overwrite<std::uint32_t[]>(kBlockSize);
    std::copy(block.get(), block.get() + kBlockSize, copy.get());
    blocks_.push_back(std::move(copy));
  }
}

CellCodes& CellCodes::operator=(const CellCodes& other) {
  if (this != &other) *this = CellCodes(other);
  return *this;
}

void CellCodes::resize(std::uint32_t size) {
  const std::size_t needed = blockCount(size);
  if (size < size_) {
    blocks_.resize(needed);
    // Clear the tail of the last block kept, so rows added again start at 0.
    if (needed > 0 && (size & (kBlockSize - 1)) != 0) {
      std::uint32_t* last = blocks_.back().get();
      std::fill(last + (size & (kBlockSize - 1)), last + kBlockSize, 0u);
    }
    if (blocks_.capacity() > 2 * blocks_.size() + 16) blocks_.shrink_to_fit();
  } else {
    while (blocks_.size() < needed) blocks_.push_back(std::make_unique<std::uint32_t[]>(kBlockSize));  // zeroed
  }
  size_ = size;
}

void CellCodes::erase(std::uint32_t i) {
  for (std::size_t b = i >> kBlockBits; b < blocks_.size(); ++b) {
    std::uint32_t* block = blocks_[b].get();
    const std::uint32_t from = b == (i >> kBlockBits) ? (i & (kBlockSize - 1)) : 0;
    std::copy(block + from + 1, block + kBlockSize, block + from);
    block[kBlockSize - 1] = b + 1 < blocks_.size() ? blocks_[b + 1][0] : 0;
  }
  // The code that moved in from beyond size_ is 0 already: unused rows are 0.
}

}  // namespace kv
