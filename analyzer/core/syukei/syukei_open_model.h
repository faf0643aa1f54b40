#pragma once
// The window "集計お気に入りを開く" (frmSyukeiOpen) as a model: the names of the
// aggregated favorites in List1, the selection, and the name chosen by "OK".
// The Qt window shows List1 and calls the handlers; tests call them directly.
//
// Before the first aggregated favorite is created 集計お気に入り does not exist:
// the list is then empty, nothing is selected, no error is written, and "OK"
// chooses nothing (so nothing opens), exactly as with an empty table.

#include <string>
#include <vector>

#include "analyzer/core/analyzer_state.h"

namespace kv::analyzer::syukei {

class SyukeiOpenModel {
 public:
  std::string Caption = "集計お気に入りを開く";
  std::vector<std::string> List1;  // trimmed 名称 of every row, in the order the store returns them
  int ListIndex = -1;              // selected entry, -1 for none
  std::string strFavoName;         // the chosen name; empty after cancel or with nothing to choose
  bool closed = false;

  // Load: fills List1, selects the first entry, empties strFavoName. A failing
  // read is reported under "frmSyukeiOpen" and leaves the list empty.
  void Form_Load(AnalyzerState& state);
  // "OK" (Command1): strFavoName := the selected entry; closes.
  void Command1_Click();
  // "キャンセル" (Command2): closes; strFavoName stays empty.
  void Command2_Click();
};

}  // namespace kv::analyzer::syukei
