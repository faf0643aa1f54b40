// A favorites export file (.kva) through the import (subFavoImport) into a
// scratch store in memory, emptied before each run. The overwrite question
// is answered Yes and No in turn, so both paths are taken.

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/favorites/favorite_dialog_values.h"
#include "analyzer/core/favorites/favorite_import.h"
#include "common/db/connection.h"
#include "common/ui/scripted_ui.h"
#include "fuzz/fuzz_catalog.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/favorite_tables.h"

namespace {

using namespace kv::analyzer;

AnalyzerState& scratchState() {
  static AnalyzerState state = [] {
    AnalyzerState s;
    s.catalog = kv::fuzz::fuzzCatalog();
    s.strUser = "利用者";
    s.dbMain = kv::db::Connection::create(kv::fuzz::scratchFolder() + "/KVAnalyze.mdb");
    kv::test::createFavoriteTables(*s.dbMain);
    return s;
  }();
  return state;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kv::fuzz::prepareProcess();
  AnalyzerState& state = scratchState();
  static const kv::fuzz::ScratchFile file("favorites.kva");
  static bool overwrite = false;
  file.write(kv::fuzz::bytesOf(data, size));
  state.dbMain->Execute("DELETE FROM お気に入り");
  state.dbMain->Execute("DELETE FROM お気に入り直前なし");

  kv::ScriptedUi ui;
  ui.fileAnswers = {file.path()};
  overwrite = !overwrite;
  for (int i = 0; i < 64; ++i) ui.msgAnswers.push_back(overwrite ? kv::MsgAnswer::Yes : kv::MsgAnswer::No);
  FavoriteDialogValues values;
  const FavoImportOutcome outcome = subFavoImport(state, "", "", values, ui);
  kv::fuzz::require(outcome.fileChosen, "the file offered is imported");
  kv::fuzz::require(outcome.completed || !outcome.error.empty(), "an import that stops says why");
  return 0;
}
