#pragma once
// The condition editor frmJouken as a model: which group, item and run
// (対象) are chosen, what the input panel of the item's Type holds, and what
// OK writes in each mode — condition rows of an analysis window (mode 0), an
// aggregation key slot (mode 1) or the items of a named list layout (mode 9,
// see list_layout_editor.h). The window draws this model; the value and
// display texts come from the condition builders, so a row written here reads
// back exactly as a row from a condition file.
//
// UI thread only. The catalog and the target window are not owned and must
// outlive the model's use of them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "analyzer/core/model/analysis_window_model.h"
#include "common/catalog/catalog.h"

namespace kv::analyzer {

enum class JoukenMode { Conditions = 0, KeyItem = 1, ListLayout = 9 };

// The input panels (frames frmJouken 0 … 7); None: every frame hidden.
enum class JoukenPanel { None = -1, Choice = 0, Range = 1, ListRange = 2, Direct = 3, Dates = 4, Comparison = 5,
                         Layout = 6, KeyUnit = 7 };

// Colours of the editor (0x00BBGGRR): the selected group or item row, and the
// text of a group, item or 対象 that already has a condition row.
inline constexpr std::int32_t kJoukenSelectedColor = 0x80FF80;  // red 128, green 255, blue 128
inline constexpr std::int32_t kJoukenConditionColor = 0x0000FF;  // red 255

// What the input panels hold.
struct JoukenPanelValues {
  std::vector<bool> chkSen;                // Type 0: one box per Data entry
  std::array<std::string, 2> txtHani;      // Types 1, 2, 8: from, to
  bool chkHatu = false;                    // Type 8: first start only
  std::vector<std::string> cboHaniItems;   // Types 3, 4, 7: the values both lists offer
  std::array<int, 2> cboHani{0, 0};        // their list positions
  std::string txtData, txtData2;           // Types 5, 9: names (and, Type 9, codes) joined by "+"
  bool chkNot = false;                     // "以外"
  bool chkAnd = false;                     // Type 9: "AND条件"
  std::array<std::string, 2> dtpDate;      // Type 6: "yyyy/MM/dd" (the window starts them at today)
  int cboSiki = 0;                         // comparison: ＝ ≠ ＞ ＜ ≧ ≦
  int cboFugou = 0;                        // comparison sign: blank, "+", "-"
  std::string txtValue;                    // comparison amount
};

// Frame 7, the aggregation unit of a key (mode 1).
struct KeyUnit {
  bool shown = false;                      // frame 7 visible
  int optRangeType = 0;                    // 0 as is, 1 interval, 2 ranges, 3 record count
  std::array<std::string, 2> txtRangeValue{"5", "1,2,3,5,7,10,20"};
  // The range text OK writes into txtRange ("" when the frame is hidden).
  std::string rangeText() const;
  // lblRangeMsg for the chosen option.
  std::string message() const;
};

class ConditionEditorModel {
 public:
  // listedGroups: the groups sprSyurui offers (see listedGroups below).
  ConditionEditorModel(const Catalog& catalog, JoukenMode mode, std::vector<std::string> listedGroups);

  // sprSyurui's groups for a catalog: colGroup in order without "血統" when
  // the pedigree database is missing and without "印別成績" when intDebug is 0.
  static std::vector<std::string> listedGroups(const Catalog& catalog, bool pedigreeDatabaseExists);

  JoukenMode mode() const { return mode_; }
  const Catalog& catalog() const { return catalog_; }
  // The window caption of the mode.
  std::string caption() const;

  // ---- Mode 0: the analysis window written ----------------------------------
  // Activation: the window and the row to edit (1 for the conditions button,
  // or the clicked row). Reads that row's group, item and 対象 (an extended
  // row enters extended mode with its text) and selects them; lngJoukenRow
  // then is the row of the selected item and 対象 (or the empty last row).
  void openConditions(AnalysisWindowModel& target, long row);
  AnalysisWindowModel* targetWindow() const { return target_; }
  long lngJoukenRow() const { return joukenRow_; }
  long lngKakuRow() const { return kakuRow_; }

  // ---- Mode 1: the key slot asked for ----------------------------------------
  void openKeyItem(AnalysisWindowModel& target, int keySlot);
  KeyUnit& keyUnit() { return keyUnit_; }
  const KeyUnit& keyUnit() const { return keyUnit_; }

