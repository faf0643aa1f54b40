#pragma once
// Where a table scan delivers its values: one call per column of a row, by
// column position, then endRow. Text and bytes stay valid until endRow has
// returned (the scan keeps one buffer per column), so a sink may keep
// pointers to them without copying.

#include <cstdint>
#include <string_view>

namespace kv::mdbmirror {

class RowSink {
 public:
  virtual ~RowSink() = default;
  virtual void null(int column) = 0;
  virtual void integer(int column, std::int64_t value) = 0;
  virtual void real(int column, double value) = 0;
  virtual void text(int column, std::string_view utf8) = 0;
  virtual void bytes(int column, std::string_view data) = 0;
  virtual void endRow() = 0;
};

}  // namespace kv::mdbmirror
