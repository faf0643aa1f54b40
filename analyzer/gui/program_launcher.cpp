/*
 * Finds a companion program through its row in the add-in table and starts it detached with the
 * program folder as its folder. The lookup in addInPath feeds both the registration test and the
 * path choice, and startProgram does the start and logs a failure. The graph and favorites
 * starters share one default rule, while the viewer starter first looks for a running copy and has
 * a longer chain of fallbacks.
 */
#include "analyzer/gui/program_launcher.h"

#include <optional>

#include "common/errors.h"
#include "common/log/error_logger.h"
#include "common/process/detached_start.h"
#include "common/process/race_viewer.h"
#include "common/process/running_processes.h"
#include "common/db/sql_literal.h"

namespace kv::analyzer::gui {
namespace {

// パス of the add-in's row; nothing when there is no row.
std::optional<std::string> addInPath(AnalyzerState& state, const std::string& softId) {
  // Without a main database the lookup gives the same answer as a missing row, so the callers
  // below go on to their default program.
  if (!state.dbMain) return std::nullopt;
  try {
    auto rs = state.dbMain->openSnapshot("select * from Sアドイン管理 Where ソフトID=" + sqlQuoted(softId));
    if (!rs->eof()) return rs->text("パス");
  } catch (const KvError& e) {
    errorLogger().error(e, "TBOpn");
  }
  return std::nullopt;
}

}  // namespace

bool isAddInRegistered(AnalyzerState& state, const std::string& softId) { return addInPath(state, softId).has_value(); }

std::string registeredProgram(AnalyzerState& state, const std::string& softId, const std::string& defaultName) {
  const auto path = addInPath(state, softId);
  // A row with an empty パス also leads to the default, although isAddInRegistered answers true for
  // it.
  if (path && !path->empty()) return *path;
  return state.catalog.strAppPath + "/" + defaultName;
}

bool startProgram(const AnalyzerState& state, const std::string& program, const std::vector<std::string>& arguments,
                  const char* procedure) {
  std::string error;
  if (startDetached(program, arguments, state.catalog.strAppPath, error)) return true;
  errorLogger().error(ErrorInfo{53, error}, procedure);
  return false;
}

bool subGraphStart(AnalyzerState& state, const std::string& title) {
  const std::string program = registeredProgram(state, "KVGraph", "KVGraph");
  return startProgram(state, program, {"/F", state.catalog.strAppPath + "/" + kGraphHandoffFile, "/T", title},
                      "subGraphStart");
}

bool subFavoToday(AnalyzerState& state) {
  return startProgram(state, registeredProgram(state, "KVFavorites", "KVFavorites"), {}, "subFavoToday");
}

bool subViewStart(AnalyzerState& state) {
  if (isRaceViewerRunning(runningProcessNames())) return true;
  // A missing row and an empty path both become "", so each following step runs just when the one
  // before found nothing.
  std::string program = addInPath(state, "KVView").value_or("");
  if (program.empty()) program = raceViewerProgram(state.catalog.strAppPath);
  if (program.empty()) program = state.catalog.strAppPath + "/KVView";
  return startProgram(state, program, {}, "subViewStart");
}

}  // namespace kv::analyzer::gui
