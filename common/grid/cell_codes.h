#pragma once
// The 32-bit cell codes of one grid column, kept in blocks of 1024 rows
// (4 KiB) rather than one array: appending a row never copies the column,
// and a long list wastes at most one partly used block per column instead of
// the up to half of its memory a doubling array leaves unused.
//
// Codes of rows not in use are 0, so rows added later start at 0.

#include <cstdint>
#include <memory>
#include <vector>

namespace kv {

class CellCodes {
 public:
  static constexpr std::uint32_t kBlockBits = 10;
  static constexpr std::uint32_t kBlockSize = 1u << kBlockBits;

  explicit CellCodes(std::uint32_t size = 0) { resize(size); }
  CellCodes(const CellCodes& other);
  CellCodes& operator=(const CellCodes& other);
  CellCodes(CellCodes&&) noexcept = default;
  CellCodes& operator=(CellCodes&&) noexcept = default;

  std::uint32_t size() const { return size_; }

  std::uint32_t operator[](std::uint32_t i) const { return blocks_[i >> kBlockBits][i & (kBlockSize - 1)]; }
  std::uint32_t& operator[](std::uint32_t i) { return blocks_[i >> kBlockBits][i & (kBlockSize - 1)]; }

  // New rows are 0; rows dropped are cleared, and whole blocks freed.
  void resize(std::uint32_t size);
  void reserve(std::uint32_t size) { blocks_.reserve(blockCount(size)); }

  // Drops code i: the codes after it move down by one, the last becomes 0.
  void erase(std::uint32_t i);

  std::size_t memoryBytes() const {
    return blocks_.size() * kBlockSize * sizeof(std::uint32_t) + blocks_.capacity() * sizeof(blocks_[0]);
  }

 private:
  static std::size_t blockCount(std::uint32_t size) { return (static_cast<std::size_t>(size) + kBlockSize - 1) >> kBlockBits; }

  std::vector<std::unique_ptr<std::uint32_t[]>> blocks_;
  std::uint32_t size_ = 0;
};

}  // namespace kv
