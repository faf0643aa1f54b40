#pragma once
// An open Jet database file (Jet3, Jet4 or ACE) read through libmdb, with the
// checks libmdb leaves out: a page it would read past the end of a truncated
// file is reported instead of silently ending a table early.

#include "tools/kvmdbmirror/libmdb.h"

#include <string>
#include <vector>

namespace kv::mdbmirror {

class JetSource {
 public:
  // Opens the file read-only. Throws SourceError when it is missing, not a
  // Jet database, or visibly cut short.
  explicit JetSource(const std::string& path);
  ~JetSource();
  JetSource(const JetSource&) = delete;
  JetSource& operator=(const JetSource&) = delete;

  const std::string& path() const { return path_; }
  MdbHandle* handle() const { return mdb_; }
  bool isJet3() const;
  int jetVersion() const;  // 0 Jet3, 1 Jet4, 2 and more ACE
  unsigned long pageCount() const { return pageCount_; }

  // The user tables (no system or linked tables), in catalog order.
  std::vector<MdbCatalogEntry*> userTables();

  // Throws SourceError unless page lies inside the file.
  void requirePage(unsigned long page, const char* what) const;

  // Reads a page into into (pg_size bytes): one pread, where libmdb's
  // mdb_read_pg spends a stat, two seeks and a read on every page. Pages of
  // an encrypted file go through libmdb, which decrypts them. False when the
  // page cannot be read whole.
  bool readPage(unsigned long page, unsigned char* into);
  // Reads a page into libmdb's current page buffer, as mdb_read_pg does
  // (its row functions work on that buffer).
  bool loadPage(unsigned long page);

 private:
  void useOwnTextDecoding();
  void release();  // closes the file and the libmdb handle
  void checkCatalogPages();

  std::string path_;
  MdbHandle* mdb_ = nullptr;
  int fd_ = -1;  // the file again, for readPage
  unsigned long pageCount_ = 0;
};

}  // namespace kv::mdbmirror
