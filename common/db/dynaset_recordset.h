#pragma once
// The updatable record set. It reads all rows of a table, or of a SELECT over
// one table, together with their row ids, so that the current row can be
// edited, a row added or deleted and written back by row id. A SELECT over
// several tables, a grouped one or a linked (read-only) table still opens,
// but refuses to update (3027).
//
// Editing follows the engine: AddNew or Edit, setField …, Update. After an
// AddNew the new row is appended and the current row stays where it was.
// Flag (BIT) fields store any true value as -1.

#include <sqlite3.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/db/record_columns.h"
#include "common/db/recordset.h"

namespace kv::db {

class Connection;

class DynasetRecordset : public Recordset {
 public:
  DynasetRecordset(std::shared_ptr<Connection> connection, const std::string& sqlOrTable);

  bool eof() const override { return current_ >= rows_.size(); }
  void MoveNext() override;
  void MoveFirst() override;
  long RecordCount() const override;

  int fieldCount() const override { return columns_ ? columns_->count() : 0; }
  const std::string& fieldName(int index) const override { return columns_->name(index); }
  FieldType fieldType(int index) const override { return columns_->type(index); }
  int fieldIndex(const std::string& name) const override { return columns_ ? columns_->find(name) : -1; }
  const Value& field(int index) const override;
  using Recordset::field;

  void AddNew() override;
  void Edit() override;
  void setField(int index, const Value& value) override;
  using Recordset::setField;
  void Update() override;
  void Delete() override;
  void Close() override;

  // The table rows are written back to; empty when the record set is read-only.
  const std::string& updatableTable() const { return table_; }

 private:
  struct Row {
    std::int64_t rowid = 0;
    std::vector<Value> values;
    bool deleted = false;
  };
  enum class EditMode { None, Edit, AddNew };

  void load(const std::string& sql, int firstField);
  void checkIndex(int index) const;
  void requireUpdatable() const;
  sqlite3* db() const;
  // Reads the row back after a write, so values read as the table stores them.
  void reload(Row& row);
  void skipDeleted();

  std::shared_ptr<Connection> connection_;
  std::string sql_;
  std::string table_;
  std::optional<RecordColumns> columns_;
  std::vector<std::string> targetColumns_;  // column of table_ per field, "" for expressions
  std::vector<Row> rows_;
  size_t current_ = 0;
  EditMode mode_ = EditMode::None;
  std::vector<Value> buffer_;
  std::vector<bool> changed_;
};

}  // namespace kv::db
