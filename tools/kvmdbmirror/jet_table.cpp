/*
 * Turns one table's stored pages into calls on a RowSink. The constructor reads the definition and
 * checks the usage map; scan then collects the marked pages, loads them one by one into libmdb's
 * page buffer, has libmdb split each row into fields, and decodes every field from that buffer.
 * Field positions are offsets into the buffer, so it must keep the row's page until the row is
 * finished. Memo and OLE values may lie on other pages and are gathered in a shared member before
 * they are handed on.
 */
#include "tools/kvmdbmirror/jet_table.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/kvmdbmirror/jet_source.h"
#include "tools/kvmdbmirror/jet_text.h"
#include "tools/kvmdbmirror/jet_values.h"
#include "tools/kvmdbmirror/mirror_error.h"

namespace kv::mdbmirror {
namespace {

// Row slot flags of a data page: the row was deleted (or moved away).
constexpr int kDeletedRow = 0x4000;
// Strips the flag bits from a row slot, leaving the offset in the page: 0x4F20 becomes 0x0F20.
constexpr int kRowOffsetMask = 0x1FFF;
// Flags in the first word of a memo or OLE value.
constexpr std::uint32_t kLongValueInline = 0x80000000u;
constexpr std::uint32_t kLongValueOnePage = 0x40000000u;
// The top two bits are the flags above and the other 30 are the length, so 0x80000005 is an inline
// value of 5 bytes.
constexpr std::uint32_t kLongValueLengthMask = 0x3FFFFFFFu;
constexpr int kLongValueHeader = 12;

// Building numbers byte by byte works at any alignment and on hosts of either byte order, which a
// pointer cast into the page would not.
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t le32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint64_t le64(const unsigned char* p) {
  return static_cast<std::uint64_t>(le32(p)) | (static_cast<std::uint64_t>(le32(p + 4)) << 32);
}

// Gives the type word for the table's shape. A text column of 100 stored bytes is CHAR(50) in Jet4
// but CHAR(100) in Jet3.
std::string declaredType(const MdbColumn& col, bool jet3) {
  switch (col.col_type) {
    case MDB_BOOL: return "BIT";
    case MDB_BYTE: return "BYTE";
    case MDB_INT: return "SHORT";
    case MDB_LONGINT: return "LONG";
    // Declared as LONG because readField delivers this type as a four-byte integer too.
    case MDB_COMPLEX: return "LONG";
    case MDB_MONEY: return "CURRENCY";
    case MDB_FLOAT: return "SINGLE";
    case MDB_DOUBLE: return "DOUBLE";
    case MDB_DATETIME: return "DATETIME";
    // Jet4 sizes are bytes of UTF-16; Jet3 sizes are bytes of the code page.
    case MDB_TEXT: return "CHAR(" + std::to_string(jet3 ? col.col_size : col.col_size / 2) + ")";
    // LONGTEXT, not MEMO: SQLite gives a type without "TEXT" in its name
    // numeric affinity, which would turn a memo "0123" into the number 123.
    case MDB_MEMO: return "LONGTEXT";
    case MDB_REPID: return "GUID";
    case MDB_NUMERIC: return "DECIMAL(" + std::to_string(col.col_prec) + "," + std::to_string(col.col_scale) + ")";
    default: return "BLOB";  // BINARY, OLE and anything newer
  }
}

// The first three groups are little-endian numbers, while the last eight bytes print in stored
// order. The text takes 38 characters and a terminator, which fits the buffer.
std::string guidText(const unsigned char* p) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", le32(p), le16(p + 4),
                le16(p + 6), p[8], p[9], p[10], p[11], p[12], p[13], p[14], p[15]);
  return text;
}

}  // namespace

