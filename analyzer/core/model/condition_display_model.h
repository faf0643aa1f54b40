#pragma once
// The condition-display window frmJouRireki as a model: one instance, shown
// not modal, with a condition grid (columns 6 and 7 hidden) and the buttons
// Command1, Command2, cmdDel and "閉じる". It shows the conditions of an
// analysis-history row (ShowJouken) or of a favorite from the organizer
// (ShowJouken2) and can bring them back into a window.

#include <functional>
#include <string>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/model/analysis_window_model.h"
#include "common/grid/grid.h"
#include "common/ui/ui.h"

namespace kv::analyzer {

struct ButtonState {
  bool visible = true;
  std::string caption;
};

class ConditionDisplayModel {
 public:
  ConditionDisplayModel();

  std::string Caption;
  Grid vaSpread3;                              // the conditions (7 columns, 6 and 7 hidden)
  ButtonState Command1{true, "この条件に戻す"};
  ButtonState Command2{true, "この条件で新たに開く"};
  ButtonState cmdDel{false, "このお気に入りを削除"};
  bool visible = false;

  // The conditions of a history row of owner: caption "分析結果履歴（条件表示）",
  // Command1 "この条件に戻す" shown, cmdDel hidden; no favorite name is held.
  // The caller has read text into vaSpread3 (conditions only) before.
  // owner must outlive the display or be replaced by the next ShowJouken.
  void ShowJouken(AnalysisWindowModel& owner, const std::string& text);
  // The conditions of a favorite from the organizer: caption
  // "お気に入りの整理（条件表示）", Command1 hidden, Command2
  // "このお気に入りを開く", cmdDel "このお気に入りを削除" shown.
  void ShowJouken2(const std::string& text, const std::string& favoriteName, long organizerRow);

  // "この条件に戻す": reads the held text into the owner window (no
  // overrides) and hides. Nothing when there is no owner.
  void Command1_Click(AnalyzerState& state);
  // Command2: a new analysis window from loadNewDoc gets the held text; its
  // caption becomes the held favorite name when there is one. Hides.
  void Command2_Click(AnalyzerState& state, const std::function<AnalysisWindowModel&()>& loadNewDoc);
  // "このお気に入りを削除": asks "お気に入り［" + name + "]を削除してもいいですか？"
  // (Yes/No); on Yes deletes the favorite from お気に入り, lets the organizer
  // refresh itself and move to the remembered row, and hides. True when the
  // favorite was deleted. Store errors are logged under "cmdDel_Click".
  bool cmdDel_Click(AnalyzerState& state, Ui& ui, const std::function<void(long organizerRow)>& refreshOrganizer);
  // "閉じる".
  void cmdClose_Click() { visible = false; }

  const std::string& heldText() const { return text_; }
  const std::string& heldFavoriteName() const { return favoriteName_; }
  long organizerRow() const { return organizerRow_; }
  AnalysisWindowModel* owner() const { return owner_; }

 private:
  AnalysisWindowModel* owner_ = nullptr;  // not owned
  std::string text_;
  std::string favoriteName_;
  long organizerRow_ = 0;
};

}  // namespace kv::analyzer
