// The condition text reader (subJoukenLoad) in its four modes and for its
// three kinds of window. The first byte picks the mode (its value mod 4:
// file, text, text without late information, conditions only) and the
// window (its value / 4 mod 3: analysis, condition viewer, condition
// display); the rest is the text, or the file's bytes in file mode.

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/files/condition_text.h"
#include "analyzer/core/model/analysis_window_model.h"
#include "analyzer/core/model/condition_display_model.h"
#include "analyzer/core/model/condition_viewer_model.h"
#include "fuzz/fuzz_catalog.h"
#include "fuzz/fuzz_support.h"

namespace {
using namespace kv::analyzer;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  kv::fuzz::prepareProcess();
  static AnalyzerState state = [] {
    AnalyzerState s;
    s.catalog = kv::fuzz::fuzzCatalog();
    s.strUser = "利用者";
    return s;
  }();
  static const kv::fuzz::ScratchFile file("condition.kvb");

  const auto mode = static_cast<JoukenLoadMode>(data[0] % 4);
  const int window = data[0] / 4 % 3;
  std::string source(kv::fuzz::bytesOf(data + 1, size - 1));
  if (mode == JoukenLoadMode::File) {
    file.write(source);
    source = file.path();
  }
  if (window == 0) {
    AnalysisWindowModel target;
    subJoukenLoad(state, target, source, mode);
  } else if (window == 1) {
    ConditionViewerModel target;
    subJoukenLoad(state, target, source, mode);
  } else {
    ConditionDisplayModel target;
    subJoukenLoad(state, target, source, mode);
  }
  return 0;
}
