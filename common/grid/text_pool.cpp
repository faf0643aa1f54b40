#include "common/grid/text_pool.h"

#include <cstring>

#include "common/errors.h"

namespace kv {
namespace {

constexpr long kOutOfMemory = 7;  // the runtime's "out of memory" error number

// A hash for short texts, 8 bytes a step (the standard one is twice as slow
// on the 10- to 30-byte texts of a list).
std::uint32_t hashText(std::string_view text) {
  constexpr std::uint64_t kMul1 = 0xff51afd7ed558ccdULL, kMul2 = 0xc4ceb9fe1a85ec53ULL;
  std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ text.size();
  const char* p = text.data();
  std::size_t left = text.size();
  for (; left >= 8; p += 8, left -= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, 8);
    h = (h ^ word) * kMul1;
    h ^= h >> 32;
  }
  std::uint64_t tail = 0;
  std::memcpy(&tail, p, left);
  h = (h ^ tail) * kMul2;
  h ^= h >> 29;
  h *= kMul1;
  h ^= h >> 32;
  return static_cast<std::uint32_t>(h);
}

// Length prefix: 7 bits a byte, high bit set on every byte but the last.
void appendLength(std::string& out, std::size_t length) {
  while (length >= 0x80) {
    out.push_back(static_cast<char>(0x80 | (length & 0x7F)));
    length >>= 7;
  }
  out.push_back(static_cast<char>(length));
}

std::size_t lengthSize(std::size_t length) {
  std::size_t bytes = 1;
  for (; length >= 0x80; length >>= 7) ++bytes;
  return bytes;
}

[[noreturn]] void throwOutOfMemory() { throw KvError(kOutOfMemory, "メモリが不足しています。"); }

}  // namespace

std::string_view TextPool::text(std::uint32_t id) const {
  const std::uint32_t ref = refs_[id];
  if (ref & kLongText) return longTexts_[ref & ~kLongText];
  const std::string& block = blocks_[ref >> kBlockBits];
  std::size_t at = ref & (kBlockLimit - 1);
  std::size_t length = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(block[at++]);
    length |= static_cast<std::size_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) break;
  }
  return std::string_view(block).substr(at, length);
}

std::uint32_t TextPool::intern(std::string_view text) {
  // Lists write runs of one text (a race's key, date and course on each of
  // its runners): the text just written needs no lookup.
  if (!refs_.empty() && this->text(lastId_) == text) return lastId_;
  const std::uint32_t hash = hashText(text);
  if (const auto found = index_.find(hash, [&](std::uint32_t id) { return this->text(id) == text; })) {
    lastId_ = *found;
    return lastId_;
  }
  if (refs_.size() >= (std::uint32_t{1} << 30)) throwOutOfMemory();

  const auto id = static_cast<std::uint32_t>(refs_.size());
  const std::size_t stored = lengthSize(text.size()) + text.size();
  if (stored > kBlockLimit) {
    refs_.push_back(kLongText | static_cast<std::uint32_t>(longTexts_.size()));
    longTexts_.emplace_back(text);
  } else {
    if (blocks_.empty() || blocks_.back().size() + stored > kBlockLimit) {
      if (blocks_.size() >= (kLongText >> kBlockBits)) throwOutOfMemory();
      if (!blocks_.empty()) blocks_.back().shrink_to_fit();  // full: it never grows again
      blocks_.emplace_back();
      // Blocks after the first are sure to fill: take their room at once.
      if (blocks_.size() > 1) blocks_.back().reserve(kBlockLimit);
    }
    std::string& block = blocks_.back();
    refs_.push_back(static_cast<std::uint32_t>((blocks_.size() - 1) << kBlockBits | block.size()));
    appendLength(block, text.size());
    block.append(text);
  }
  index_.insert(hash, id);
  lastId_ = id;
  return id;
}

void TextPool::clear() {
  blocks_.clear();
  blocks_.shrink_to_fit();
  longTexts_.clear();
  longTexts_.shrink_to_fit();
  refs_.clear();
  refs_.shrink_to_fit();
  lastId_ = 0;
  index_.clear();
}

std::size_t TextPool::memoryBytes() const {
  std::size_t bytes = blocks_.capacity() * sizeof(std::string) + longTexts_.capacity() * sizeof(std::string) +
                      refs_.capacity() * sizeof(std::uint32_t) + index_.memoryBytes();
  for (const std::string& block : blocks_) bytes += block.capacity();
  for (const std::string& text : longTexts_) bytes += text.capacity();
  return bytes;
}

}  // namespace kv
