#pragma once
// Compaction of a database file through its work file.

#include <sqlite3.h>

#include <ctime>
#include <string>

namespace kv::db {

// The work file of a compaction: the part of path before its first ".MDB"
// (in any case) followed by "WK.MDB" ("/app/KVAnalyze.mdb" gives
// "/app/KVAnalyzeWK.MDB"). KvError when path holds no ".MDB".
std::string compactionWorkPath(const std::string& path);

// The name a work file left over by an interrupted compaction is kept under:
// the same base followed by the date and time of now as yyyymmddhhnnss and
// ".MDB" ("/app/KVAnalyze20240101093000.MDB").
std::string keptWorkFilePath(const std::string& path, std::time_t now);

// Compacts the database at path: compact() writes a compacted copy into the
// work file (which must not exist), copyBack() writes that copy over the
// database as one transaction on it, so programs that hold the database open
// see the old file or the new one, never a mixture.
class StoreCompaction {
 public:
  StoreCompaction(std::string path, std::string workPath);
  ~StoreCompaction();
  StoreCompaction(const StoreCompaction&) = delete;
  StoreCompaction& operator=(const StoreCompaction&) = delete;

  // SqlError 3356 when another program holds the database so that it
  // cannot be read; no work file is left behind then.
  void compact();
  // SqlError 3356 when another program holds the database, or wrote to it
  // after compact(): its changes would be lost, so the database is left as
  // it is.
  void copyBack();

 private:
  unsigned dataVersion() const;

  std::string path_;
  std::string workPath_;
  sqlite3* store_ = nullptr;
  unsigned compactedVersion_ = 0;
};

}  // namespace kv::db
