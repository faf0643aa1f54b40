#include "analyzer/core/favorites/favorite_recalc.h"

#include <ctime>

#include "analyzer/core/engine/analysis.h"
#include "analyzer/core/favorites/favorite_statistics.h"
#include "analyzer/core/favorites/favorite_window.h"
#include "analyzer/core/files/condition_text.h"
#include "common/db/sql_literal.h"
#include "common/errors.h"

namespace kv::analyzer {

void RecalcDialogModel::Form_Load(db::Connection& store) {
  groups.clear();
  auto rows = store.openSnapshot("select グループ名 from お気に入り group by グループ名 order by グループ名");
  for (; !rows->eof(); rows->MoveNext()) groups.push_back(rows->text("グループ名"));
}

std::string RecalcDialogModel::whereText() const {
  switch (optSai) {
    case 0:
      return "WHERE 表示=True";
    case 2:
      return "WHERE グループ名 = " + sqlQuoted(cboGroup);
    default:
      return {};
  }
}

FavoRecalcOutcome subFavoRecalc(AnalyzerState& state, const std::string& where, Ui& ui) {
  requireDbMain(state);
  FavoRecalcOutcome outcome;
  auto rows = state.dbMain->openDynaset("select * from お気に入り " + where);
  for (; !rows->eof(); rows->MoveNext()) {
    AnalysisWindowModel window;
    prepareNewAnalysisWindow(window);
    const std::string name = rows->text("名称");
    subJoukenLoad(state, window, rows->text("条件"), JoukenLoadMode::Text, fieldTextOr(*rows, "コメント", " "),
                  rows->text("作者名"));
    window.Caption = name;
    // A set whose WHERE text cannot be built keeps its stored results.
    if (conditionSetRefused(state, window, ui, name)) {
      ++outcome.refused;
      continue;
    }
    const bool analysed = subBunseki(state, window, ui, true);
    if (ui.progressCancelled()) {
      outcome.cancelled = true;
      break;
    }
    if (!analysed) {
      ++outcome.unchanged;
      continue;
    }
    std::string text;
    subJoukenSave(state, window, text, JoukenSaveMode::Text, false, ui);
    rows->Edit();
    rows->setField("条件", text);
    writeFavoriteStatistics(*rows, window.vaSpread2);
    rows->setField("コメント", window.txtComment);
    rows->setField("登録日時", db::dateTimeText(std::time(nullptr)));
    rows->Update();
    ++outcome.recalculated;
  }
  return outcome;
}

}  // namespace kv::analyzer
