#pragma once
// The store is kept in SQLite's write-ahead-log mode: programs read it while
// another one writes, and a writer waits only for another writer. The mode is
// kept in the file, so once set every connection of every program uses it.
// A closed store is still one file: the last connection to close folds the
// log back into it and removes the log.

#include <string>

namespace kv::db {

// Switches the database file at path to write-ahead-log mode. False when it
// stays as it is: the file is read-only, or another program has it open in
// the old mode right now (the switch needs it alone for a moment).
bool useWriteAheadLog(const std::string& path);

}  // namespace kv::db
