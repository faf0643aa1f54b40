#pragma once
// Rows of one table collected for one multi-row INSERT: each value by kind,
// text and bytes copied into one buffer (the scan reuses its own buffers for
// the next row). Filled by the reading thread, written by the writing one.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tools/kvmdbmirror/row_sink.h"

namespace kv::mdbmirror {

class RowBatch : public RowSink {
 public:
  enum class Kind : unsigned char { Null, Integer, Real, Text, Bytes };
  struct Value {
    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::size_t offset = 0, size = 0;  // text and bytes: their place in the buffer
  };

  RowBatch(std::size_t columns, std::size_t capacity);

  void null(int column) override { at(column) = {Kind::Null}; }
  void integer(int column, std::int64_t value) override { at(column) = {Kind::Integer, value}; }
  void real(int column, double value) override { at(column) = {Kind::Real, 0, value}; }
  void text(int column, std::string_view utf8) override { at(column) = stored(Kind::Text, utf8); }
  void bytes(int column, std::string_view data) override { at(column) = stored(Kind::Bytes, data); }
  void endRow() override { ++rows_; }

  std::size_t rows() const { return rows_; }
  std::size_t columns() const { return columns_; }
  bool full() const { return rows_ == capacity_; }
  const Value& value(std::size_t row, std::size_t column) const { return values_[row * columns_ + column]; }
  // Text or bytes of a value (valid until clear).
  const char* data(const Value& v) const { return bytes_.data() + v.offset; }
  void clear();

 private:
  Value& at(int column) { return values_[rows_ * columns_ + static_cast<std::size_t>(column)]; }
  Value stored(Kind kind, std::string_view data) {
    Value value{kind, 0, 0, bytes_.size(), data.size()};
    bytes_.append(data);
    return value;
  }

  std::size_t columns_, capacity_;
  std::vector<Value> values_;  // capacity_ rows of columns_ values
  std::string bytes_;
  std::size_t rows_ = 0;
};

}  // namespace kv::mdbmirror
