/*
 * Holds the favorites dialog's state and turns the user's actions into answers or SQL. Form_Load
 * must run first: it builds a flat node list in which each node names its parent by index. Clicks,
 * checks, renames, moves and deletions then change only this list and the selection, and
 * OKButton_Click acts on them by mode. Organize mode writes to the store, export mode leaves a
 * where text, and the other modes put their answer into the shared FavoriteDialogValues.
 */
#include "analyzer/core/favorites/favorite_tree_model.h"

#include "analyzer/core/favorites/favorite_export.h"
#include "analyzer/core/favorites/favorite_text_rules.h"
#include "analyzer/core/favorites/favorite_window.h"
#include "common/db/sql_literal.h"
#include "common/db/transaction.h"
#include "common/errors.h"
#include "common/log/error_logger.h"

namespace kv::analyzer {
namespace {

constexpr const char* kRootKey = "ROOT";
constexpr const char* kNewGroupText = "新しいグループ";
constexpr const char* kOpenRootRefused = "お気に入り全体を開くことはできません";
constexpr const char* kOpenGroupQuestion = "グループ配下をすべて開きますか";
constexpr const char* kSelectRootRefused = "お気に入り全体を選択することはできません";
constexpr const char* kNothingChecked = "１件も選択されていません";

bool isShown(const db::Recordset& row) {
  const auto flag = db::toNumber(row.field("表示"));
  return flag && *flag != 0;
}

}  // namespace

std::string numberWithSign(long long number) {
  return number < 0 ? std::to_string(number) : " " + std::to_string(number);
}

FavoriteTreeModel::FavoriteTreeModel(FavoriteDialogValues& values) : values_(values) {}

std::string FavoriteTreeModel::caption() const {
  switch (mode()) {
    case FavoMode::Add:
      return "お気に入りに追加";
    case FavoMode::Open:
      return "お気に入りを開く";
    case FavoMode::Organize:
      return "お気に入りの整理";
    case FavoMode::Select:
      return "お気に入りの選択";
    case FavoMode::ExportSelection:
      return "対象選択";
  }
  return {};
}

// The returned index stays valid because nodes are only marked as removed, never erased one by
// one. A reference into nodes_ does not survive this call, since push_back may move the whole
// list.
int FavoriteTreeModel::addNode(int parent, std::string key, std::string text, std::string tag, int image,
                               bool checked) {
  nodes_.push_back({std::move(key), std::move(text), std::move(tag), image, parent, checked, false});
  return static_cast<int>(nodes_.size()) - 1;
}

// Searches the whole list by parent index, so a favorite moved by drag and drop appears among its
// new siblings by its place in nodes_, not at the end.
std::vector<int> FavoriteTreeModel::children(int node) const {
  std::vector<int> found;
  for (std::size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].parent == node && !nodes_[i].removed) found.push_back(static_cast<int>(i));
  return found;
}

// When the name already belongs to a favorite, its group, colour and shown flag become the
// proposal; otherwise the defaults apply.
void FavoriteTreeModel::readAddModeDefaults(db::Connection& store) {
  auto row = store.openSnapshot("select グループ名,表示,色 from お気に入り where 名称 = " + sqlQuoted(txtFavoName));
  if (row->eof()) {
    values_.strFavoGroup = kDefaultFavoriteGroup;
    nameBackColor = kNoFavoriteColor;
    chkHyouji = true;
    return;
  }
  values_.strFavoGroup = row->text("グループ名");
  nameBackColor = favoriteColor(*row);
  chkHyouji = isShown(*row);
}

