#pragma once
// A store file that cannot be a store: empty (0 bytes: a copy that failed, a
// full disk) or a database holding none of the tables the shipped store
// starts with (a file some program created empty in the store's place).
// Start-up moves such a file aside, never deleting it, and then restores the
// store as when it is missing.

#include <ctime>
#include <string>

namespace kv::analyzer {

// True when the file at path is such a file. A file that cannot be read
// right now (another program holds it locked) is not: it is left alone.
bool isEmptyStore(const std::string& path);

// The name an empty store is kept under: path + ".empty-yyyymmddhhnnss"
// ("/app/KVAnalyze.mdb.empty-20250101093000"), with "-2", "-3" … added when
// that name is taken.
std::string emptyStoreAsidePath(const std::string& path, std::time_t now);

// Renames the file to `aside`, with SQLite's files beside it (-wal, -shm,
// -journal) renamed the same way. Throws FileError naming the file.
void moveStoreAside(const std::string& path, const std::string& aside);

}  // namespace kv::analyzer
