#pragma once
// Recalculation: every selected favorite's analysis is run again over the
// current past-race data, and its condition text (with the new results), its
// statistics, comment and time stamp are stored. Name, group, flag, colour,
// author and WHERE text stay as they are.

#include <string>
#include <vector>

#include "analyzer/core/analyzer_state.h"
#include "common/ui/ui.h"

namespace kv::analyzer {

// The recalculation dialog frmSaikeisan ("お気に入り一括再計算"): which
// favorites to recalculate.
struct RecalcDialogModel {
  static constexpr const char* kCaption = "お気に入り一括再計算";
  static constexpr const char* kQuestion =
      "現在登録されているお気に入りの成績を全て再計算して保存します（長時間）よろしいですか？";
  int optSai = 0;               // 0 shown only, 1 all, 2 one group
  std::vector<std::string> groups;  // cboGroup's list
  std::string cboGroup;         // the chosen group (optSai 2)

  // Load: the distinct groups in order. Store failures throw (SqlError).
  void Form_Load(db::Connection& store);
  // cboGroup is usable only for the group option.
  bool groupBoxEnabled() const { return optSai == 2; }
  // OK: the where text handed to subFavoRecalc (the group quoted as data).
  std::string whereText() const;
};

struct FavoRecalcOutcome {
  int recalculated = 0;    // favorites whose analysis gave results and were saved
  int unchanged = 0;       // favorites whose analysis gave no result
  int refused = 0;         // favorites left as they were: their WHERE text cannot be built
  bool cancelled = false;  // the progress window's cancel ended the run
};

// subFavoRecalc: recalculates the favorites of "select * from お気に入り " +
// where, in the store's order. Cancelling during a favorite's analysis stops
// the run before saving that favorite; favorites saved before stay saved. A
// favorite whose WHERE text cannot be built is not analysed: its failure is
// shown with its name (conditionSetRefused) and it keeps everything.
// Store failures throw (SqlError) after the favorites already saved.
FavoRecalcOutcome subFavoRecalc(AnalyzerState& state, const std::string& where, Ui& ui);

}  // namespace kv::analyzer
