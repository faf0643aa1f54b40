#pragma once
// A read-only record set over one prepared statement that is run again and
// again with new parameter values: the statement is prepared once, each
// rebind() resets it, binds the values and moves to its first row.

#include <memory>
#include <string>
#include <vector>

#include "common/db/connection.h"
#include "common/db/record_columns.h"
#include "common/db/recordset.h"
#include "common/db/statement.h"

namespace kv::analyzer {

class BoundRecordset : public db::Recordset {
 public:
  BoundRecordset(db::ConnectionPtr connection, db::Statement statement);

  int parameterCount() const;
  // Binds texts to parameters 1 … values.size() and moves to the first row.
  void rebind(const std::vector<std::string>& values);

  bool eof() const override { return eof_; }
  void MoveNext() override;
  long RecordCount() const override { return rowsRead_; }
  int fieldCount() const override { return columns_.count(); }
  const std::string& fieldName(int index) const override { return columns_.name(index); }
  db::FieldType fieldType(int index) const override;
  int fieldIndex(const std::string& name) const override { return columns_.find(name); }
  const db::Value& field(int index) const override;
  using Recordset::field;
  void Close() override;

 private:
  void readRow();

  db::ConnectionPtr connection_;
  db::Statement statement_;
  mutable db::RecordColumns columns_;
  std::vector<db::Value> row_;
  bool eof_ = true;
  long rowsRead_ = 0;
};

}  // namespace kv::analyzer
