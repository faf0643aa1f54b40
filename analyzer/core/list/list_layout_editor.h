#pragma once
// The list-layout panel of the condition editor (mode 9): the layout names
// of 一覧表示設定 in cboIchiran, the chosen layout's items in List1, the buttons
// that add, insert, remove and move items, and saving one layout back to the
// store. Items are catalog item names, prefixed by their run ("前走距離").
//
// UI thread only; the store connection is the analyzer's dbMain.

#include <string>
#include <vector>

#include "common/db/connection.h"

namespace kv::analyzer {

// The items a new layout starts with.
inline constexpr const char* kNewLayoutItems[] = {"開催日", "開催場所", "Ｒ", "馬番", "馬名", "着順"};
// The prompt of cmdNewSet.
inline constexpr const char* kNewLayoutPrompt = "新規に追加する一覧表示設定名を入力します";
// Saving without a layout name.
inline constexpr const char* kNoLayoutNameMessage = "一覧表示設定名がありません。「新規」で設定名を作成して下さい。";

class ListLayoutEditor {
 public:
  std::vector<std::string> cboIchiran;  // layout names
  int layoutIndex = -1;                 // selected name; -1 none
  std::vector<std::string> List1;       // the layout's items in display order
  int ListIndex = -1;                   // selected item; -1 none

  // Activation: the stored names, the first one selected and its items read.
  void activate(db::Connection& store);
  // cboIchiran change: List1 = the layout's items by 表示順 (trimmed), first selected.
  void selectLayout(db::Connection& store, int index);
  // The selected name ("" without one).
  std::string layoutName() const;

  // cmdAdd: appends entry unless List1 holds it (or it is "", no item
  // chosen); the last entry is selected.
  void add(const std::string& entry);
  // cmdAddIns: unless List1 holds entry, inserts it before the selected
  // entry (appends without a selection) and selects it.
  void insert(const std::string& entry);
  // cmdDel, cmdUp, cmdDown on the selected entry (nothing at the ends).
  void remove();
  void moveUp();
  void moveDown();
  // cmdNewSet with the name answered: "" does nothing; a known name is
  // selected; a new one is added, selected and given kNewLayoutItems.
  void newLayout(const std::string& name);
  // cmdDlSet: deletes the selected layout's rows from the store (no
  // question) and its name from cboIchiran; List1 keeps its entries.
  void deleteLayout(db::Connection& store);
  // OK: rewrites the selected layout's rows (表示順 from 0, サイズ 10) in one
  // transaction. False, and nothing written, without a layout name.
  // Database errors propagate (SqlError) after rolling back.
  bool save(db::Connection& store);
};

}  // namespace kv::analyzer
