#pragma once
// One table of a Jet source: its shape (columns with the engine's type words,
// indexes) and a scan that hands every live row to a RowSink, decoding the
// stored bytes directly (numbers and dates are never formatted as text and
// parsed back).

#include "tools/kvmdbmirror/libmdb.h"

#include <functional>
#include <string>
#include <vector>

#include "tools/kvmdbmirror/row_sink.h"
#include "tools/kvmdbmirror/table_shape.h"

namespace kv::mdbmirror {

class JetSource;

class JetTable {
 public:
  // Reads the table's definition. Throws SourceError when it cannot.
  JetTable(JetSource& source, MdbCatalogEntry* entry);
  ~JetTable();
  JetTable(const JetTable&) = delete;
  JetTable& operator=(const JetTable&) = delete;

  const TableShape& shape() const { return shape_; }

  // Reads every row that is not deleted, in page order. progress(rows) is
  // called every progressEvery rows. Returns the number of rows read.
  // Throws SourceError on a page outside the file or a row that cannot be
  // taken apart.
  long scan(RowSink& sink, long progressEvery, const std::function<void(long)>& progress);

 private:
  void readShape();
  void checkUsageMapPages() const;
  bool mappedPages(std::vector<guint32>& pages);
  bool nextDataPage();
  void readRow(int row, RowSink& sink);
  void readField(int column, const MdbField& field, RowSink& sink);
  void readLongValue(const unsigned char* header, int size);
  void appendText(std::string_view stored, std::string& out) const;

  JetSource& source_;
  MdbHandle* mdb_;
  MdbTableDef* table_ = nullptr;
  TableShape shape_;
  guint32 page_ = 0;          // current data page, 0 before the first
  bool bruteForcePages_ = false;
  std::vector<guint32> mapped_;  // the pages the usage map marks, in order
  std::size_t nextMapped_ = 0;   // the next of them to look at
  std::vector<MdbField> fields_;     // one per column, reused for every row
  std::vector<std::string> values_;  // decoded text per column, valid until the row ends
  std::string longValue_;            // memo and OLE bytes as stored
  std::string dataWhat_;             // names the table's data pages in errors
  std::string longValueWhat_;        // names its memo and OLE values in errors
};

}  // namespace kv::mdbmirror
