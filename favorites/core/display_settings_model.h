#pragma once
// The display-settings dialog (frmDspSet "本日のお気に入り表示設定") as a
// model: the shown items in display order (List1), the hidden items
// (List2), the moves between and within them, and the save. The lists live
// only while the dialog is open; the table is written only by the save.

#include <string>
#include <vector>

#include "common/db/connection.h"

namespace kv::favorites {

struct ListBox {
  std::vector<std::string> items;
  int selected = -1;  // -1: nothing selected
  bool hasSelection() const { return selected >= 0 && selected < static_cast<int>(items.size()); }
};

class DisplaySettingsModel {
 public:
  // Form_Load: List1 from the shown items in display order, List2 from the
  // hidden items by name, the first entry of each selected. Throws SqlError
  // when the table cannot be read.
  explicit DisplaySettingsModel(db::Connection& store);

  ListBox List1;  // shown
  ListBox List2;  // hidden

  // "→（追加）" and a double click on List2: the selected hidden item goes to
  // the end of List1 and is selected there.
  void cmdAdd_Click();
  // "→（挿入）": the selected hidden item goes before List1's selected entry
  // (to the end without one) and is selected there.
  void cmdAddIns_Click();
  // "←（削除）" and a double click on List1: the selected shown item goes to
  // the end of List2; List2's selection stays.
  void cmdDel_Click();
  // "↑（表示順繰り上げ）", "↓（表示順繰り下げ）": the selected entry moves one
  // place and stays selected.
  void cmdUp_Click();
  void cmdDown_Click();

  // "ＯＫ": List1 becomes the shown items in its order, every other item
  // hidden, in one transaction. Throws (SqlError) when a statement fails;
  // the table then keeps its previous settings.
  void save();

 private:
  db::Connection& store_;
};

}  // namespace kv::favorites
