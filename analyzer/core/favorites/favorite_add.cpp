#include "analyzer/core/favorites/favorite_add.h"

#include <ctime>

#include "analyzer/core/conditions/condition_columns.h"
#include "analyzer/core/favorites/favorite_statistics.h"
#include "analyzer/core/favorites/favorite_text_rules.h"
#include "analyzer/core/favorites/favorite_window.h"
#include "analyzer/core/files/condition_text.h"
#include "common/db/sql_literal.h"
#include "common/errors.h"
#include "common/log/error_logger.h"
#include "common/text/tokens.h"

namespace kv::analyzer {
namespace {

constexpr const char* kAddProcedure = "mnuFavoAdd";
constexpr const char* kThisRun = "今走";
constexpr const char* kOpenEndYear = "9999";

MsgAnswer ask(Ui& ui, const std::string& text, bool systemModal) {
  return ui.msgBox({text, MsgButtons::YesNo, MsgIcon::Question, {}, systemModal});
}

bool isMasked(const Grid& conditions, long row) { return conditions.text(cond::kColMask, row) == cond::kMasked; }

// A 今走 date range that ends before year 9999 keeps the favorite off every
// later card; offer to open its upper end. A value without an upper end is
// already open at the top and is left alone.
void offerOpenDateRange(Grid& conditions, long row, Ui& ui) {
  const std::string value = conditions.text(cond::kColValue, row);
  int position = 1;
  const std::string lower = GetToken(value, position);
  std::string upper = GetToken(value, position);
  if (upper.empty() || upper.rfind(kOpenEndYear, 0) == 0) return;
  if (ask(ui, kDateRangeQuestion, false) != MsgAnswer::Yes) return;
  upper = kOpenEndYear + (upper.size() > 4 ? upper.substr(4) : std::string());
  conditions.setText(cond::kColDisplay, row, lower + "～" + upper);
  conditions.setText(cond::kColValue, row, lower + "," + upper);
}

// The condition rows up to the first masked one: the warning for that row
// and, when asked for, the date question for each 今走 年月/開催日 row before it.
void scanConditionRows(AnalysisWindowModel& window, bool checkDates, Ui& ui) {
  Grid& conditions = window.vaSpread3;
  for (long row = 1; row < conditions.rowCount(); ++row) {
    if (isMasked(conditions, row)) {
      ui.message(kMaskedRowWarning, MsgIcon::None, {}, true);
      return;
    }
    const std::string name = conditions.text(cond::kColName, row);
    if (checkDates && (name == "年月" || name == "開催日") && conditions.text(cond::kColTarget, row) == kThisRun)
      offerOpenDateRange(conditions, row, ui);
  }
}

// False when the window's analysis cannot or should not become a favorite.
bool analysisAccepted(const AnalysisWindowModel& window, Ui& ui) {
  const Grid& result = window.vaSpread2;
  if (result.columnCount() < 2) return ask(ui, kNoAnalysisQuestion, true) == MsgAnswer::Yes;
  if (result.title(1) != "総件数") {
    ui.message(kKeysRefused, MsgIcon::None, {}, true);
    return false;
  }
  return true;
}

FavoAddOutcome dialogThenAdd(AnalyzerState& state, AnalysisWindowModel& window, FavoriteDialogValues& values,
                             const FavoriteDialog& dialog, Ui& ui) {
  values.strFavoName = window.Caption;
  values.intFavoMode = FavoMode::Add;
  dialog(values);
  if (values.strFavoName.empty()) return FavoAddOutcome::Cancelled;
  return subFavoAdd(state, window, values, ui) ? FavoAddOutcome::Stored : FavoAddOutcome::Declined;
}

FavoAddOutcome runAdd(AnalyzerState& state, AnalysisWindowModel& window, FavoriteDialogValues& values,
                      const FavoriteDialog& dialog, Ui& ui, bool checkDates) {
  try {
    scanConditionRows(window, checkDates, ui);
    if (!analysisAccepted(window, ui)) return FavoAddOutcome::Refused;
    return dialogThenAdd(state, window, values, dialog, ui);
  } catch (const WhereBuildError& e) {
    // Already in the log under "funWhere"; the user learns which row failed.
    ui.message(e.what(), MsgIcon::None, {}, true);
    return FavoAddOutcome::Failed;
  } catch (const FavoriteTextError& e) {
    ui.message(e.what(), MsgIcon::Exclamation, {}, true);
    return FavoAddOutcome::Failed;
  } catch (const KvError& e) {
    errorLogger().error(e, kAddProcedure);
    return FavoAddOutcome::Failed;
  }
}

}  // namespace

FavoAddOutcome mnuFavoAdd(AnalyzerState& state, AnalysisWindowModel& window, FavoriteDialogValues& values,
                          const FavoriteDialog& dialog, Ui& ui) {
  if (window.analysisKind() != AnalysisKind::SingleHorse) return FavoAddOutcome::NotApplicable;
  return runAdd(state, window, values, dialog, ui, true);
}

bool favoAddOnClose(AnalyzerState& state, AnalysisWindowModel& window, FavoriteDialogValues& values,
                    const FavoriteDialog& dialog, Ui& ui) {
  return runAdd(state, window, values, dialog, ui, false) == FavoAddOutcome::Stored;
}

bool subFavoAdd(AnalyzerState& state, AnalysisWindowModel& window, const FavoriteDialogValues& values, Ui& ui) {
  requireFavoriteText(FavoriteText::Name, values.strFavoName);
  requireFavoriteText(FavoriteText::Group, values.strFavoGroup);
  requireFavoriteText(FavoriteText::Author, window.txtUser);
  // Today's favorites run this text over the card: a set without it would
  // pick every runner, so nothing is written.
  const WhereText where = favoriteWhereText(state, window);
  if (where.failure) throw WhereBuildError(*where.failure);
  window.Caption = values.strFavoName;
  std::string text;
  subJoukenSave(state, window, text, JoukenSaveMode::Text, true, ui);

  requireDbMain(state);
  auto row = state.dbMain->openDynaset("select * from お気に入り where 名称 = " + sqlQuoted(values.strFavoName));
  if (row->eof()) {
    row->AddNew();
  } else {
    if (ask(ui, kOverwriteQuestion, true) == MsgAnswer::No) return false;
    row->Edit();
  }
  row->setField("名称", values.strFavoName);
  row->setField("グループ名", values.strFavoGroup);
  row->setField("表示", values.blnFavoHyouji ? db::kTrue : db::kFalse);
  row->setField("色", static_cast<std::int64_t>(values.lngFavoColor));
  row->setField("条件", text);
  row->setField("ＷＨＥＲＥ文", where.text);
  writeFavoriteStatistics(*row, window.vaSpread2);
  row->setField("コメント", window.txtComment);
  row->setField("登録日時", db::dateTimeText(std::time(nullptr)));
  row->setField("作者名", window.txtUser);
  row->Update();
  window.SaveFlgSet(false);
  return true;
}

}  // namespace kv::analyzer
