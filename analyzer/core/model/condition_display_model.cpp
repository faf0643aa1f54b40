/*
 * Holds a condition text and offers to load it into an analysis window or, for a favorite, to
 * delete that favorite. ShowJouken() and ShowJouken2() set the held text, name, row and buttons
 * for their case, and the click handlers work from these held values. One of the two has to run
 * before the clicks mean anything.
 */
#include "analyzer/core/model/condition_display_model.h"

#include "analyzer/core/conditions/condition_columns.h"
#include "analyzer/core/files/condition_text.h"
#include "common/db/sql_literal.h"
#include "common/log/error_logger.h"

namespace kv::analyzer {

ConditionDisplayModel::ConditionDisplayModel() {
  cond::prepareConditionGrid(vaSpread3);
}

void ConditionDisplayModel::ShowJouken(AnalysisWindowModel& owner, const std::string& text) {
  owner_ = &owner;
  text_ = text;
  // An empty name marks a history row: Command2_Click() then leaves the new window's caption
  // alone.
  favoriteName_.clear();
  organizerRow_ = 0;
  Caption = "分析結果履歴（条件表示）";
  Command1 = {true, "この条件に戻す"};
  Command2 = {true, "この条件で新たに開く"};
  cmdDel.visible = false;
  visible = true;
}

void ConditionDisplayModel::ShowJouken2(const std::string& text, const std::string& favoriteName, long organizerRow) {
  text_ = text;
  favoriteName_ = favoriteName;
  organizerRow_ = organizerRow;
  Caption = "お気に入りの整理（条件表示）";
  Command1.visible = false;
  Command2 = {true, "このお気に入りを開く"};
  cmdDel = {true, "このお気に入りを削除"};
  visible = true;
}

void ConditionDisplayModel::Command1_Click(AnalyzerState& state) {
  if (owner_) subJoukenLoad(state, *owner_, text_, JoukenLoadMode::Text);
  visible = false;
}

void ConditionDisplayModel::Command2_Click(AnalyzerState& state,
                                           const std::function<AnalysisWindowModel&()>& loadNewDoc) {
  // The new window must exist before the text can be read into it; the favorite name is applied
  // last, so it replaces whatever caption the window has by then.
  AnalysisWindowModel& window = loadNewDoc();
  subJoukenLoad(state, window, text_, JoukenLoadMode::Text);
  if (!favoriteName_.empty()) window.Caption = favoriteName_;
  visible = false;
}

bool ConditionDisplayModel::cmdDel_Click(AnalyzerState& state, Ui& ui,
                                         const std::function<void(long organizerRow)>& refreshOrganizer) {
  const std::string question = "お気に入り［" + favoriteName_ + "]を削除してもいいですか？";
  // Any answer but Yes leaves the favorite and this window as they are.
  if (ui.msgBox({question, MsgButtons::YesNo, MsgIcon::Question, {}, false}) != MsgAnswer::Yes) return false;
  try {
    // Thrown inside the try so that a closed store ends like a failed delete: logged, false
    // returned and the window still showing.
    if (!state.dbMain) throw KvError(err::kInvalidCall, "ストアが開かれていません");
    // The name is data: quoted so that an apostrophe in it cannot end the literal.
    state.dbMain->Execute("delete from お気に入り WHERE 名称=" + sqlQuoted(favoriteName_));
  } catch (const KvError& e) {
    errorLogger().error(e, "cmdDel_Click");
    return false;
  }
  // Runs after the delete, so an organizer that rereads the table no longer finds the favorite.
  // The callback may be empty, and calling an empty std::function would throw.
  if (refreshOrganizer) refreshOrganizer(organizerRow_);
  visible = false;
  return true;
}

}  // namespace kv::analyzer