// The table keeps a reference to the source and a copy of its handle pointer, so the source must
// outlive it.
JetTable::JetTable(JetSource& source, MdbCatalogEntry* entry) : source_(source), mdb_(source.handle()) {
  const std::string name = entry->object_name;
  source.requirePage(entry->table_pg, ("テーブル「" + name + "」の定義").c_str());
  // The three reads must follow each other: the columns and indexes are
  // read on from where the table definition left the page buffer.
  table_ = mdb_read_table(entry);
  if (!table_) throw SourceError("テーブル「" + name + "」の定義を読めません");
  if (!mdb_read_columns(table_)) {
    mdb_free_tabledef(table_);
    throw SourceError("テーブル「" + name + "」の列の定義を読めません");
  }
  mdb_read_indices(table_);
  // One slot per column, sized before any scan because mdb_crack_row fills the array through a
  // bare pointer.
  fields_.resize(table_->num_cols);
  values_.resize(table_->num_cols);
  // The destructor does not run when a constructor throws, so the definition has to be freed here.
  try {
    readShape();
    checkUsageMapPages();
  } catch (...) {
    mdb_free_tabledef(table_);
    throw;
  }
}

JetTable::~JetTable() { mdb_free_tabledef(table_); }

void JetTable::readShape() {
  shape_.name = table_->name;
  dataWhat_ = "テーブル「" + shape_.name + "」のデータ";
  longValueWhat_ = "テーブル「" + shape_.name + "」の長い値（メモ型・OLE 型）";
  // This is the count stored in the definition; scan counts the rows it delivers itself and does
  // not rely on this one.
  shape_.expectedRows = static_cast<long>(table_->num_rows);
  const bool jet3 = source_.isJet3();
  for (unsigned i = 0; i < table_->num_cols; ++i) {
    const auto* col = static_cast<const MdbColumn*>(g_ptr_array_index(table_->columns, i));
    shape_.columns.push_back({col->name, declaredType(*col, jet3)});
  }
  for (unsigned i = 0; table_->indices && i < table_->indices->len; ++i) {
    const auto* idx = static_cast<const MdbIndex*>(g_ptr_array_index(table_->indices, i));
    // Type 2 is the far side of a relationship: bookkeeping, not an index
    // of this table's own.
    if (idx->index_type == 2 || idx->num_keys == 0) continue;
    IndexShape index;
    index.name = idx->name;
    index.primaryKey = idx->index_type == 1;
    // A primary key counts as unique even when its unique flag is not set.
    index.unique = index.primaryKey || (idx->flags & MDB_IDX_UNIQUE);
    bool valid = true;
    for (unsigned k = 0; k < idx->num_keys && k < MDB_MAX_IDX_COLS; ++k) {
      // Key columns are numbered from 1, so 3 becomes position 2. A number outside the column list
      // drops the whole index, since an index without one of its keys would mean something else.
      int column = idx->key_col_num[k] - 1;
      if (column < 0 || column >= static_cast<int>(shape_.columns.size())) valid = false;
      index.keys.push_back({column, idx->key_col_order[k] == MDB_DESC});
    }
    if (valid) shape_.indexes.push_back(std::move(index));
  }
}

void JetTable::checkUsageMapPages() const {
  const std::string what = "テーブル「" + shape_.name + "」のページ一覧";
  // mappedPages reads the kind byte without a test of its own and relies on this check having
  // passed.
  if (!table_->usage_map || table_->map_sz < 1) throw SourceError(what + "を読めません");
  // A map of kind 1 lists the pages that hold the bitmaps themselves.
  if (table_->usage_map[0] == 1) {
    // Entries are four bytes after the kind byte, and a partial one at the end is ignored: a
    // 9-byte map holds two. A zero entry names no map page.
    for (size_t i = 0; 1 + i * 4 + 4 <= table_->map_sz; ++i) {
      std::uint32_t page = le32(table_->usage_map + 1 + i * 4);
      if (page) source_.requirePage(page, what.c_str());
    }
  }
}

