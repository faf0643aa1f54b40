#pragma once
// How the add-ins reach the suite's store: the same way the suite's own
// programs do (VELK.INI for the log, the catalog KVAnalyze.ini of the program
// folder for the store's path), and how they register themselves in
// Sアドイン管理 so the analyzer and the viewer start them.

#include <string>

#include "common/catalog/catalog.h"
#include "common/db/connection.h"

namespace kv::addins {

struct AddInStore {
  Catalog catalog;           // the whole catalog (its item lists decode codes)
  db::ConnectionPtr store;   // nullptr when it could not be opened
  std::string failure;       // why, in words for the user, when store is null
};

// Reads VELK.INI and the catalog, names the program in the log and opens the
// store. A missing store (the analyzer has never run on this folder) is a
// failure naming the file; nothing is created.
AddInStore openAddInStore();

// The program as it is started: the running executable's full path.
std::string runningProgramPath();

// Replaces the add-in's row of Sアドイン管理 with one naming the running
// program. False (logged under "subAddInTouroku") when it cannot be written.
bool registerRunningAddIn(db::Connection& store, const std::string& softId, const std::string& name);

}  // namespace kv::addins
