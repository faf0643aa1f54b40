/*
 * Steps through the result of a reusable SQLite statement, keeping a copy of the current row.
 * rebind() must run before fields can be read, since a new object starts at the end of its data.
 * MoveNext() then advances until eof_ is set, which also blocks field access.
 */
#include "analyzer/core/list/bound_recordset.h"

#include "common/db/db_errors.h"

namespace kv::analyzer {

// columns_ reads the handle of statement_, so statement_ must stay declared before it.
BoundRecordset::BoundRecordset(db::ConnectionPtr connection, db::Statement statement)
    : connection_(std::move(connection)), statement_(std::move(statement)), columns_(statement_.handle(), 0) {}

int BoundRecordset::parameterCount() const { return sqlite3_bind_parameter_count(statement_.handle()); }

void BoundRecordset::rebind(const std::vector<std::string>& values) {
  statement_.reset();
  rowsRead_ = 0;
  // Set before binding, so a throw from bind or step leaves no stale row readable.
  eof_ = true;
  for (std::size_t i = 0; i < values.size(); ++i) statement_.bind(static_cast<int>(i) + 1, db::Value(values[i]));
  eof_ = !statement_.step();
  if (!eof_) readRow();
}

void BoundRecordset::MoveNext() {
  if (eof_) throw SqlError(err::kNoCurrentRecord, "カレント レコードがありません。", statement_.sql(), SQLITE_ERROR);
  eof_ = !statement_.step();
  if (!eof_) readRow();
}

// Overwrites row_, so a reference obtained from field() holds the old value only until the next
// move or rebind.
void BoundRecordset::readRow() {
  row_.resize(static_cast<std::size_t>(columns_.count()));
  for (int i = 0; i < columns_.count(); ++i) row_[static_cast<std::size_t>(i)] = columns_.read(statement_.handle(), i);
  ++rowsRead_;
}

db::FieldType BoundRecordset::fieldType(int index) const {
  // An undeclared type is learned from the current value; at the end there is none, and field()
  // would throw.
  if (columns_.type(index) == db::FieldType::Unknown && !eof_) columns_.learnType(index, field(index));
  return columns_.type(index);
}

const db::Value& BoundRecordset::field(int index) const {
  if (index < 0 || index >= columns_.count())
    throw SqlError(err::kFieldNotFound, "フィールド番号 " + std::to_string(index) + " がありません。", statement_.sql(),
                   SQLITE_RANGE);
  if (eof_) throw SqlError(err::kNoCurrentRecord, "カレント レコードがありません。", statement_.sql(), SQLITE_ERROR);
  return row_[static_cast<std::size_t>(index)];
}

void BoundRecordset::Close() {
  statement_ = db::Statement();
  eof_ = true;
}

}  // namespace kv::analyzer
