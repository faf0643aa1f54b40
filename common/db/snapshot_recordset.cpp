/*
 * Walks a query's rows forward, first from a queue filled in advance and then straight from the
 * statement. The constructor and MoveFirst both call readAhead and then advance, which makes the
 * first row current or sets eof_. streaming_ tells field whether row_ is already complete or must
 * be filled from the statement on demand.
 */
#include "common/db/snapshot_recordset.h"

#include "common/db/db_errors.h"

namespace kv::db {

// The initialisers depend on the declaration order of the members: columns_ reads statement_, and
// row_ and loaded_ are sized from columns_.
SnapshotRecordset::SnapshotRecordset(std::shared_ptr<Connection> connection, Statement statement)
    : connection_(std::move(connection)),
      statement_(std::move(statement)),
      columns_(statement_.handle(), 0),
      row_(static_cast<size_t>(columns_.count())),
      loaded_(static_cast<size_t>(columns_.count()), false) {
  readAhead();
  advance();
}

bool SnapshotRecordset::stepStatement() {
  // Stepping a finished statement again would make SQLite restart the query, so the end is
  // remembered.
  if (statementDone_ || !statement_.handle()) return false;
  if (statement_.step()) return true;
  statementDone_ = true;  // the statement has ended, and with it its read lock
  return false;
}

void SnapshotRecordset::readAhead() {
  while (ahead_.size() < kReadAhead && stepStatement()) {
    std::vector<Value> row;
    row.reserve(static_cast<size_t>(columns_.count()));
    for (int i = 0; i < columns_.count(); ++i) row.push_back(columns_.read(statement_.handle(), i));
    ahead_.push_back(std::move(row));
  }
}

void SnapshotRecordset::advance() {
  if (!ahead_.empty()) {
    // Queued rows come before any further step; they precede the statement's position.
    row_ = std::move(ahead_.front());
    ahead_.pop_front();
    streaming_ = false;
    eof_ = false;
  } else {
    streaming_ = true;
    eof_ = !stepStatement();
    // row_ still holds the previous row's values; clearing the flags is what forces field to
    // convert them anew.
    loaded_.assign(loaded_.size(), false);
  }
  if (!eof_) ++rowsRead_;
}

void SnapshotRecordset::MoveNext() {
  if (eof_) throw SqlError(err::kNoCurrentRecord, "カレント レコードがありません。", statement_.sql(), SQLITE_ERROR);
  advance();
}

void SnapshotRecordset::MoveFirst() {
  if (!statement_.handle()) return;
  // A reset keeps the bound parameters, so the same query runs again.
  sqlite3_reset(statement_.handle());
  statementDone_ = false;
  ahead_.clear();
  rowsRead_ = 0;
  readAhead();
  advance();
}

FieldType SnapshotRecordset::fieldType(int index) const {
  // Reading the field converts it if needed; with no current row the type stays Unknown.
  if (columns_.type(index) == FieldType::Unknown && !eof_) columns_.learnType(index, field(index));
  return columns_.type(index);
}

const Value& SnapshotRecordset::field(int index) const {
  if (index < 0 || index >= columns_.count())
    throw SqlError(err::kFieldNotFound, "フィールド番号 " + std::to_string(index) + " がありません。", statement_.sql(),
                   SQLITE_RANGE);
  if (eof_) throw SqlError(err::kNoCurrentRecord, "カレント レコードがありません。", statement_.sql(), SQLITE_ERROR);
  const auto i = static_cast<size_t>(index);
  if (streaming_ && !loaded_[i]) {
    row_[i] = columns_.read(statement_.handle(), index);
    loaded_[i] = true;
  }
  return row_[i];
}

void SnapshotRecordset::Close() {
  // The statement is released before the connection it was prepared on.
  statement_ = Statement();
  statementDone_ = true;
  ahead_.clear();
  eof_ = true;
  connection_.reset();
}

}  // namespace kv::db
