#include "common/db/transaction.h"

#include <exception>

namespace kv::db {

Transaction::Transaction(Connection& db) : db_(db) {
  db_.BeginTrans();
  open_ = true;
}

Transaction::~Transaction() {
  if (!open_) return;
  try {
    db_.Rollback();
  } catch (const std::exception&) {
    // The connection undoes it when it closes.
  }
}

void Transaction::commit() {
  db_.CommitTrans();
  open_ = false;
}

void Transaction::rollback() {
  db_.Rollback();
  open_ = false;
}

}  // namespace kv::db
