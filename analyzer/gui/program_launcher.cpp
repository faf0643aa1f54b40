#include "analyzer/gui/program_launcher.h"

#include <QProcess>
#include <QStringList>
#include <optional>

#include "analyzer/gui/running_programs.h"
#include "common/errors.h"
#include "common/log/error_logger.h"
#include "common/db/sql_literal.h"

namespace kv::analyzer::gui {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// パス of the add-in's row; nothing when there is no row.
std::optional<std::string> addInPath(AnalyzerState& state, const std::string& softId) {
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
  if (path && !path->empty()) return *path;
  return state.catalog.strAppPath + "/" + defaultName;
}

bool startProgram(const AnalyzerState& state, const std::string& program, const std::vector<std::string>& arguments,
                  const char* procedure) {
  QStringList args;
  for (const auto& a : arguments) args << q(a);
  if (QProcess::startDetached(q(program), args, q(state.catalog.strAppPath))) return true;
  errorLogger().error(ErrorInfo{53, "プログラムを起動できませんでした: " + program}, procedure);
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
  if (isProgramRunning({"KVVIEW", "KVView"})) return true;
  return startProgram(state, registeredProgram(state, "KVView", "KVView"), {}, "subViewStart");
}

}  // namespace kv::analyzer::gui
