#pragma once
// The analyzer started in this process on generated race data, as the
// tests that apply the catalog or the engine to realistic data need it:
// kvracegen into a temporary folder, the demo's app folder, KV_APPDIR and
// KV_WINDIR pointing at it, a fresh error log, then start-up without windows.

#include <memory>
#include <string>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/startup/startup.h"
#include "common/log/error_logger.h"
#include "common/ui/scripted_ui.h"
#include "tests/support/app_folder.h"
#include "tests/support/temp_dir.h"

namespace kv::test {

struct StartedAnalyzer {
  TempDir dir;
  AppFolder folder{dir};
  ScopedEnv appEnv{"KV_APPDIR", folder.app};
  ScopedEnv winEnv{"KV_WINDIR", folder.windir};
  ScriptedUi ui;
  analyzer::AnalyzerState state;
  std::string failure;  // why the analyzer is not usable; "" when it is

  // racegenArgs: kvracegen's options other than --out.
  StartedAnalyzer(const std::string& racegen, const std::string& initStore, const std::string& racegenArgs) {
    if (!generateRaceData(racegen, folder.data, racegenArgs)) {
      failure = "kvracegen failed";
      return;
    }
    folder.layOut(initStore);
    errorLogger().reset();
    ui.baseSettingsAnswers = {std::string("テスト"), std::string("テスト")};
    analyzer::Startup startup(state, ui);
    const analyzer::StartupResult started = startup.Main();
    if (!started.ok) failure = "start-up failed: " + started.failure;
  }
};

}  // namespace kv::test
