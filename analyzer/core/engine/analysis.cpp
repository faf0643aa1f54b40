/*
 * Runs one analysis command from the first checks to the selected result tab. subBunseki turns
 * away an empty window, then a condition set that cannot be built, and then shows the progress
 * window and lets runScan choose the scan by the window's kind. The refusal check comes first
 * because funWhere returns "" after a failure, which reads like having no condition.
 */
#include "analyzer/core/engine/analysis.h"

#include "analyzer/core/conditions/where_builder.h"
#include "analyzer/core/pairbet/pair_bet_analysis.h"
#include "analyzer/core/query/query_builder.h"
#include "common/errors.h"
#include "common/log/error_logger.h"

namespace kv::analyzer {
namespace {

constexpr const char* kProcedure = "subBunseki";
constexpr const char* kNothingToAnalyse = "条件を指定してから分析実行を行って下さい";
constexpr const char* kAnalysing = "分析中です";
constexpr int kResultTab = 1;

// A rowCount below 2 means no condition row, since the WHERE builder leaves out the last row. Of
// the key slots, the first alone is looked at.
bool nothingToAnalyse(const AnalysisWindowModel& window) {
  return window.vaSpread3.rowCount() < 2 && window.txtFavorite.empty() && window.txtKomoku[0].empty();
}

// The window's own kind decides: another window's never does.
bool runScan(AnalyzerState& state, AnalysisWindowModel& window, Ui& ui, bool silent) {
  const AnalysisKind kind = window.analysisKind();
  if (kind == AnalysisKind::SingleHorse)
    return subKekkaHyouji(state, window, ui, funSqlCreate2(state, window), silent);
  return subKekkaHyoujiUma2(state, window, ui, funSqlCreateUma(state, window, window.optSyurui()), kind, silent);
}

}  // namespace

bool subBunseki(AnalyzerState& state, AnalysisWindowModel& window, Ui& ui, bool silent) {
  try {
    if (nothingToAnalyse(window)) {
      ui.message(kNothingToAnalyse);
      return false;
    }
    // Neither this refusal nor the message above depends on silent, which is passed on to the
    // scan.
    if (conditionSetRefused(state, window, ui)) return false;
    ui.progressLabel(kAnalysing);
    ui.progressShow();
    ui.doEvents();
    ui.doEvents();
    if (!runScan(state, window, ui, silent)) {
      ui.progressHide();
      return false;
    }
    // Reached after a successful scan, so a refused or failed run leaves the layout list and the
    // selected tab unchanged.
    window.vaSpread1.setRowCount(0);
    window.lblIchiran = kDefaultLayout;
    window.SSTab1 = kResultTab;
    ui.progressHide();
    return true;
  } catch (const KvError& e) {
    errorLogger().error(e, kProcedure);
    ui.progressHide();
    return false;
  }
}

bool conditionSetRefused(const AnalyzerState& state, const AnalysisWindowModel& window, Ui& ui,
                         const std::string& favoriteName) {
  std::optional<WhereFailure> failure = buildWhereText(state, window, true).failure;
  // Looked up when the condition set itself is usable, so the user gets one message even if both
  // are at fault.
  if (!failure) failure = pairBetFavoriteFailure(state, window);
  if (!failure) return false;
  ui.message((favoriteName.empty() ? std::string() : "名称＝［" + favoriteName + "］：") +
             whereFailureMessage(*failure));
  return true;
}

}  // namespace kv::analyzer
