#include "analyzer/core/analyzer_state.h"

namespace kv::analyzer {

std::string versionText() { return KV_VERSION_TEXT; }

}  // namespace kv::analyzer
