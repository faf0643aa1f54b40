#pragma once
// Facts about database files on disk, asked without changing them.

#include <string>

namespace kv::db {

// True when path is an existing file that SQLite reads as a database: an
// empty file counts (it is an empty database), and so does a database that
// another connection holds locked right now. The file is opened read-only
// and never written.
bool isDatabaseFile(const std::string& path);

// True when this program may write the file. A file whose owner write
// permission is cleared counts as read-only even for a user who could write
// it anyway (the read-only attribute of the suite's files).
bool isWritableFile(const std::string& path);

// path as an SQLite "file:" URI, with the query parameters (for example
// "mode=ro") when given. Characters with a meaning in URIs are escaped.
std::string sqliteUri(const std::string& path, const std::string& query = {});

}  // namespace kv::db
