/*
 * Takes the plain indexes off an empty table and later builds them again from their saved CREATE
 * INDEX texts. The constructor drops, restore() builds, and the destructor runs restore() for
 * whatever is left, so definitions_ is the list of indexes still owed to the table.
 */
#include "favorites/core/deferred_indexes.h"

#include "common/db/dialect.h"
#include "common/db/raw_sql.h"
#include "common/errors.h"
#include "common/log/error_logger.h"

namespace kv::favorites {

DeferredIndexes::DeferredIndexes(db::Connection& db, const std::string& table) : db_(db) {
  sqlite3* raw = db.handle();
  if (db::prepareRaw(raw, "SELECT 1 FROM main." + db::quoteIdentifier(table) + " LIMIT 1").step()) return;
  std::vector<std::pair<std::string, std::string>> indexes;
  {
    // The inner block ends this statement before the first DROP INDEX, which SQLite refuses while
    // a read is still active.
    db::Statement list = db::prepareRaw(raw,
                                        "SELECT m.name, m.sql FROM main.sqlite_master AS m "
                                        "JOIN pragma_index_list(?1, 'main') AS l ON l.name = m.name "
                                        "WHERE m.type = 'index' AND m.sql IS NOT NULL AND l.origin = 'c' "
                                        "AND l.\"unique\" = 0 ORDER BY m.rowid");
    list.bind(1, table);
    while (list.step()) indexes.emplace_back(list.columnText(0), list.columnText(1));
  }
  for (const auto& [name, definition] : indexes) {
    try {
      db::executeRaw(raw, "DROP INDEX main." + db::quoteIdentifier(name));
    } catch (const SqlError&) {
      // Busy with a statement still reading the table: keep this index and
      // the ones after it.
      break;
    }
    // Noted only after its drop succeeded, so restore() does not create an index that still
    // exists.
    definitions_.push_back(definition);
  }
}

DeferredIndexes::~DeferredIndexes() {
  try {
    restore();
  } catch (const std::exception& e) {
    errorLogger().error(errorInfoOf(e), "funFavoCreate");
  }
}

void DeferredIndexes::restore() {
  while (!definitions_.empty()) {
    // Erased only after it was built: when this throws, the failed definition and those after it
    // stay for the destructor to try.
    db::executeRaw(db_.handle(), definitions_.front());
    definitions_.erase(definitions_.begin());
  }
}

}  // namespace kv::favorites
