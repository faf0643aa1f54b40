#pragma once
// Choosing what the list tab shows: the chooser window frmIchiranSentaku as a
// model (its list, its rule for clicks and keys) and the window's handler
// that shows the chosen layout.

#include <optional>
#include <string>
#include <vector>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/model/analysis_window_model.h"
#include "common/ui/ui.h"

namespace kv::analyzer {

// A name or item as the layout table holds it, without leading and trailing blanks.
std::string trimmedLayoutText(const std::string& text);
// The layout names stored in 一覧表示設定 (trimmed; GROUP BY order). A failing
// read is logged under "TBOpr" and gives no names.
std::vector<std::string> storedLayoutNames(db::Connection& store);

class LayoutChooser {
 public:
  // The choice handed between a window and the chooser (shared by all windows).
  std::string choice;

  // List1: "配当のみ（デフォルト）" then each stored 設定名, trimmed.
  std::vector<std::string> List1;
  int ListIndex = 0;

  // On activation: refills the list from the store and selects the entry
  // equal to `choice` (the first when none is). A selection change the
  // window makes counts as no choice.
  void activate(AnalyzerState& state);
  // A click on entry `index`: the choice when it counts (the window then
  // hides), nothing when it is the echo of a key press or of the filling.
  std::optional<std::string> click(int index);
  // A key in the list: Enter (13) takes the selected entry; any other key
  // makes the click its selection change causes count as no choice.
  std::optional<std::string> keyDown(int keyCode);

 private:
  bool ignoreClick_ = false;
};

// The list-tab handler after the chooser closed: sets lblIchiran to the
// layout and shows it. The default layout shows vaSpread4 and runs nothing;
// any other builds vaSpread1 (unless it was built for this layout since the
// last analysis) with the progress window shown.
void showListLayout(AnalyzerState& state, AnalysisWindowModel& window, Ui& ui, const std::string& layoutName);

}  // namespace kv::analyzer
