/*
 * Runs a command and turns its exception into a log entry and a critical message, so the caller
 * carries on normally.
 */
#include "analyzer/gui/guarded_command.h"

#include "common/errors.h"
#include "common/log/error_logger.h"

namespace kv::analyzer::gui {

void runGuarded(Ui& ui, const char* procedure, const std::function<void()>& run) {
  try {
    run();
  } catch (const KvError& e) {
    // Logged as it is; other exceptions are wrapped with number 5.
    errorLogger().error(e, procedure);
    ui.message(e.what(), MsgIcon::Critical);
  } catch (const std::exception& e) {
    errorLogger().error(ErrorInfo{5, e.what()}, procedure);
    ui.message(e.what(), MsgIcon::Critical);
  }
}

}  // namespace kv::analyzer::gui
