#include "common/db/linked_tables.h"

#include <map>
#include <memory>

#include "common/db/database_file.h"
#include "common/db/db_errors.h"
#include "common/db/dialect.h"
#include "common/db/jet_file.h"
#include "common/db/jet_mirror.h"
#include "common/db/raw_sql.h"
#include "common/log/error_logger.h"
#include "common/settings/app_paths.h"

namespace kv::db {
namespace {

bool hasObject(sqlite3* db, const std::string& schema, const std::string& types, const std::string& name) {
  Statement st = prepareRaw(db, "SELECT 1 FROM " + quoteIdentifier(schema) + ".sqlite_master WHERE type IN (" + types +
                                    ") AND name = ?1 COLLATE NOCASE");
  st.bind(1, name);
  return st.step();
}

void ensureLinkTable(sqlite3* db) {
  executeRaw(db, std::string("CREATE TABLE IF NOT EXISTS ") + kLinkTable +
                     " (Name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, SourcePath TEXT NOT NULL,"
                     " SourceTable TEXT NOT NULL)");
}

// Whether the source database holds the table, asked through a connection of
// its own that can neither write nor create the file.
void checkSource(const std::string& sourcePath, const std::string& sourceTable) {
  const std::string file = resolveLinkSource(sourcePath);
  if (!fileExists(file))
    throw SqlError(err::kDbFileNotFound, "ファイル '" + file + "' が見つかりません。", "", SQLITE_CANTOPEN);
  sqlite3* raw = nullptr;
  const std::string uri = sqliteUri(file, "mode=ro");
  const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> source(raw, sqlite3_close_v2);
  if (rc != SQLITE_OK) throwSqlError(raw, rc, "");
  sqlite3_busy_timeout(raw, 2000);
  bool found = false;
  try {
    found = hasObject(raw, "main", "'table','view'", sourceTable);
  } catch (const SqlError& e) {
    if ((e.sqliteCode() & 0xff) == SQLITE_NOTADB)
      throw SqlError(err::kNotADatabase, "データベース形式 '" + file + "' を認識できません。", "", SQLITE_NOTADB);
    throw;
  }
  if (!found)
    throw SqlError(err::kObjectNotFound, "テーブル '" + sourceTable + "' が '" + file + "' に見つかりません。", "",
                   SQLITE_ERROR);
}

}  // namespace

std::string resolveLinkSource(const std::string& sourcePath) {
  // The data service's own Access files are read through an SQLite mirror,
  // rebuilt here when the source has changed since it was made.
  if (!isJetFile(sourcePath)) return sourcePath;
  return ensureMirror(sourcePath).value_or(sourcePath);
}

void removeTableDefinition(sqlite3* db, const std::string& name) {
  if (hasObject(db, "main", "'table'", kLinkTable))
    executeRaw(db, std::string("DELETE FROM ") + kLinkTable + " WHERE Name = ?1", {name});
  if (hasObject(db, "temp", "'view'", name)) executeRaw(db, "DROP VIEW temp." + quoteIdentifier(name));
  if (hasObject(db, "main", "'view'", name)) executeRaw(db, "DROP VIEW main." + quoteIdentifier(name));
  if (hasObject(db, "main", "'table'", name)) executeRaw(db, "DROP TABLE main." + quoteIdentifier(name));
}

void createLink(sqlite3* db, const std::string& name, const std::string& sourcePath, const std::string& sourceTable) {
  checkSource(sourcePath, sourceTable);
  ensureLinkTable(db);
  executeRaw(db, std::string("INSERT OR REPLACE INTO ") + kLinkTable + " (Name, SourcePath, SourceTable) VALUES (?1, ?2, ?3)",
             {name, sourcePath, sourceTable});
}

std::vector<std::string> attachLinks(sqlite3* db) {
  std::vector<std::string> made;
  if (!hasObject(db, "main", "'table'", kLinkTable)) return made;

  struct Link {
    std::string name, source, table;
  };
  std::vector<Link> links;
  {
    Statement st = prepareRaw(db, std::string("SELECT Name, SourcePath, SourceTable FROM ") + kLinkTable + " ORDER BY rowid");
    while (st.step()) links.push_back({st.columnText(0), st.columnText(1), st.columnText(2)});
  }

  // One schema per distinct source file; "" marks a source that cannot be used.
  std::map<std::string, std::string> schemas;
  const int limit = sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, -1);
  int attached = 0;
  std::vector<std::string> leftOut;
  for (const Link& link : links) {
    const std::string file = resolveLinkSource(link.source);
    auto [it, isNew] = schemas.try_emplace(file);
    if (isNew) {
      if (!fileExists(file)) continue;
      if (attached >= limit) {
        leftOut.push_back(file);
        continue;
      }
      const std::string schema = "kvlink" + std::to_string(attached + 1);
      try {
        executeRaw(db, "ATTACH DATABASE ?1 AS " + schema, {sqliteUri(file, "mode=ro")});
        // Race files are scanned whole by analyses: a larger page cache per
        // file (filled only as pages are read) cut the scan of 20 years by a
        // quarter, while a memory map would count the whole file as memory.
        executeRaw(db, "PRAGMA " + schema + ".cache_size = -65536");
        ++attached;
        it->second = schema;
      } catch (const SqlError&) {
        continue;
      }
    }
    if (it->second.empty()) continue;
    try {
      if (!hasObject(db, it->second, "'table','view'", link.table)) continue;
      executeRaw(db, "CREATE TEMP VIEW " + quoteIdentifier(link.name) + " AS SELECT * FROM " + it->second + "." +
                         quoteIdentifier(link.table));
      made.push_back(link.name);
    } catch (const SqlError&) {
      // A source that is not a database, or a name used twice: the link stays absent.
    }
  }
  for (const std::string& file : leftOut)
    errorLogger().error(ErrorInfo{err::kSqlError, "リンク元のデータベースが多すぎるため、'" + file +
                                                      "' のテーブルはリンクされません。"},
                        "DBOpn");
  return made;
}

}  // namespace kv::db