// The pages a usage map marks, as mdb_map_find_next finds them one call at a
// time (reading a map page of kind 1 again on every call). Kind 0 is a start
// page and a bitmap; kind 1 lists map pages, each a bitmap of the pages
// (page size - 4) * 8 apart. False for a kind neither libmdb nor this knows.
bool JetTable::mappedPages(std::vector<guint32>& pages) {
  pages.clear();
  const unsigned char* map = table_->usage_map;
  const std::size_t mapSize = static_cast<std::size_t>(table_->map_sz);
  // first is the page that bit 0 of the bitmap stands for, and bits count from the lowest. With
  // first 100, a value of 0x04 in byte 1 marks page 100 + 8 + 2 = 110. The 64-bit sum lets a page
  // number too large for guint32 be dropped instead of wrapping round to a wrong page.
  const auto addBits = [&](const unsigned char* bitmap, std::size_t bits, std::uint64_t first) {
    for (std::size_t byte = 0; byte < bits / 8; ++byte) {
      if (!bitmap[byte]) continue;
      for (int bit = 0; bit < 8; ++bit) {
        const std::uint64_t page = first + byte * 8 + static_cast<std::size_t>(bit);
        if ((bitmap[byte] & (1 << bit)) && page > 0 && page <= 0xFFFFFFFFu) pages.push_back(static_cast<guint32>(page));
      }
    }
  };
  if (map[0] == 0) {
    // Too short to hold a start page: the table has no marked pages, which is a valid answer and
    // does not lead to a search of the whole file.
    if (mapSize < 5) return true;
    addBits(map + 5, (mapSize - 5) * 8, le32(map + 1));
    return true;
  }
  if (map[0] != 1) return false;
  const std::size_t pageSize = static_cast<std::size_t>(mdb_->fmt->pg_size);
  // With 4096-byte pages, one map page covers 4092 * 8 = 32736 pages, so entry 1 starts at page
  // 32736. A skipped zero entry still uses up its range, because the start is worked out from i.
  const std::size_t bitsPerMapPage = (pageSize - 4) * 8;
  std::vector<unsigned char> mapPage(pageSize);
  for (std::size_t i = 0; 1 + i * 4 + 4 <= mapSize; ++i) {
    const std::uint32_t page = le32(map + 1 + i * 4);
    if (!page) continue;
    if (!source_.readPage(page, mapPage.data()))
      throw SourceError(dataWhat_ + "のページ一覧（ページ " + std::to_string(page) + "）を読めません");
    addBits(mapPage.data() + 4, bitsPerMapPage, static_cast<std::uint64_t>(i) * bitsPerMapPage);
  }
  return true;
}

// Moves on to the next data page that belongs to this table. On true, page_ and libmdb's buffer
// both hold that page; false means that no pages are left.
bool JetTable::nextDataPage() {
  const std::string& what = dataWhat_;
  for (;;) {
    guint32 next;
    if (!bruteForcePages_) {
      if (nextMapped_ >= mapped_.size()) return false;
      next = mapped_[nextMapped_++];
    } else {
      // page_ starts at 0, so the full search begins at page 1. It is updated below for rejected
      // pages as well, which is what moves this search forward.
      next = page_ + 1;
      if (next >= source_.pageCount()) return false;
    }
    source_.requirePage(next, what.c_str());
    if (!source_.loadPage(next)) throw SourceError(what + "のページ " + std::to_string(next) + " を読めません");
    page_ = next;
    // A marked or searched page may be of another type or belong to another table; the owner
    // stored at offset 4 must be this table's definition page.
    if (mdb_->pg_buf[0] == MDB_PAGE_DATA &&
        static_cast<unsigned long>(le32(mdb_->pg_buf + 4)) == table_->entry->table_pg)
      return true;
  }
}