  // ---- Groups, items, 対象 ---------------------------------------------------
  const std::vector<std::string>& groups() const { return groups_; }
  int groupRow() const { return groupRow_; }           // 0-based; -1 none
  const std::vector<std::string>& items() const { return items_; }
  int itemRow() const { return itemRow_; }             // 0-based; -1 none
  int itemIndex() const { return itemIndex_; }         // catalog index; -1 none
  int itemType() const;                                // -1 without an item
  int target() const { return target_index_; }

  // Group click: lists its items (catalog order) and selects item 0.
  void selectGroup(int row);
  // Item click: its index and Type; in mode 0 chooses the first 対象 that
  // has a row (else 0) and sets up the panel; mode 1 prepares frame 7.
  void selectItem(int row);
  // 対象 click. Mode 0: the row of this item and 対象 (or the empty last row)
  // becomes lngJoukenRow and the panel is set up from it.
  void selectTarget(int target);

  // Colours of the lists: a group, an item, or a 対象 of the selected item
  // that already has a condition row (mode 0).
  bool groupHasCondition(const std::string& group) const;
  bool itemHasCondition(const std::string& item) const;
  bool targetHasCondition(int target) const;
  // Which 対象 options are visible: all in mode 0; in modes 1 and 9 the
  // comparisons only for Types 2, 4 and 7.
  bool targetOffered(int target) const;

  // ---- The input panel ---------------------------------------------------------
  JoukenPanel panel() const { return panel_; }
  JoukenPanelValues& values() { return values_; }
  const JoukenPanelValues& values() const { return values_; }
  // Type 0: the labels of the item's Data entries (one check box each).
  std::vector<std::string> choiceLabels() const;
  // Type 5 and 9: cmdKen's query (the item's Data text; "" hides cmdKen).
  std::string searchQuery() const;
  // Type 9 with a Key of several "&"-joined columns shows "AND条件".
  bool offersAnd() const;
  // lblZen of the comparison panel ("前走" … "５走前").
  std::string comparedRun() const;
  // The help label (the item's Msg=).
  std::string helpText() const;

  // subJoukenText: the value text (column 6) and display text (column 5) of
  // the panel. Throws KvError where the builder cannot read the value.
  std::string valueText() const;
  std::string displayText() const;

  // OK in mode 0 without extended mode: writes lngJoukenRow (a new row at the
  // empty last row, which then gets a successor) and marks the window
  // changed. Throws KvError (the window reports it as cmdOk_Click).
  void writeCondition();
  // OK in mode 0 with extended mode: the panel's WHERE fragment followed by
  // a blank, for appending to txtKaku.
  std::string extendedFragment() const;
  // OK in mode 1: the key text for the chosen 対象 and the slot written.
  std::string keyItemText() const;
  int writeKeyItem();

  // ---- Extended mode ---------------------------------------------------------
  bool extendedMode() const { return extended_; }
  // cmdKaku: toggles; turning on gives txtKaku's text (column 6 of
  // lngKakuRow for an existing row, else "").
  std::string toggleExtended();
  void leaveExtended() { extended_ = false; }
  // cmdKakutei: the text on one line (see oneLineCondition) written into
  // lngKakuRow as an extended row; returns the text for txtKaku.
  std::string confirmExtended(const std::string& txtKaku);

 private:
  bool isLastRow(long row) const;
  long rowOf(const std::string& item, int target) const;
  void setUpPanel();
  void loadRowValues(const std::string& valueText);
  void prepareKeyUnit();

  const Catalog& catalog_;
  JoukenMode mode_;
  AnalysisWindowModel* target_ = nullptr;
  int keySlot_ = 0;
  long joukenRow_ = 1;
  long kakuRow_ = 0;
  bool extended_ = false;

  std::vector<std::string> groups_;
  int groupRow_ = -1;
  std::vector<std::string> items_;
  int itemRow_ = -1;
  int itemIndex_ = -1;
  int target_index_ = 0;

  JoukenPanel panel_ = JoukenPanel::None;
  JoukenPanelValues values_;
  KeyUnit keyUnit_;
};

// The extended text on one line: each line break (CR LF as typed in a text
// box of the original files, or a lone LF or CR as Qt's editors give it)
// becomes one blank.
std::string oneLineCondition(const std::string& text);

}  // namespace kv::analyzer