void FavoriteTreeModel::Form_Load(db::Connection& store) {
  nodes_.clear();
  pendingDeletions_.clear();
  txtFavoName = values_.strFavoName;
  // This must come before the group loop, which compares each group with strFavoGroup to find the
  // one to preselect.
  if (mode() == FavoMode::Add) readAddModeDefaults(store);
  const bool organize = mode() == FavoMode::Organize;
  // The root has to be the first node, because kRoot is index 0. Its text is the default group's
  // name, so a favorite placed directly under it is stored in that group.
  addNode(-1, kRootKey, kDefaultFavoriteGroup, {}, kGroupImage, false);

  int preselected = kRoot;
  int group = -1;
  int favoriteCount = 0;
  std::string groupName;
  // The order by group is needed: the loop starts a new node whenever the group name changes, so
  // unsorted rows would give the same group several nodes.
  auto rows = store.openSnapshot(std::string("select * from お気に入り where グループ名 <> ") +
                                 sqlQuoted(kDefaultFavoriteGroup) + " order by グループ名,名称");
  for (; !rows->eof(); rows->MoveNext()) {
    const std::string rowGroup = rows->text("グループ名");
    // The test for group < 0 makes the first row open a group even if its group name is empty and
    // so equals the initial groupName.
    if (group < 0 || rowGroup != groupName) {
      groupName = rowGroup;
      group = addNode(kRoot, "R" + numberWithSign(++keyCount_), groupName, groupName, kGroupImage, false);
      favoriteCount = 0;
      if (groupName == values_.strFavoGroup) preselected = group;
    }
    // Add mode only asks for a group, so the rows serve to find the groups and no favorites are
    // added.
    if (mode() == FavoMode::Add) continue;
    const std::string name = rows->text("名称");
    // For the first group the keys run "R 0C 0", "R 0C 1"; the next group starts again with "R 1C
    // 0". Outside organize mode the boxes start unchecked, whatever 表示 holds.
    addNode(group, nodes_[static_cast<std::size_t>(group)].key + "C" + numberWithSign(favoriteCount++), name, name,
            kFavoriteImage, organize && isShown(*rows));
  }
  rows->Close();

  if (mode() != FavoMode::Add) {
    // Favorites of the default group hang directly under the root, after the groups, and share
    // their key counter: after the groups "R 0" and "R 1" the first one gets "R 2".
    auto defaults = store.openSnapshot(std::string("select * from お気に入り where グループ名 = ") +
                                       sqlQuoted(kDefaultFavoriteGroup) + " order by グループ名,名称");
    for (; !defaults->eof(); defaults->MoveNext()) {
      const std::string name = defaults->text("名称");
      addNode(kRoot, "R" + numberWithSign(++keyCount_), name, name, kFavoriteImage, organize && isShown(*defaults));
    }
  }
  selected_ = preselected;
}

// The match goes by the parent's text, so two groups with the same text switch their favorites
// together. Checking the root reaches the groups and the default group's favorites, but not the
// favorites inside other groups.
void FavoriteTreeModel::Tree_NodeCheck(int node, bool checked) {
  nodes_[static_cast<std::size_t>(node)].checked = checked;
  if (isFavorite(node)) return;
  const std::string& text = nodes_[static_cast<std::size_t>(node)].text;
  for (auto& other : nodes_)
    if (!other.removed && other.parent >= 0 && nodes_[static_cast<std::size_t>(other.parent)].text == text)
      other.checked = checked;
}

std::string duplicateNameMessage(const std::string& name) {
  return "「" + name + "」は既に登録されています";
}

// Strips blanks from the front until nothing is left or another character appears. The full-width
// blank takes three bytes in UTF-8, so it is compared and removed as a whole.
bool isBlankText(std::string_view text) {
  constexpr std::string_view kFullWidthBlank = "\u3000";
  while (!text.empty()) {
    if (text.front() == ' ' || text.front() == '\t' || text.front() == '\r' || text.front() == '\n')
      text.remove_prefix(1);
    else if (text.starts_with(kFullWidthBlank))
      text.remove_prefix(kFullWidthBlank.size());
    else
      return false;
  }
  return true;
}

