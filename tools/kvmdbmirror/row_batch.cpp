/*
 * Sizes the value table once and empties it between uses, so a batch can be refilled without
 * reallocating it.
 */
#include "tools/kvmdbmirror/row_batch.h"

#include <algorithm>

namespace kv::mdbmirror {

RowBatch::RowBatch(std::size_t columns, std::size_t capacity)
    : columns_(columns), capacity_(std::max<std::size_t>(capacity, 1)), values_(capacity_ * columns_) {}

void RowBatch::clear() {
  std::fill(values_.begin(), values_.end(), Value{});
  bytes_.clear();
  rows_ = 0;
}

}  // namespace kv::mdbmirror