// Each call starts again from the first page. progressEvery must not be zero, even with an empty
// progress function, because the remainder is taken before the function is tested.
long JetTable::scan(RowSink& sink, long progressEvery, const std::function<void(long)>& progress) {
  long rows = 0;
  page_ = 0;
  // A map of a kind libmdb does not know either: look at every page.
  bruteForcePages_ = !mappedPages(mapped_);
  nextMapped_ = 0;
  while (nextDataPage()) {
    const int rowsOnPage = le16(mdb_->pg_buf + mdb_->fmt->row_count_offset);
    for (int row = 0; row < rowsOnPage; ++row) {
      int start = 0;
      size_t size = 0;
      const int found = mdb_find_row(mdb_, row, &start, &size);
      // Tested before the result of the lookup, so a deleted slot with a bad position is skipped
      // and does not end the scan with an error.
      if (start & kDeletedRow) continue;
      if (found != 0)
        throw SourceError("テーブル「" + shape_.name + "」のページ " + std::to_string(page_) + " の行 " +
                          std::to_string(row) + " の位置が壊れています");
      if (size == 0) continue;
      const int count = mdb_crack_row(table_, start & kRowOffsetMask, size, fields_.data());
      if (count < 0)
        throw SourceError("テーブル「" + shape_.name + "」のページ " + std::to_string(page_) + " の行 " +
                          std::to_string(row) + " を読めません");
      for (unsigned column = 0; column < table_->num_cols; ++column)
        readField(static_cast<int>(column), fields_[column], sink);
      sink.endRow();
      if (++rows % progressEvery == 0 && progress) progress(rows);
    }
  }
  return rows;
}

// Adds to out without clearing it; callers that reuse a string clear it first.
void JetTable::appendText(std::string_view stored, std::string& out) const {
  if (source_.isJet3())
    appendJet3Text(stored, out);
  else
    appendJet4Text(stored, out);
}

void JetTable::readField(int column, const MdbField& field, RowSink& sink) {
  const auto& col = *static_cast<const MdbColumn*>(g_ptr_array_index(table_->columns, column));
  // A BIT keeps its value in the null mask: set is true. True is -1, as the
  // engine counts it.
  if (col.col_type == MDB_BOOL) {
    sink.integer(column, field.is_null ? 0 : -1);
    return;
  }
  if (field.is_null) {
    sink.null(column);
    return;
  }
  const int size = field.siz;
  // Start and length come from the file, so the value must lie within the page before a pointer to
  // it is formed.
  if (field.start < 0 || size < 0 || field.start + size > mdb_->fmt->pg_size)
    throw SourceError("テーブル「" + shape_.name + "」の列「" + col.name + "」の値がページからはみ出しています（ページ " +
                      std::to_string(page_) + "）");
  const unsigned char* v = mdb_->pg_buf + field.start;
  // Fixed-size types call this before decoding, so a short value raises an error instead of taking
  // in bytes of its neighbour.
  auto require = [&](int bytes) {
    if (size < bytes)
      throw SourceError("テーブル「" + shape_.name + "」の列「" + col.name + "」の値が短すぎます（ページ " +
                        std::to_string(page_) + "）");
  };
  switch (col.col_type) {
    case MDB_BYTE:
      require(1);
      sink.integer(column, v[0]);
      return;
    case MDB_INT:
      require(2);
      // The signed cast restores negative numbers: 0xFFFF becomes -1.
      sink.integer(column, static_cast<std::int16_t>(le16(v)));
      return;
    case MDB_LONGINT:
    case MDB_COMPLEX:
      require(4);
      sink.integer(column, static_cast<std::int32_t>(le32(v)));
      return;
    case MDB_MONEY:
      require(8);
      sink.real(column, currencyAsDouble(static_cast<std::int64_t>(le64(v))));
      return;
    case MDB_FLOAT: {
      require(4);
      std::uint32_t bits = le32(v);
      float f;
      // Copies the bit pattern as it stands; a numeric cast would convert the integer's value
      // instead.
      std::memcpy(&f, &bits, sizeof f);
      sink.real(column, singleAsDouble(f));
      return;
    }
    case MDB_DOUBLE: {
      require(8);
      std::uint64_t bits = le64(v);
      double d;
      std::memcpy(&d, &bits, sizeof d);
      sink.real(column, d);
      return;
    }
    case MDB_DATETIME: {
      require(8);
      std::uint64_t bits = le64(v);
      double d;
      std::memcpy(&d, &bits, sizeof d);
      // A number that jetDateText gives no text for is delivered as null, and the scan goes on.
      if (auto text = jetDateText(d))
        sink.text(column, values_[column] = std::move(*text));
      else
        sink.null(column);
      return;
    }
    case MDB_TEXT: {
      std::string& text = values_[column];
      text.clear();
      appendText({reinterpret_cast<const char*>(v), static_cast<size_t>(size)}, text);
      sink.text(column, text);
      return;
    }
    case MDB_MEMO: {
      readLongValue(v, size);
      std::string& text = values_[column];
      text.clear();
      appendText(longValue_, text);
      sink.text(column, text);
      return;
    }
    case MDB_OLE:
      readLongValue(v, size);
      // The copy gives each column its own bytes, since longValue_ is overwritten by the next memo
      // or OLE column of the same row.
      sink.bytes(column, values_[column] = longValue_);
      return;
    case MDB_REPID:
      require(16);
      sink.text(column, values_[column] = guidText(v));
      return;
    case MDB_NUMERIC: {
      require(17);
      // Takes the offset and not v, because libmdb reads the digits from its own page buffer. The
      // returned string is the caller's to free.
      char* text = mdb_numeric_to_string(mdb_, field.start, col.col_scale, col.col_prec);
      sink.real(column, text ? std::strtod(text, nullptr) : 0.0);
      g_free(text);
      return;
    }
    default:
      sink.bytes(column, values_[column].assign(reinterpret_cast<const char*>(v), static_cast<size_t>(size)));
      return;
  }
}

