#pragma once
// The routines every program opens databases and record sets with. Each one
// catches its own errors, reports them to the error logger under its own name
// and hands the caller nothing / false instead of an exception.

#include <string>

#include "common/db/connection.h"
#include "common/errors.h"
#include "common/db/recordset.h"

namespace kv {
class Ui;
}

namespace kv::db {

// Opens a database shared and writable. A missing file is created through
// DBOpc unless noCreate is set; a locked file is tried ten times in all.
// Errors are written under "DBOpn"; nullptr on failure. The connect string
// is accepted for its callers and not used.
ConnectionPtr DBOpn(const std::string& path, bool noCreate = false, const std::string& connect = {});

// Opening attempts DBOpn makes on a locked file before it gives up.
inline constexpr int kDBOpnAttempts = 10;
// Attempts the latest DBOpn call made (1 unless the file was locked).
int lastDBOpnAttempts();
// The error the latest DBOpn call failed with (number 0 when it opened the
// file): a caller that has to say why it cannot go on tells a locked store
// from a missing one.
const ErrorInfo& lastDBOpnError();

// Creates a new empty database and returns it open; errors under "DBOpc".
ConnectionPtr DBOpc(const std::string& path);

// Read-only streaming record set; errors under "TBOpr".
RecordsetPtr TBOpr(Connection& db, const std::string& sql);

// Updatable record set on a table name or an SQL text; errors under "TBOpn",
// followed by an entry holding the SQL text.
RecordsetPtr TBOpn(Connection& db, const std::string& sqlOrTable);

// Makes the store's table `table` a link to the same-named table of the
// source database. Every failure is ignored (the link is then absent).
void TBLink(const std::string& storePath, const std::string& sourcePath, const std::string& table);
// The same on a connection to the store that the caller holds open, for
// example inside a transaction that makes a whole set of links or none.
void TBLink(Connection& store, const std::string& sourcePath, const std::string& table);

// Appends a column of one of the engine's Japanese type names
// ("ﾃｷｽﾄ型", "数値型 (長整数)", … "日付型") to a table; sizeText is "-" for none.
// A failure is shown in a message box, not logged.
void TBAddFld(Connection& db, const std::string& table, const std::string& field, const std::string& typeName,
              const std::string& sizeText, Ui& ui);

// The store's summary properties (User, Version, DBDir …). GetRegdata gives
// "" on any failure; SetRegdata creates a missing property ("なし" first).
std::string GetRegdata(const std::string& storePath, const std::string& name);
bool SetRegdata(const std::string& storePath, const std::string& name, const std::string& value);

// Compacts the database file in place through its work file (…WK.MDB).
// True when the program may go on with the file.
bool DBComp(const std::string& path, Ui& ui, const std::string& appTitle);

}  // namespace kv::db
