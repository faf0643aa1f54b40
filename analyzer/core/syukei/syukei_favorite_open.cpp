/*
 * Rebuilds analysis windows from a stored aggregated favorite. The chosen name selects rows of the
 * favorites table; each row opens a window, fills its key slots and then loads the statistics
 * table into its grid. A KvError ends the loop and is logged, but windows opened before it stay
 * and are counted.
 */
#include "analyzer/core/syukei/syukei_favorite_open.h"

#include "analyzer/core/list/layout_list.h"
#include "analyzer/core/syukei/syukei_name.h"
#include "analyzer/core/syukei/syukei_tables.h"
#include "common/db/access_layer.h"
#include "common/db/sql_literal.h"
#include "common/errors.h"
#include "common/log/error_logger.h"

namespace kv::analyzer::syukei {
namespace {

constexpr const char* kProcedure = "subSyukeiFavoLoad";

void loadStatistics(AnalyzerState& state, const std::string& name, Grid& result) {
  // The name goes unquoted into the SELECT, so its form is checked again here; a bad one is thrown
  // and ends the caller's loop.
  if (auto problem = syukeiNameFormProblem(name)) throw KvError(err::kInvalidCall, *problem);
  db::RecordsetPtr rows = db::TBOpr(*state.dbMain, "SELECT * FROM " + name);
  if (!rows) return;  // reported by TBOpr
  result.setRowCount(0);
  // The current row follows the rows as they are read (the last one read stays current).
  result.setCurrentRow(0);
  subSpreadHeadSet(*rows, result, false, {});
  // The grid grows by one before each row is written, so row n exists when subSpreadRowSet fills
  // it.
  for (long n = 1; !rows->eof(); ++n, rows->MoveNext()) {
    result.setRowCount(n);
    result.setCurrentRow(n);
    subSpreadRowSet(state, *rows, result, n);
  }
  rows->Close();
}

}  // namespace

int subSyukeiFavoOpen(AnalyzerState& state, const ShowSyukeiOpen& showModal, const NewAnalysisWindow& loadNewDoc) {
  SyukeiOpenModel dialog;
  showModal(dialog);
  // An empty name means nothing was chosen, so no window is opened.
  if (dialog.strFavoName.empty()) return 0;
  return subSyukeiFavoLoad(state, dialog.strFavoName, loadNewDoc);
}

int subSyukeiFavoLoad(AnalyzerState& state, const std::string& strFavoName, const NewAnalysisWindow& loadNewDoc) {
  int opened = 0;
  // Declared outside the try so that the last window still gets its tab when loading its
  // statistics failed.
  AnalysisWindowModel* last = nullptr;
  try {
    requireDbMain(state);
    db::RecordsetPtr favorites = db::TBOpr(
        *state.dbMain, std::string("select * from ") + kSyukeiTable + " where 名称 = " + sqlQuoted(strFavoName));
    if (!favorites) return 0;
    for (; !favorites->eof(); favorites->MoveNext()) {
      AnalysisWindowModel& window = loadNewDoc();
      last = &window;
      ++opened;
      window.Caption = strFavoName;
      for (int i = 1; i <= kKeySlots; ++i) {
        window.txtKomoku[static_cast<std::size_t>(i - 1)] = trimBlanks(favorites->text(keyColumn(i)));
        window.txtRange[static_cast<std::size_t>(i - 1)] = trimBlanks(favorites->text(rangeColumn(i)));
      }
      loadStatistics(state, trimBlanks(favorites->text("名称")), window.vaSpread2);
    }
  } catch (const KvError& e) {
    errorLogger().error(e, kProcedure);
  }
  if (last) last->SSTab1 = 1;
  return opened;
}

}  // namespace kv::analyzer::syukei
