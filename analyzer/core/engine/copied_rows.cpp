/*
 * Keeps SQLite result rows in memory in a compact byte form, so they can be read again by index
 * after the statement has moved on. append encodes a row into scratch_, copies it into a block and
 * records its start in rows_; read decodes from that start. A cell is a type byte followed by its
 * payload, with no separators, so both methods must agree on the layout. realText stands apart and
 * converts a real number to text through SQLite itself.
 */
#include "analyzer/core/engine/copied_rows.h"

#include <algorithm>
#include <cstring>

namespace kv::analyzer {
namespace {

// Writes seven bits per byte, lowest first, with the high bit set while more follow: 300 becomes
// the bytes AC 02.
void putVarint(std::string& out, std::uint64_t value) {
  while (value >= 0x80) {
    out.push_back(static_cast<char>((value & 0x7f) | 0x80));
    value >>= 7;
  }
  out.push_back(static_cast<char>(value));
}

std::uint64_t getVarint(const char*& at) {
  std::uint64_t value = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(*at++);
    value |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
    if (byte < 0x80) return value;
  }
}

// Small negative numbers stay short.
std::uint64_t zigzag(std::int64_t v) {
  // Interleaves the signs, so 0, -1, 1, -2 become 0, 1, 2, 3. Without it a negative number would
  // take ten varint bytes.
  return (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63);
}
std::int64_t unzigzag(std::uint64_t v) { return static_cast<std::int64_t>(v >> 1) ^ -static_cast<std::int64_t>(v & 1); }

void putText(std::string& out, sqlite3_stmt* stmt, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  // Asked for after sqlite3_column_text, which may convert the value; the byte count then belongs
  // to the converted UTF-8 text.
  const auto length = static_cast<std::size_t>(sqlite3_column_bytes(stmt, column));
  putVarint(out, length);
  if (text) out.append(text, length);
}

// The result points into the encoded bytes and is not a copy, so it must not outlive the block
// holding them.
std::string_view getText(const char*& at) {
  const auto length = static_cast<std::size_t>(getVarint(at));
  const std::string_view text(at, length);
  at += length;
  return text;
}

}  // namespace

// Whole blocks of this size; a larger row gets a block of its own.
constexpr std::size_t kBlockBytes = 4 << 20;

void CopiedRows::append(sqlite3_stmt* stmt) {
  scratch_.clear();
  for (int c = 0; c < columns_; ++c) {
    // Read before the value is fetched, because SQLite leaves the column type undefined after a
    // conversion.
    const int type = sqlite3_column_type(stmt, c);
    scratch_.push_back(static_cast<char>(type));
    switch (type) {
      case SQLITE_NULL: break;
      case SQLITE_INTEGER: putVarint(scratch_, zigzag(sqlite3_column_int64(stmt, c))); break;
      case SQLITE_FLOAT: {
        const double real = sqlite3_column_double(stmt, c);
        char bytes[sizeof real];
        std::memcpy(bytes, &real, sizeof real);
        scratch_.append(bytes, sizeof real);
        break;
      }
      default: putText(scratch_, stmt, c);
    }
  }
  // A row never straddles two blocks; what is left of the old block stays unused. Blocks are
  // separate heap arrays, so the pointers in rows_ stay valid when blocks_ grows.
  if (blockUsed_ + scratch_.size() > blockSize_) {
    blockSize_ = std::max(kBlockBytes, scratch_.size());
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(blockSize_));
    blockUsed_ = 0;
  }
  char* at = blocks_.back().get() + blockUsed_;
  std::memcpy(at, scratch_.data(), scratch_.size());
  blockUsed_ += scratch_.size();
  rows_.push_back(at);
}

void CopiedRows::read(std::size_t index, std::vector<CopiedCell>& cells) const {
  cells.resize(static_cast<std::size_t>(columns_));
  const char* at = rows_[index];
  for (CopiedCell& cell : cells) {
    // The caller may reuse the vector for many rows, so values from the previous row are cleared
    // first.
    cell = CopiedCell{};
    cell.type = static_cast<unsigned char>(*at++);
    switch (cell.type) {
      case SQLITE_NULL: break;
      case SQLITE_INTEGER: cell.integer = unzigzag(getVarint(at)); break;
      case SQLITE_FLOAT:
        // Copied bytewise because the packed position need not be aligned for a double.
        std::memcpy(&cell.real, at, sizeof cell.real);
        at += sizeof cell.real;
        break;
      default: cell.text = getText(at);
    }
  }
}

namespace {

// A statement of a private in-memory database that casts its parameter to
// text: the conversion a result column of a real number goes through.
class RealConverter {
 public:
  RealConverter() {
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK)
      sqlite3_prepare_v2(db_, "SELECT CAST(?1 AS TEXT)", -1, &stmt_, nullptr);
  }
  ~RealConverter() {
    // The statement goes first, since sqlite3_close refuses a connection with unfinalized
    // statements. Both calls accept null after a failed setup.
    sqlite3_finalize(stmt_);
    sqlite3_close(db_);
  }
  RealConverter(const RealConverter&) = delete;
  RealConverter& operator=(const RealConverter&) = delete;

  std::string text(double value) {
    std::string out;
    if (!stmt_) return out;
    sqlite3_bind_double(stmt_, 1, value);
    if (sqlite3_step(stmt_) == SQLITE_ROW)
      if (const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, 0)))
        out.assign(t, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, 0)));
    // Needed before the next bind, which SQLite rejects on a statement still being stepped. The
    // text was copied out above because the reset invalidates its pointer.
    sqlite3_reset(stmt_);
    return out;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

std::string realText(double value) {
  // One converter per thread avoids reopening the database for each call and suits a connection
  // opened without a mutex. 1 comes back as "1.0".
  thread_local RealConverter converter;
  return converter.text(value);
}

}  // namespace kv::analyzer