std::string FavoriteTreeModel::labelEditRefusal(int node, const std::string& text) const {
  if (isBlankText(text)) return kBlankName;
  if (auto problem = favoriteTextProblem(isFavorite(node) ? FavoriteText::Name : FavoriteText::Group, text))
    return *problem;
  // Only favorites need a unique name. Groups may share one; their favorites then end up in the
  // same group on OK.
  if (!isFavorite(node)) return {};
  // The edited node itself is skipped, so confirming an unchanged name is accepted, and a name
  // freed by a deletion can be used again.
  for (std::size_t i = 0; i < nodes_.size(); ++i)
    if (static_cast<int>(i) != node && !nodes_[i].removed && nodes_[i].image == kFavoriteImage &&
        nodes_[i].text == text)
      return duplicateNameMessage(text);
  return {};
}

// Only the text changes. The tag keeps the stored name, by which organizeStatements finds the row.
// The root keeps its text because that is the default group's name.
void FavoriteTreeModel::Tree_AfterLabelEdit(int node, const std::string& text) {
  if (node != kRoot) nodes_[static_cast<std::size_t>(node)].text = text;
}

// A group has no row of its own in the store: it lasts only if a favorite is moved into it before
// OK.
int FavoriteTreeModel::cmdNewGroup_Click() {
  const int node = addNode(kRoot, "R" + numberWithSign(++keyCount_), kNewGroupText, {}, kGroupImage, false);
  selected_ = node;
  return node;
}

// A group must be emptied before it can go. For a favorite the tag is remembered, not the text,
// because the store does not know a rename made in this dialog yet.
void FavoriteTreeModel::cmdDel_Click() {
  if (selected_ == kRoot || hasChildren(selected_)) return;
  FavoriteTreeNode& node = nodes_[static_cast<std::size_t>(selected_)];
  // An empty group has no rows to delete; its removal only tidies the tree.
  if (node.image == kFavoriteImage) pendingDeletions_.push_back(node.tag);
  node.removed = true;
  selected_ = kRoot;
}

// A move only changes the parent index; the new group name reaches the store through
// organizeStatements. Groups themselves cannot be moved.
bool FavoriteTreeModel::Tree_DragDrop(int favorite, int target) {
  if (mode() != FavoMode::Organize || !isFavorite(favorite) || isFavorite(target)) return false;
  if (nodes_[static_cast<std::size_t>(target)].removed) return false;
  nodes_[static_cast<std::size_t>(favorite)].parent = target;
  return true;
}

// Deletions come first so that their names are free for the renames: with A deleted and B renamed
// to A, the row of A is gone before the update where 名称 = 'B' sets the name 'A'. Each remaining
// favorite gets an update, changed or not.
std::vector<std::string> FavoriteTreeModel::organizeStatements() const {
  std::vector<std::string> statements;
  for (const std::string& name : pendingDeletions_)
    statements.push_back("delete from お気に入り where 名称 = " + sqlQuoted(name));
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    const FavoriteTreeNode& node = nodes_[i];
    if (node.removed || node.image != kFavoriteImage) continue;
    // The parent is never a removed node: cmdDel_Click refuses nodes with children and
    // Tree_DragDrop refuses removed targets.
    const FavoriteTreeNode& parent = nodes_[static_cast<std::size_t>(node.parent)];
    statements.push_back("update お気に入り set グループ名 = " + sqlQuoted(parent.text) + ",名称 = " +
                         sqlQuoted(node.text) + ",表示=" + (node.checked ? "-1" : "0") +
                         " where 名称 = " + sqlQuoted(node.tag));
  }
  return statements;
}

// A whole group is answered with kAllGroup as the name and the group's text as the group, after a
// question. A single favorite gives its own text and its parent's, which for a favorite under the
// root is the default group.
DialogClose FavoriteTreeModel::okOpen(Ui& ui) {
  if (selected_ == kRoot) {
    ui.message(kOpenRootRefused, MsgIcon::None, {}, true);
    return DialogClose::Stay;
  }
  const FavoriteTreeNode& node = nodes_[static_cast<std::size_t>(selected_)];
  if (hasChildren(selected_)) {
    if (ui.msgBox({kOpenGroupQuestion, MsgButtons::YesNo, MsgIcon::Question, {}, true}) == MsgAnswer::No)
      return DialogClose::Stay;
    values_.strFavoName = kAllGroup;
    values_.strFavoGroup = node.text;
  } else {
    values_.strFavoName = node.text;
    values_.strFavoGroup = nodes_[static_cast<std::size_t>(node.parent)].text;
  }
  return DialogClose::Close;
}

