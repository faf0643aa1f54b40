#pragma once
// The analyzer's start-up: refuses a second instance, reads VELK.INI and the
// catalog, makes sure the store exists, initialises it when needed (compact,
// re-link the race tables, upgrade the schema, register the add-ins), opens
// dbMain, reads the colour settings and hands over to the main window.
//
// A procedure that must end the program throws ProgramEnd after showing its
// message (or logging its error); Main turns that into its result, so the
// caller, not this code, decides how the process ends.

#include <functional>
#include <string>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/startup/single_instance.h"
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
  Startup(AnalyzerState& state, Ui& ui) : state_(state), ui_(ui) {}

  // Runs start-up; showMainWindow is called where the main window opens.
  StartupResult Main(const std::function<void()>& showMainWindow = {});

  // True when the store was missing and has just been restored or created.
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
  void label(const std::string& text);
  void askForAuthorName();
  void readColorSettings();
  void upgradeSchema();
  void registerAddIns();
  bool probe(const std::string& sql);

  AnalyzerState& state_;
  Ui& ui_;
  SingleInstanceLock instanceLock_;
};

}  // namespace kv::analyzer
