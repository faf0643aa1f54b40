#pragma once
// The viewer's window frmKVFavorites as a model: its date box, course and
// race options, group, name and author boxes, the list grid vaSpread1 and
// the calendar, held as plain values named after the controls, with the
// window's routines (subOptSet, the name-box filler, the display query,
// subHyouji) and what each event and command does. The Qt window only shows
// this model and hands it the user's clicks.
//
// Everything that needs a person (messages, the save dialog, the progress
// window, the clipboard) goes through the Ui. UI thread only.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/grid/grid.h"
#include "common/store/color_settings.h"
#include "common/ui/ui.h"
#include "favorites/core/display_grid.h"
#include "favorites/core/display_query.h"
#include "favorites/core/viewer_filters.h"
#include "favorites/core/viewer_session.h"
#include "favorites/core/viewer_text_outputs.h"

namespace kv::favorites {

inline constexpr const char* kAll = "全て";

struct ComboBox {
  std::vector<std::string> items;
  std::string text;  // may name a value no longer among the items
  // The filter the box stands for: "" for "全て" (or an empty box).
  std::string filter() const { return text == kAll ? std::string() : text; }
};

struct OptionButton {
  std::string caption;
  std::string tag;
  bool visible = true;
};

class ViewerWindowModel {
 public:
  static constexpr int kCourseOptions = 4;  // optBa(0) 全て, (1)-(3) the first three courses
  static constexpr int kRaceOptions = 13;   // optRace(0) 全て, (n) "nR" with tag "0n"

  // The session and the Ui must outlive the model.
  ViewerWindowModel(ViewerSession& session, Ui& ui);

  // ---- Controls -------------------------------------------------------------
  ComboBox cboYmd;    // dates of T本日のお気に入り, "yyyy/mm/dd", newest first
  ComboBox cboGroup;  // "全て" and the groups
  ComboBox cboName;   // "全て" and the names of the chosen group
  ComboBox cboUser;   // "全て" and the authors
  std::array<OptionButton, kCourseOptions> optBa;
  int optBaIndex = 0;  // the selected course option (0 全て)
  bool fraBaEnabled = true;
  std::array<OptionButton, kRaceOptions> optRace;
  int optRaceIndex = 0;  // the selected race option (0 全て)
  bool fraRaceEnabled = true;
  Grid vaSpread1;
  bool MonthView1Visible = false;
  std::string MonthView1;  // the calendar's date, "yyyy/mm/dd" (today when loaded)

  // ---- Window state ---------------------------------------------------------
  store::ColorSettings colors;  // loaded at start-up
  long sortColumn = 0;          // the header clicked last
  int sortOrder = 0;            // 1 ascending, 2 descending
  std::vector<ColumnColor> columnColors;  // by grid column (index 0 unused)
  long nameColumn = 0;                    // the grid column of the favorite's name
  bool noShownItems() const { return shownItemCount_ == 0; }

  ViewerSession& session() { return session_; }
  bool isBusy() const { return session_.settings.busy; }
  void setBusy(bool busy) { session_.settings.busy = busy; }

  // ---- Routines -------------------------------------------------------------
  // Fills the date box (newest date chosen), the course options (the race
  // key's course chosen and locked), the race option of the race key, and
  // the group, name and author boxes. Errors are logged as "subOptSet".
  void subOptSet();
  // Fills cboName with "全て" and, for a chosen group, that group's names.
  void fillNameBox();
  DisplayFilters displayFilters() const;
  // Reads the shown items; throws SqlError when the settings cannot be read.
  DisplayQuery displayQuery();
  // Refills and colours the grid from the display query. Errors are logged
  // as "subHyouji"; the grid stays as far as it was filled.
  void subHyouji();

  // ---- Events ---------------------------------------------------------------
  // Clicks on the boxes and options, the regeneration commands and the text
  // outputs do nothing while a run is under way.
  void cboYmd_Click(const std::string& chosen);
  void cboGroup_Click(const std::string& chosen);
  void cboName_Click(const std::string& chosen);
  void cboUser_Click(const std::string& chosen);
  void optBa_Click(int index);
  void optRace_Click(int index);
  void Command2_Click() { MonthView1Visible = !MonthView1Visible; }
  // A calendar date ("yyyy/mm/dd"): the generator for that past day.
  void MonthView1_DateClick(const std::string& date);
  void mnuUpdateAll_Click();   // "全て更新"
  void mnuUpdatePart_Click();  // "表示中のデータのみ更新"
  void mnuRaceCopy_Click() { copyOutput(ViewerOutput::RaceCopy); }
  void mnuFavoCopy_Click() { copyOutput(ViewerOutput::FavoriteCopy); }
  void mnucopy_Click();        // the grid's selection to the clipboard
  // Label1 click, Label2/3/4 double clicks: a text file through the save dialog.
  void saveTextFile(ViewerOutput output);
  void vaSpread1_HeaderClick(long col);
  // The user changed a column's width (the grid holds it already).
  void vaSpread1_ColWidthChange(long col);
  // Hands the row's race to KVView.
  void vaSpread1_DblClick(long row);

 private:
  // A choice in a box (the group box refills the name box first).
  void boxClick(ComboBox& box, const std::string& chosen);
  // Runs the generator with the progress window shown and the busy flag set.
  bool generate(const std::string& status, const ViewerFilters& filters);
  void copyOutput(ViewerOutput output);
  std::optional<OutputText> outputOrMessage(ViewerOutput output);
  void showMessage(const std::string& text, MsgIcon icon = MsgIcon::None);
  void selectCourseOptions(db::Connection& store);

  ViewerSession& session_;
  Ui& ui_;
  std::optional<DisplayColumns> columns_;  // read once: the tables do not change
  std::size_t shownItemCount_ = 1;
};

}  // namespace kv::favorites
