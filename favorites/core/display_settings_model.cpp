/*
 * Keeps the dialog's two lists and moves entries between them in memory. Both lists are read at
 * construction, the click handlers change only items and selections, and save() hands List1 to the
 * store. A move goes through takeSelected, which also keeps the source list's selection valid.
 */
#include "favorites/core/display_settings_model.h"

#include <utility>

#include "favorites/core/display_settings.h"

namespace kv::favorites {
namespace {

ListBox filled(std::vector<std::string> items) {
  ListBox box{std::move(items), -1};
  if (!box.items.empty()) box.selected = 0;
  return box;
}

// Takes the selected entry out; the entry now at its place is selected, or
// the one before it when it was the last (none when the list is empty).
std::string takeSelected(ListBox& box) {
  // The caller must have checked hasSelection(), since -1 would become a huge index here.
  const auto at = static_cast<std::size_t>(box.selected);
  std::string item = std::move(box.items[at]);
  box.items.erase(box.items.begin() + box.selected);
  // With three entries and the last (2) taken, two remain and 1 is selected; taking the only entry
  // gives -1.
  if (box.selected >= static_cast<int>(box.items.size())) box.selected = static_cast<int>(box.items.size()) - 1;
  return item;
}

}  // namespace

// The lists are read through the parameter because store_ is declared after them and is not yet
// bound.
DisplaySettingsModel::DisplaySettingsModel(db::Connection& store)
    : List1(filled(readShownItemNames(store))), List2(filled(readHiddenItemNames(store))), store_(store) {}

void DisplaySettingsModel::cmdAdd_Click() {
  if (!List2.hasSelection()) return;
  List1.items.push_back(takeSelected(List2));
  List1.selected = static_cast<int>(List1.items.size()) - 1;
}

void DisplaySettingsModel::cmdAddIns_Click() {
  if (!List2.hasSelection()) return;
  // Taking from List2 does not shift List1, so the place stays right: X inserted into A, B with B
  // selected gives A, X, B with X selected at 1.
  const int at = List1.hasSelection() ? List1.selected : static_cast<int>(List1.items.size());
  List1.items.insert(List1.items.begin() + at, takeSelected(List2));
  List1.selected = at;
}

void DisplaySettingsModel::cmdDel_Click() {
  if (!List1.hasSelection()) return;
  List2.items.push_back(takeSelected(List1));
}

void DisplaySettingsModel::cmdUp_Click() {
  if (!List1.hasSelection() || List1.selected == 0) return;
  const auto at = static_cast<std::size_t>(List1.selected);
  std::swap(List1.items[at], List1.items[at - 1]);
  --List1.selected;
}

void DisplaySettingsModel::cmdDown_Click() {
  if (!List1.hasSelection() || List1.selected + 1 >= static_cast<int>(List1.items.size())) return;
  const auto at = static_cast<std::size_t>(List1.selected);
  std::swap(List1.items[at], List1.items[at + 1]);
  ++List1.selected;
}

// List2 is not passed on, as saveShownItems hides every item that is not in List1.
void DisplaySettingsModel::save() { saveShownItems(store_, List1.items); }

}  // namespace kv::favorites
