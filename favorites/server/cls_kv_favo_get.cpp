#include "favorites/server/cls_kv_favo_get.h"

#include "common/catalog/trimmed_catalog.h"
#include "common/catalog/trimmed_catalog_reader.h"
#include "common/log/error_logger.h"
#include "common/settings/app_paths.h"
#include "favorites/server/server_state.h"

namespace kv::favoget {
namespace {

// Clears the busy flag however the run ends.
class BusyScope {
 public:
  BusyScope() { serverState().blnBusy = true; }
  ~BusyScope() { serverState().blnBusy = false; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;
};

}  // namespace

clsKVFavoGet::clsKVFavoGet(RunFunction run, QObject* parent) : QObject(parent), run_(std::move(run)) {
  Class_Initialize();
  connect(&window_.Timer1, &QTimer::timeout, this, &clsKVFavoGet::Timer1_Timer);
}

clsKVFavoGet::~clsKVFavoGet() {
  // An accepted KVFavoGetAfter whose timer never fired holds the busy flag
  // for this object; give it back so the process's other objects can run.
  if (afterPending_) serverState().blnBusy = false;
}

void clsKVFavoGet::Class_Initialize() {
  try {
    GetIniFile(velk_);
    readTrimmedCatalogServer(catalog_);
    errorLogger().LogAppName = executableName();
    errorLogger().notice("起動しました", "Class_Initialize");
    errorLogger().LogFormName = window_.objectName().toStdString();
  } catch (const KvError& e) {
    errorLogger().error(e, "Class_Initialize");
  } catch (const std::exception& e) {
    errorLogger().error(ErrorInfo{err::kInvalidCall, e.what()}, "Class_Initialize");
  }
}

bool clsKVFavoGet::KVFavoGet(const std::string& strRkey, bool bolT, const std::string& strSymd,
                             std::int16_t intChoku, bool /*flgShow*/) {
  emit callStarted();
  ServerState& state = serverState();
  if (state.blnBusy) return false;
  window_.Show();
  state.settings.strRkey = strRkey;
  state.settings.intChoku = intChoku != 0;
  state.settings.bolT = bolT;
  state.settings.strSymd = strSymd;
  // The window goes away and the object counts as idle however the run
  // ends, also when it throws on to the caller.
  struct EndOfRun {
    clsKVFavoGet& self;
    ~EndOfRun() {
      self.window_.Unload();
      emit self.becameIdle();
    }
  } endOfRun{*this};
  BusyScope busy;
  return runWithWindow();
}

void clsKVFavoGet::KVFavoGetAfter(const std::string& strRkey, bool /*flgShow*/) {
  emit callStarted();
  ServerState& state = serverState();
  if (state.blnBusy) return;
  window_.Show();
  state.settings.strRkey = strRkey;
  state.settings.intChoku = false;
  state.settings.bolT = true;
  // The run is taken on now, not at the timer's tick: a call arriving in
  // between must be turned away like one arriving during the run, or it
  // would overwrite these settings and the tick would start a second run
  // inside the first.
  state.blnBusy = true;
  afterPending_ = true;
  window_.Timer1.start();
}

void clsKVFavoGet::Timer1_Timer() {
  window_.Timer1.stop();
  if (!afterPending_) return;
  afterPending_ = false;
  {
    BusyScope busy;
    try {
      runWithWindow();
    } catch (const std::exception& e) {
      // Nobody waits for this run's result: the fault goes to the log.
      errorLogger().error(ErrorInfo{err::kInvalidCall, e.what()}, "Timer1_Timer");
    }
  }
  window_.Unload();
  emit becameIdle();
}

bool clsKVFavoGet::runWithWindow() {
  serverState().blnCancel = false;
  // The run works on the settings as they stand at its start.
  const favorites::ServerRunSettings settings = serverState().settings;
  return run_(catalog_, settings, window_);
}

}  // namespace kv::favoget
