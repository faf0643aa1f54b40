/*
 * Offers the default layout and the stored ones, then displays the one picked. LayoutChooser turns
 * clicks and keys into a choice, with ignoreClick_ separating real picks from selection changes.
 * showListLayout takes the chosen name, builds the query, fills vaSpread1 if needed and swaps the
 * two grids.
 */
#include "analyzer/core/list/layout_chooser.h"

#include "analyzer/core/list/layout_list.h"
#include "analyzer/core/list/layout_query.h"
#include "common/db/access_layer.h"

namespace kv::analyzer {
namespace {

constexpr int kEnterKey = 13;
constexpr const char* kShowing = "表示中です";

// Tells the user once about the layout items the catalog does not know.
void reportUnknownItems(AnalyzerState& state, Ui& ui, const std::string& layoutName,
                        const std::vector<std::string>& items) {
  std::string names;
  for (const std::string& item : items) {
    // The set in state outlives the call, so an item already reported for this layout is skipped;
    // the tab keeps layout name and item apart in the key.
    if (!state.reportedLayoutItems.insert(layoutName + "\t" + item).second) continue;
    names += (names.empty() ? "" : "、") + item;
  }
  if (names.empty()) return;
  ui.message("一覧表示設定「" + layoutName + "」の次の項目は項目ファイルにないため、表示しません。\n" + names,
             MsgIcon::Exclamation);
}


}  // namespace

// Strips plain spaces only; tabs and full-width blanks stay. Text made up of spaces gives an empty
// string.
std::string trimmedLayoutText(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> storedLayoutNames(db::Connection& store) {
  std::vector<std::string> names;
  if (auto rows = db::TBOpr(store, "SELECT 設定名 FROM 一覧表示設定 GROUP BY 設定名")) {
    for (; !rows->eof(); rows->MoveNext()) names.push_back(trimmedLayoutText(db::toText(rows->field(0))));
    rows->Close();
  }
  return names;
}

void LayoutChooser::activate(AnalyzerState& state) {
  ignoreClick_ = true;
  List1.clear();
  List1.emplace_back(kDefaultLayout);
  if (state.dbMain) {
    const auto names = storedLayoutNames(*state.dbMain);
    List1.insert(List1.end(), names.begin(), names.end());
  }
  ListIndex = 0;
  for (std::size_t i = 0; i < List1.size(); ++i)
    if (List1[i] == choice) {
      ListIndex = static_cast<int>(i);
      break;
    }
  // Cleared once filling is done, so the first click afterwards counts.
  ignoreClick_ = false;
}

std::optional<std::string> LayoutChooser::click(int index) {
  if (index >= 0 && index < static_cast<int>(List1.size())) ListIndex = index;
  // The flag swallows one click, but ListIndex has already moved. After an arrow key, click(1)
  // returns nothing yet selects entry 1, which Enter then takes.
  if (ignoreClick_) {
    ignoreClick_ = false;
    return std::nullopt;
  }
  if (ListIndex < 0 || ListIndex >= static_cast<int>(List1.size())) return std::nullopt;
  choice = List1[static_cast<std::size_t>(ListIndex)];
  return choice;
}

std::optional<std::string> LayoutChooser::keyDown(int keyCode) {
  if (keyCode != kEnterKey) {
    ignoreClick_ = true;
    return std::nullopt;
  }
  ignoreClick_ = false;
  return click(ListIndex);
}

void showListLayout(AnalyzerState& state, AnalysisWindowModel& window, Ui& ui, const std::string& layoutName) {
  window.lblIchiran = layoutName;
  if (layoutName == kDefaultLayout) {
    window.vaSpread1.setVisible(false);
    window.vaSpread4.setVisible(true);
    return;
  }
  ui.progressLabel(kShowing);
  ui.progressShow();
  ui.doEvents();
  const LayoutQuery query = funIchiranSql(state, window, layoutName);
  if (layoutName != window.layoutBuiltFor) {
    // subSpreadHyouji returns at once when the grid has rows, so emptying it here is what forces a
    // rebuild for another layout. Returning from the default layout to the same one keeps the
    // rows.
    window.vaSpread1.setRowCount(0);
    window.layoutBuiltFor = layoutName;
  }
  subSpreadHyouji(state, window.vaSpread1, query, window, ui);
  window.vaSpread1.setVisible(true);
  window.vaSpread4.setVisible(false);
  ui.progressHide();
  reportUnknownItems(state, ui, layoutName, query.unknownItems);
}

}  // namespace kv::analyzer
