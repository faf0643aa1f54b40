#pragma once
// The texts of one grid column, each distinct text stored once. Lists repeat
// most of their texts (dates, course names, race keys, horse names), so a
// cell holds a 32-bit id instead of a string. A column of mostly distinct
// texts stops looking them up (see InternIndex) and stores each as it comes.
//
// The bytes live in blocks of at most 64 KiB that are filled one after the
// other and never moved once full: a text is its length (1 to 3 bytes) and
// its bytes, within one block; a text too long for a block is kept on its
// own. So a million distinct texts cost their bytes plus about 20 bytes each
// for length, id and lookup, with no arena doubling.
//
// Texts are never removed one by one: a text a cell no longer uses stays
// until the pool is cleared.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/grid/intern_index.h"

namespace kv {

class TextPool {
 public:
  // The id of the text, added when new.
  std::uint32_t intern(std::string_view text);

  std::string_view text(std::uint32_t id) const;

  std::size_t size() const { return refs_.size(); }
  void clear();
  std::size_t memoryBytes() const;

 private:
  static constexpr std::uint32_t kBlockBits = 16;
  static constexpr std::uint32_t kBlockLimit = 1u << kBlockBits;
  static constexpr std::uint32_t kLongText = 0x80000000;  // ref bit: index into longTexts_

  std::vector<std::string> blocks_;     // the last one still filling
  std::vector<std::string> longTexts_;
  std::vector<std::uint32_t> refs_;     // per id: block << 16 | offset, or kLongText | index
  InternIndex index_;
  std::uint32_t lastId_ = 0;  // the id intern() returned last
};

}  // namespace kv
