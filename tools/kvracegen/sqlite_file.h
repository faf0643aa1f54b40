#pragma once
// A database file written from scratch in one transaction, with the settings
// that make a bulk load fast (no journal, no sync, a large cache); secondary
// indexes are created after the rows are in, then ANALYZE gives the planner
// its statistics. The same calls in the same order give the same bytes.

#include <sqlite3.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tools/kvracegen/table_schemas.h"

namespace kv::racegen {

// Binds one row's values in column order, then inserts it. Texts are bound
// without a copy: they must stay valid until insert() (a temporary string
// would not, so binding one does not compile; copyText() copies).
class TableInserter {
 public:
  TableInserter(sqlite3* db, const TableDef& table);
  ~TableInserter();
  TableInserter(const TableInserter&) = delete;
  TableInserter& operator=(const TableInserter&) = delete;

  TableInserter& text(std::string_view value);
  TableInserter& text(const std::string& value) { return text(std::string_view(value)); }
  TableInserter& text(std::string&& value) = delete;
  TableInserter& text(const char* value) { return text(std::string_view(value)); }
  TableInserter& text(const std::optional<std::string>& value);
  TableInserter& text(std::optional<std::string>&& value) = delete;
  TableInserter& text(const std::optional<std::string_view>& value) { return value ? text(*value) : null(); }
  TableInserter& copyText(std::string_view value);
  TableInserter& integer(long long value);
  TableInserter& integer(const std::optional<int>& value);
  TableInserter& real(double value);
  TableInserter& real(const std::optional<double>& value);
  TableInserter& null();
  // Inserts the bound row; every column must have been bound.
  void insert();

  const std::string& tableName() const { return name_; }
  long long rows() const { return rows_; }

 private:
  void check(int rc);
  sqlite3* db_;
  sqlite3_stmt* statement_ = nullptr;
  std::string name_;
  int columns_ = 0;
  int next_ = 1;
  long long rows_ = 0;
};

class SqliteFile {
 public:
  // Replaces any file at path.
  explicit SqliteFile(const std::string& path);
  ~SqliteFile();
  SqliteFile(const SqliteFile&) = delete;
  SqliteFile& operator=(const SqliteFile&) = delete;

  // Creates the table (with its primary key) and readies its inserter.
  TableInserter& addTable(const TableDef& table);
  TableInserter& table(const std::string& name);
  // Commits the rows, builds the secondary indexes, runs ANALYZE and closes.
  void finish();

  const std::string& path() const { return path_; }

 private:
  void execute(const std::string& sql);
  std::string path_;
  sqlite3* db_ = nullptr;
  std::map<std::string, TableDef> tables_;
  std::map<std::string, std::unique_ptr<TableInserter>> inserters_;
  std::vector<std::string> tableOrder_;
};

}  // namespace kv::racegen
