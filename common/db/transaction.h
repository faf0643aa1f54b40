#pragma once
// Transaction: one BeginTrans on a connection that ends in CommitTrans or in
// Rollback, whichever way the code that opened it is left. Every writer opens
// its transactions through it, so an exception of any kind (not only a
// KvError) or an early return never leaves one open.

#include <utility>

#include "common/db/connection.h"

namespace kv::db {

class Transaction {
 public:
  // BeginTrans on db (nested: a savepoint); throws as BeginTrans does, and
  // then there is nothing to undo.
  explicit Transaction(Connection& db);
  // Rolls back unless committed or rolled back already. Never throws: a
  // rollback that fails is left to SQLite, which undoes the transaction when
  // the connection closes.
  ~Transaction();

  // Moves hand the open transaction on (a helper that begins one returns it).
  Transaction(Transaction&& other) noexcept : db_(other.db_), open_(std::exchange(other.open_, false)) {}
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  Transaction& operator=(Transaction&&) = delete;

  // CommitTrans. When it throws, the transaction is still open and the
  // destructor rolls it back.
  void commit();
  // Rollback now (a cancelled run); throws as Rollback does.
  void rollback();
  // Begun and neither committed nor rolled back.
  bool isOpen() const { return open_; }

 private:
  Connection& db_;
  bool open_ = false;
};

}  // namespace kv::db