// Leaves the raw bytes of a memo or OLE value in longValue_, replacing the previous one; decoding
// text is left to the caller.
void JetTable::readLongValue(const unsigned char* header, int size) {
  const std::string& what = longValueWhat_;
  if (size < kLongValueHeader) throw SourceError(what + "の見出しが短すぎます");
  const std::uint32_t flags = le32(header);
  const std::size_t length = flags & kLongValueLengthMask;
  longValue_.clear();
  if (flags & kLongValueInline) {
    // A 5-byte inline value needs a field of at least 17 bytes, header included.
    if (kLongValueHeader + length > static_cast<std::size_t>(size)) throw SourceError(what + "が壊れています");
    longValue_.assign(reinterpret_cast<const char*>(header + kLongValueHeader), length);
    return;
  }
  // Stored elsewhere: one row of another page, or a chain of them where each
  // begins with the page and row of the next.
  const bool onePage = flags & kLongValueOnePage;
  // The low byte is the row and the rest the page: 0x00012A03 is row 3 of page 0x12A, or 298. Zero
  // ends a chain.
  std::uint32_t pageRow = le32(header + 4);
  unsigned long hops = 0;
  while (pageRow != 0 && longValue_.size() < length) {
    source_.requirePage(pageRow >> 8, what.c_str());
    void* buffer = nullptr;
    int offset = 0;
    size_t rowSize = 0;
    if (mdb_find_pg_row(mdb_, static_cast<int>(pageRow), &buffer, &offset, &rowSize) != 0)
      throw SourceError(what + "のページ " + std::to_string(pageRow >> 8) + " を読めません");
    const auto* p = static_cast<const unsigned char*>(buffer) + offset;
    if (onePage) {
      longValue_.append(reinterpret_cast<const char*>(p), rowSize);
      break;
    }
    if (rowSize < 4) throw SourceError(what + "の続きが壊れています");
    // The pointer to the next row comes first in each piece and must not end up in the value,
    // hence the four bytes left out below.
    pageRow = le32(p);
    longValue_.append(reinterpret_cast<const char*>(p + 4), rowSize - 4);
    // Pieces holding nothing but a pointer add no bytes, so the length test alone could not end a
    // chain that leads back to itself.
    if (++hops > source_.pageCount()) throw SourceError(what + "の続きが輪になっています");
  }
  // The rows may hold more bytes than the header declares; the declared length decides.
  if (longValue_.size() > length) longValue_.resize(length);
}

}  // namespace kv::mdbmirror
