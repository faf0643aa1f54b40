#pragma once
// Rows of a statement copied out as they were stepped, so that a scan can
// read another connection's rows after its own exactly as the statement gave
// them: each cell keeps its storage class and its value; texts of numbers
// are made when asked for, by the same conversion the statement uses.
//
// Rows are packed one after the other in large blocks (a type byte, then a
// variable-length integer, the eight bytes of a double, or a length and the
// bytes), so half of a twenty-year scan takes tens of megabytes.

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kv::analyzer {

// One cell of a copied row, as RunnerRow reads it.
struct CopiedCell {
  int type = SQLITE_NULL;  // SQLITE_NULL, SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT or SQLITE_BLOB
  std::int64_t integer = 0;
  double real = 0;
  std::string_view text;  // texts and blobs; empty otherwise
};

class CopiedRows {
 public:
  explicit CopiedRows(int columns) : columns_(columns) {}

  int columns() const { return columns_; }
  std::size_t size() const { return rows_.size(); }

  // Appends the statement's current row (its first columns() columns).
  void append(sqlite3_stmt* stmt);
  // Unpacks row `index` into `cells` (columns() of them). The texts point
  // into this object.
  void read(std::size_t index, std::vector<CopiedCell>& cells) const;

 private:
  int columns_;
  std::string scratch_;  // the row being packed
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t blockSize_ = 0, blockUsed_ = 0;
  std::vector<const char*> rows_;
};

// The text a statement gives for a real number (SQLite's own conversion).
std::string realText(double value);

}  // namespace kv::analyzer
