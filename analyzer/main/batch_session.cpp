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
  if (auto& last = errorLogger().lastError(); last && started.failure.find(last->description) == std::string::npos)
    std::cerr << kBatchProgram << ": " << last->description << " (" << errorLogger().logPath() << ")\n";
  return false;
}

std::string captionFromPath(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  return name.size() > 4 ? name.substr(0, name.size() - 4) : name;
}

}  // namespace kv::analyzer
