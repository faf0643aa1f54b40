#pragma once
// The mirror being written: an SQLite file that receives the source's tables
// one after another. Written without a journal (the caller writes into a
// temporary file and renames it only when the program succeeded), in one
// transaction, and synced to disk when finished.

#include <sqlite3.h>

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "tools/kvmdbmirror/row_batch.h"
#include "tools/kvmdbmirror/table_shape.h"

namespace kv::mdbmirror {

class SqliteMirror {
 public:
  // Creates the file afresh (an old file of that name is replaced). Throws
  // MirrorWriteError.
  explicit SqliteMirror(const std::string& path);
  ~SqliteMirror();
  SqliteMirror(const SqliteMirror&) = delete;
  SqliteMirror& operator=(const SqliteMirror&) = delete;

  // Creates the table with its columns and primary key; returns the rows a
  // batch given to writeRows should hold (the last one may hold fewer).
  std::size_t beginTable(const TableShape& shape);
  // Writes rows to the table begun last. Throws MirrorWriteError.
  void writeRows(const RowBatch& rows);
  // Creates the table's other indexes; calls onIndex with each index name
  // before it is built.
  void finishTable(const TableShape& shape, const std::function<void(const std::string&)>& onIndex);

  // Records what the mirror was made from (the freshness record).
  void writeInfo(const std::map<std::string, std::string>& info);

  // Commits, runs ANALYZE, closes and syncs the file.
  void finish();

 private:
  class Inserter;
  void exec(const std::string& sql);
  void createIndex(const TableShape& shape, const IndexShape& index);

  std::string path_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<Inserter> inserter_;
};

// Quotes an SQL name: "name" with inner quotes doubled.
std::string quoteName(const std::string& name);

}  // namespace kv::mdbmirror
