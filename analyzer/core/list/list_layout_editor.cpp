/*
 * Edits list layouts in memory and writes them to the store on request. Selecting a layout loads
 * its items into List1; adding, removing and moving items change only that list and ListIndex.
 * save() replaces the stored rows with List1, while deleteLayout() acts on the store directly. The
 * name list and the item list have separate selections, layoutIndex and ListIndex, where -1 means
 * none.
 */
#include "analyzer/core/list/list_layout_editor.h"

#include <algorithm>
#include <iterator>

#include "analyzer/core/list/layout_chooser.h"
#include "common/db/access_layer.h"
#include "common/db/sql_literal.h"

namespace kv::analyzer {
namespace {

constexpr int kNewItemSize = 10;

bool holds(const std::vector<std::string>& list, const std::string& entry) {
  return std::find(list.begin(), list.end(), entry) != list.end();
}

}  // namespace

void ListLayoutEditor::activate(db::Connection& store) {
  cboIchiran = storedLayoutNames(store);
  layoutIndex = -1;
  if (!cboIchiran.empty()) selectLayout(store, 0);
}

void ListLayoutEditor::selectLayout(db::Connection& store, int index) {
  if (index < 0 || index >= static_cast<int>(cboIchiran.size())) return;
  layoutIndex = index;
  List1.clear();
  if (auto rows = db::TBOpr(store, "SELECT 項目名 FROM 一覧表示設定 WHERE 設定名=" + sqlQuoted(layoutName()) +
                                       " ORDER BY 表示順")) {
    for (; !rows->eof(); rows->MoveNext()) List1.push_back(trimmedLayoutText(db::toText(rows->field(0))));
    rows->Close();
  }
  // A failed read leaves List1 empty and so ends with no selection.
  ListIndex = List1.empty() ? -1 : 0;
}

std::string ListLayoutEditor::layoutName() const {
  return layoutIndex >= 0 && layoutIndex < static_cast<int>(cboIchiran.size())
             ? cboIchiran[static_cast<std::size_t>(layoutIndex)]
             : std::string();
}

void ListLayoutEditor::add(const std::string& entry) {
  if (!entry.empty() && !holds(List1, entry)) List1.push_back(entry);
  // Runs even if nothing was added, so a duplicate also moves the selection to the last entry; an
  // empty list gives -1.
  ListIndex = static_cast<int>(List1.size()) - 1;
}

void ListLayoutEditor::insert(const std::string& entry) {
  if (entry.empty() || holds(List1, entry)) return;
  if (ListIndex >= 0 && ListIndex < static_cast<int>(List1.size())) {
    // ListIndex needs no change, as the new entry takes the selected position. Inserting X at
    // index 1 of A, B, C gives A, X, B, C with X selected.
    List1.insert(List1.begin() + ListIndex, entry);
  } else {
    List1.push_back(entry);
    ListIndex = static_cast<int>(List1.size()) - 1;
  }
}

void ListLayoutEditor::remove() {
  if (ListIndex < 0 || ListIndex >= static_cast<int>(List1.size())) return;
  List1.erase(List1.begin() + ListIndex);
  // After a removal the following entry moves into the selection. Removing the last entry selects
  // the one before it, and removing the sole entry gives -1.
  if (ListIndex >= static_cast<int>(List1.size())) ListIndex = static_cast<int>(List1.size()) - 1;
}

void ListLayoutEditor::moveUp() {
  // Below 1 covers both no selection and the top entry, which has nothing above it to swap with.
  if (ListIndex < 1 || ListIndex >= static_cast<int>(List1.size())) return;
  std::swap(List1[static_cast<std::size_t>(ListIndex)], List1[static_cast<std::size_t>(ListIndex - 1)]);
  --ListIndex;
}

void ListLayoutEditor::moveDown() {
  if (ListIndex < 0 || ListIndex + 1 >= static_cast<int>(List1.size())) return;
  std::swap(List1[static_cast<std::size_t>(ListIndex)], List1[static_cast<std::size_t>(ListIndex + 1)]);
  ++ListIndex;
}

void ListLayoutEditor::newLayout(const std::string& name) {
  if (name.empty()) return;
  const auto known = std::find(cboIchiran.begin(), cboIchiran.end(), name);
  if (known != cboIchiran.end()) {
    layoutIndex = static_cast<int>(known - cboIchiran.begin());
    return;
  }
  // The new name exists in memory only until save() writes its items.
  cboIchiran.push_back(name);
  layoutIndex = static_cast<int>(cboIchiran.size()) - 1;
  List1.assign(std::begin(kNewLayoutItems), std::end(kNewLayoutItems));
  ListIndex = 0;
}

void ListLayoutEditor::deleteLayout(db::Connection& store) {
  const std::string name = layoutName();
  // Comes before the in-memory change, so a database error leaves the name in cboIchiran.
  store.Execute("DELETE FROM 一覧表示設定 WHERE 設定名=" + sqlQuoted(name));
  if (layoutIndex >= 0) {
    cboIchiran.erase(cboIchiran.begin() + layoutIndex);
    layoutIndex = cboIchiran.empty() ? -1 : 0;
  }
}

bool ListLayoutEditor::save(db::Connection& store) {
  const std::string name = layoutName();
  if (name.empty()) return false;
  // Outside the try block, so a transaction that failed to start is not rolled back.
  store.BeginTrans();
  try {
    store.Execute("DELETE FROM 一覧表示設定 WHERE 設定名=" + sqlQuoted(name));
    // The position in List1 becomes 表示順, which selectLayout sorts by. Every サイズ is written as 10,
    // replacing widths stored by rememberLayoutColumnWidth. With an empty List1 no row remains,
    // and the name is no longer found by storedLayoutNames.
    for (std::size_t i = 0; i < List1.size(); ++i)
      store.Execute("INSERT INTO 一覧表示設定 (設定名,項目名,表示順,サイズ) VALUES (" + sqlQuoted(name) + "," +
                    sqlQuoted(List1[i]) + "," + std::to_string(i) + "," + std::to_string(kNewItemSize) + ")");
    store.CommitTrans();
  } catch (...) {
    store.Rollback();
    throw;
  }
  return true;
}

}  // namespace kv::analyzer
