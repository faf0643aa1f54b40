#pragma once
// Importing favorites from an export file (.kva): each "T000" line starts a
// favorite; "T001" … "T003" set its group, flag and colour (a favorite
// without them keeps the previous one's); the other lines are its condition
// text. Each favorite is stored through subFavoAdd, so an existing name is
// overwritten only after Yes to the overwrite question.

#include <string>

#include "analyzer/core/analyzer_state.h"
#include "analyzer/core/favorites/favorite_dialog_values.h"
#include "common/ui/ui.h"

namespace kv::analyzer {

// The import dialog frmFavoInport ("お気に入りのインポート"): a prefix for
// every name and a group for every favorite, each used only while its check
// box is ticked (its frame is shown only then).
struct FavoInportDialogModel {
  static constexpr const char* kCaption = "お気に入りのインポート";
  bool chkName = false;   // "名称の先頭に文字列を付加"
  std::string txtName;    // "先頭に付加する文字列"
  bool chkGroup = false;  // "グループ名を変更して登録する"
  std::string txtGroup;   // "グループ名"
  bool frmNameVisible() const { return chkName; }
  bool frmGroupVisible() const { return chkGroup; }
  // OK: what subFavoImport gets.
  std::string groupOverride() const { return chkGroup ? txtGroup : std::string(); }
  std::string namePrefix() const { return chkName ? txtName : std::string(); }
};

struct FavoImportOutcome {
  bool fileChosen = false;
  int stored = 0;          // favorites written
  int declined = 0;        // names kept because the overwrite was declined
  bool completed = false;  // the whole file was read and every favorite handled
  // When not completed (and a file was chosen): where the import stopped.
  std::string path;
  int stoppedAtLine = 0;   // 1-based; the "T000" line of the favorite that failed, or the unreadable line
  std::string error;       // what went wrong, as written to the error log
};

// subFavoImport: asks for the file ("お気に入りのインポート"), then stores its
// favorites. groupOverride, when not empty, replaces every T001 group; prefix
// goes before every name. The answers of T001 … T003 are left in values, as
// the dialog's program-wide values keep them.
// A failure (an unreadable line, a colour that is not a 32-bit number, a store
// error) stops the import: favorites stored before it stay, the error goes to
// the error log under "subFavoImport" naming the file and line, and the
// outcome says where it stopped.
FavoImportOutcome subFavoImport(AnalyzerState& state, const std::string& groupOverride, const std::string& prefix,
                                FavoriteDialogValues& values, Ui& ui);

}  // namespace kv::analyzer
