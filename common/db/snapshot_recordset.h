#pragma once
// The read-only record set. It reads up to kReadAhead rows at once: a result
// of that size is complete right away, so its query holds no read lock on the
// database while the caller walks it (another program, or another connection
// of this one, may write meanwhile). A longer result then streams: one
// prepared statement stepped forward, only the current row kept and each of
// its fields converted the first time it is asked for, so a scan of a million
// rows holds one row in memory (and its read lock until it ends).

#include <deque>
#include <memory>
#include <vector>

#include "common/db/record_columns.h"
#include "common/db/recordset.h"
#include "common/db/statement.h"

namespace kv::db {

class Connection;

class SnapshotRecordset : public Recordset {
 public:
  static constexpr size_t kReadAhead = 1000;

  // Takes a prepared statement and moves to its first row. The connection is
  // kept open while the record set lives.
  SnapshotRecordset(std::shared_ptr<Connection> connection, Statement statement);

  bool eof() const override { return eof_; }
  void MoveNext() override;
  long RecordCount() const override { return rowsRead_; }

  int fieldCount() const override { return columns_.count(); }
  const std::string& fieldName(int index) const override { return columns_.name(index); }
  FieldType fieldType(int index) const override;
  int fieldIndex(const std::string& name) const override { return columns_.find(name); }
  const Value& field(int index) const override;
  using Recordset::field;

  // Runs the statement again from its first row.
  void MoveFirst() override;
  void Close() override;

 private:
  void readAhead();
  void advance();
  bool stepStatement();

  std::shared_ptr<Connection> connection_;
  Statement statement_;
  bool statementDone_ = false;
  mutable RecordColumns columns_;
  std::deque<std::vector<Value>> ahead_;  // rows read ahead, not yet current
  bool streaming_ = false;                // the current row is the statement's row
  mutable std::vector<Value> row_;
  mutable std::vector<bool> loaded_;      // fields of a streamed row converted so far
  bool eof_ = true;
  long rowsRead_ = 0;
};

}  // namespace kv::db
