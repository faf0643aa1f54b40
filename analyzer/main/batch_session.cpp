/*
 * Runs start-up for the batch commands on the caller's state and reduces its result to a bool,
 * with the reason on standard error. The author answers are stored first because Main may ask for
 * them.
 */
#include "analyzer/main/batch_session.h"

#include <iostream>

#include "analyzer/core/startup/startup.h"
#include "common/log/error_logger.h"

namespace kv::analyzer {

bool startHeadless(AnalyzerState& state, ConsoleUi& ui, const std::optional<std::string>& user) {
  if (user) ui.baseSettingsAnswers = {user, user};
  Startup startup(state, ui);
  const StartupResult started = startup.Main();
  if (started.ok) return true;
  std::cerr << kBatchProgram << ": 起動できませんでした: " << started.failure << '\n';
  // Adds the logged error only when the failure text lacks it.
  if (auto& last = errorLogger().lastError(); last && started.failure.find(last->description) == std::string::npos)
    std::cerr << kBatchProgram << ": " << last->description << " (" << errorLogger().logPath() << ")\n";
  return false;
}

}  // namespace kv::analyzer
