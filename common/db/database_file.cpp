#include "common/db/database_file.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "common/settings/app_paths.h"

namespace kv::db {

std::string sqliteUri(const std::string& path, const std::string& query) {
  std::string uri = "file:";
  if (!path.empty() && path.front() == '/') uri += "//";  // empty authority before an absolute path
  for (char ch : path) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c == 0x7F) {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", c);
      uri += escaped;
    } else {
      uri += ch;
    }
  }
  if (!query.empty()) uri += "?" + query;
  return uri;
}

bool isWritableFile(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return false;
  return (st.st_mode & S_IWUSR) != 0 && ::access(path.c_str(), W_OK) == 0;
}

bool isDatabaseFile(const std::string& path) {
  if (!fileExists(path)) return false;
  sqlite3* db = nullptr;
  const std::string uri = sqliteUri(path, "mode=ro");
  int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db);
  const int primary = rc & 0xff;
  // Busy or locked: another connection is writing it. Read-only: a hot
  // journal waits for a writer to roll it back. All three are databases.
  return rc == SQLITE_OK || primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_READONLY;
}

}  // namespace kv::db
