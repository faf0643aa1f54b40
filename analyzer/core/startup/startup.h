#pragma once
// The analyzer's start-up: refuses a second instance, reads VELK.INI and the
// catalog, makes sure the store exists, initialises it when needed (compact,
// re-link the race tables, upgrade the schema, register the add-ins), opens
// dbMain, reads the colour settings and hands over to the main window.
//
// A procedure that must end the program throws ProgramEnd after showing its
// message (or logging its error); Main turns that into its result, so the
// caller, not this code, decides how the process ends.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/startup/single_instance.h"
#include "common/db/lock_wait.h"
#include "common/db/transaction.h"
#include "common/errors.h"
#include "common/ui/ui.h"

namespace kv::analyzer {

struct ProgramEnd {
  std::string reason;  // what was shown or logged, for headless callers
};

struct StartupResult {
  bool ok = false;             // false: the program must end
  std::string failure;         // why, when !ok
  bool initialised = false;    // subDB_Init ran
  bool storeCreated = false;   // funDBChk restored or created the store
};

class Startup {
 public:
  // How long start-up and the maintenance command wait for another program
  // that holds the store locked before they end (the user may cancel sooner).
  static constexpr std::chrono::seconds kDefaultLockWait{60};

  Startup(AnalyzerState& state, Ui& ui, std::chrono::milliseconds lockWait = kDefaultLockWait)
      : state_(state), ui_(ui), lockWait_(lockWait) {}

  // Runs start-up; showMainWindow is called where the main window opens.
  StartupResult Main(const std::function<void()>& showMainWindow = {});

  // True when the store was missing and has just been restored or created.
  // An empty store file (see empty_store.h) is moved aside first and counts
  // as missing.
  bool funDBChk();
  void subDB_Init();
  void subDB_Link();
  void subDB_Set();

  // The main window's "最適化を行う": closes dbMain, initialises, reopens it.
  // False when the initialisation failed and the program must end.
  bool mnuDB_Init();

  // The base-settings dialog "基本設定": on OK stores the entered author name
  // (an empty entry becomes one blank) in strUser and the property User.
  void frmBaseSet();

 private:
  [[noreturn]] void endProgram(const std::string& reason);
  [[noreturn]] void fail(const std::exception& e, const char* procedure);
  // The end of a step that could not take the store from another program:
  // says why (the lock, or the user's cancel) and that `kept` stays as it was.
  [[noreturn]] void endLocked(const KvError& e, const char* procedure, const std::string& step,
                              const std::string& kept);
  void label(const std::string& text);
  // Begins the write transaction of a step, waiting for another program's
  // lock as the lock-wait scope says; the step's label comes back after.
  db::Transaction beginWrite(db::Connection& db);
  void moveEmptyStoreAside(const std::string& store);
  void askForAuthorName();
  void readColorSettings();
  void upgradeSchema();
  void registerAddIns();
  // The store opened for a step of start-up; KvError with the lock's own
  // number when another program holds it, so the step names it.
  db::ConnectionPtr openStore();
  bool probe(const std::string& sql);

  AnalyzerState& state_;
  Ui& ui_;
  std::chrono::milliseconds lockWait_;
  std::optional<db::LockWaitScope> lockWaitScope_;  // while Main or mnuDB_Init runs
  std::string currentLabel_;
  SingleInstanceLock instanceLock_;
};

}  // namespace kv::analyzer
