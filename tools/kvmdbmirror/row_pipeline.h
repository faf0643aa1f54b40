#pragma once
// Copies a table's rows with two threads: one reads and decodes the source's
// pages into batches of rows, the other (the caller's) writes each batch to
// the mirror as it comes. The reader is at most a few batches ahead; an
// error on either side stops both, and the first is thrown.

#include <cstddef>
#include <functional>

#include "tools/kvmdbmirror/row_batch.h"

namespace kv::mdbmirror {

// Runs scan on a thread of its own, handing the rows it delivers to its sink
// over in batches of columns x batchRows, in order, and passes each batch to
// write on the calling thread. Returns what scan returns (the rows read).
long copyRows(std::size_t columns, std::size_t batchRows, const std::function<long(RowSink&)>& scan,
              const std::function<void(const RowBatch&)>& write);

}  // namespace kv::mdbmirror
