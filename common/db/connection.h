#pragma once
// One open database file. Statements are written in the original engine's
// dialect (Japanese names, True/False, DELETE * FROM, mid(), …); the
// connection translates each text once before preparing it.
//
// Opening a store also makes its linked tables usable under their plain names
// (each source file is attached once, read-only, with a TEMP VIEW per table).

#include <sqlite3.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/db/lock_wait.h"
#include "common/db/recordset.h"
#include "common/db/statement.h"

namespace kv::db {

// Connections are always held by shared_ptr (open/create hand them out so);
// record sets keep their connection alive while they live.
class Connection : public std::enable_shared_from_this<Connection> {
 public:
  // Opens an existing database file shared and writable. Throws SqlError:
  // 3024 when the file does not exist, 3343 when it is not a database,
  // 3045 when another connection holds it locked (after a short wait).
  // Statements then wait for another program's lock as LockWait says.
  // A file without write permission opens read-only: reading works, every
  // write fails with 3027 naming the file. The file is never changed by
  // opening it.
  static std::shared_ptr<Connection> open(const std::string& path);
  // The same store opened read-only for one thread: the connection takes
  // no lock of its own around each call, so a scan reading beside another
  // connection pays nothing for threads it does not share.
  static std::shared_ptr<Connection> openReader(const std::string& path);
  // Creates a new empty database (3204 when the file exists, 3044 when its
  // folder cannot hold it).
  static std::shared_ptr<Connection> create(const std::string& path);

  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const std::string& path() const { return path_; }
  sqlite3* handle() const { return db_; }

  // Runs one statement; returns the number of rows it affected.
  long Execute(const std::string& sql);
  long RecordsAffected() const { return recordsAffected_; }

  // A read-only, forward-only record set that streams the rows (a scan of a
  // million rows is never held in memory; MoveFirst runs the query again).
  // Also takes a bare table name. While it is open the database is read
  // locked, so close it before another program needs to write.
  std::unique_ptr<Recordset> openSnapshot(const std::string& sql);
  // An updatable record set on a table name or a SELECT over one table;
  // other queries open read-only (see DynasetRecordset).
  std::unique_ptr<Recordset> openDynaset(const std::string& sqlOrTable);

  // A statement translated and prepared once, for loops that re-bind it.
  // Parameters are "?" (1-based). Only one statement per text.
  Statement prepare(const std::string& sql);

  // The outermost BeginTrans takes the write lock at once (another program
  // then waits for the commit); nested calls are savepoints.
  void BeginTrans();
  void CommitTrans();
  void Rollback();
  bool inTransaction() const;

  // Local tables, linked tables and views by name (ASCII case ignored, as
  // SQLite matches names).
  bool tableExists(const std::string& name);
  std::vector<std::string> columnNames(const std::string& table);

  void Close();
  bool isOpen() const { return db_ != nullptr; }
  bool isReadOnly() const;

 private:
  Connection(sqlite3* db, std::string path);
  static std::shared_ptr<Connection> open(const std::string& path, bool reader);
  void attachLinkedTables();
  // The statement in SQLite's dialect; each text is translated once.
  const std::string& translate(const std::string& sql);
  sqlite3* requireOpen() const;

  sqlite3* db_ = nullptr;
  std::string path_;
  LockWait lockWait_;  // the busy handler's state; SQLite holds its address
  long recordsAffected_ = 0;
  int transactionDepth_ = 0;  // BeginTrans calls not yet committed or rolled back
  std::unordered_map<std::string, std::string> translations_;
};

using ConnectionPtr = std::shared_ptr<Connection>;

}  // namespace kv::db
