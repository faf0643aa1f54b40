/*
 * Returns the version text, and hands out the store connection after checking that it exists and
 * is open.
 */
#include "analyzer/core/analyzer_state.h"

#include "common/errors.h"

namespace kv::analyzer {

std::string versionText() { return KV_VERSION_TEXT; }

db::Connection& requireDbMain(const AnalyzerState& state) {
  if (!state.dbMain || !state.dbMain->isOpen()) throw KvError(err::kObjectNotSet, err::kObjectNotSetText);
  return *state.dbMain;
}

}  // namespace kv::analyzer