// Unlike okOpen, a group is taken without a question and is answered with an empty name.
DialogClose FavoriteTreeModel::okSelect(Ui& ui) {
  if (selected_ == kRoot) {
    ui.message(kSelectRootRefused, MsgIcon::None, {}, true);
    return DialogClose::Stay;
  }
  const FavoriteTreeNode& node = nodes_[static_cast<std::size_t>(selected_)];
  if (hasChildren(selected_)) {
    values_.strFavoName.clear();
    values_.strFavoGroup = node.text;
  } else {
    values_.strFavoName = node.text;
    values_.strFavoGroup = nodes_[static_cast<std::size_t>(node.parent)].text;
  }
  return DialogClose::Close;
}

// After a failure the node list and the pending deletions are untouched, so the user can correct a
// name and press OK again.
DialogClose FavoriteTreeModel::okOrganize(db::Connection& store) {
  // All or nothing: a rename onto an existing name must not leave the
  // deletions and half of the moves applied.
  try {
    db::Transaction transaction(store);
    for (const std::string& sql : organizeStatements()) store.Execute(sql);
    transaction.commit();
    return DialogClose::Close;
  } catch (const KvError& e) {
    errorLogger().error(e, "OKButton_Click");
    return DialogClose::Stay;
  }
}

// When the third choice finds nothing checked, exportWhere keeps its former value and the dialog
// stays. Checked groups do not count by themselves, only the favorites in them.
DialogClose FavoriteTreeModel::okExport(Ui& ui) {
  if (optTaishou == 0) {
    exportWhere = std::string();
  } else if (optTaishou == 1) {
    exportWhere = favoriteExportWhere(true, {});
  } else {
    std::vector<std::string> names;
    for (const auto& node : nodes_)
      if (!node.removed && node.image == kFavoriteImage && node.checked) names.push_back(node.text);
    if (names.empty()) {
      ui.message(kNothingChecked);
      return DialogClose::Stay;
    }
    exportWhere = favoriteExportWhere(false, names);
  }
  return DialogClose::Close;
}

DialogClose FavoriteTreeModel::OKButton_Click(db::Connection& store, Ui& ui) {
  switch (mode()) {
    case FavoMode::Add:
      if (isBlankText(txtFavoName)) {
        ui.message(kBlankName);
        return DialogClose::Stay;
      }
      // An existing name is not refused here; readAddModeDefaults even proposes that favorite's
      // settings.
      if (auto problem = favoriteTextProblem(FavoriteText::Name, txtFavoName)) {
        ui.message(*problem);
        return DialogClose::Stay;
      }
      values_.strFavoName = txtFavoName;
      // In add mode the tree holds only the root and groups, so the selected node's text is always
      // a group name.
      values_.strFavoGroup = nodes_[static_cast<std::size_t>(selected_)].text;
      values_.lngFavoColor = nameBackColor;
      values_.blnFavoHyouji = chkHyouji;
      return DialogClose::Close;
    case FavoMode::Open:
      return okOpen(ui);
    case FavoMode::Organize:
      return okOrganize(store);
    case FavoMode::Select:
      return okSelect(ui);
    case FavoMode::ExportSelection:
      return okExport(ui);
  }
  return DialogClose::Close;
}

// A double click on a group is left alone, so okOpen's question about opening everything comes
// only from the OK button.
DialogClose FavoriteTreeModel::Tree_DblClick(db::Connection& store, Ui& ui) {
  if (mode() != FavoMode::Open || hasChildren(selected_)) return DialogClose::Stay;
  return OKButton_Click(store, ui);
}

}  // namespace kv::analyzer
