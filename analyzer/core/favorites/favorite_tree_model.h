#pragma once
// The favorites dialog frmFavorite without its widgets: the tree of groups
// and favorites built from お気に入り, what each mode shows, and what OK,
// Cancel, the check boxes, new group, delete and drag and drop do. The Qt
// dialog draws nodes() and forwards the user's actions here.
//
// Node keys: "ROOT"; a group "R" + n; a favorite inside a group its group's
// key + "C" + m; a favorite of the default group "R" + n. n counts groups and
// default-group favorites together from 0, m the favorites of one group from
// 0; numbers carry a leading blank ("R 0", "R 0C 0"). A favorite's tag is its
// name when the tree was built, so a renamed node is still found by it.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analyzer/core/favorites/favorite_dialog_values.h"
#include "common/db/connection.h"
#include "common/ui/ui.h"

namespace kv::analyzer {

inline constexpr int kGroupImage = 1;     // the root and groups: nodes that hold favorites
inline constexpr int kFavoriteImage = 2;
inline constexpr int kExpandedImage = 3;  // a group's image while expanded

inline constexpr const char* kBlankName = "名前を入力して下さい";
// Only blanks, half- or full-width (or nothing): not a name.
bool isBlankText(std::string_view text);
// The edit that would give a favorite the name of another one.
std::string duplicateNameMessage(const std::string& name);

struct FavoriteTreeNode {
  std::string key;
  std::string text;
  std::string tag;      // favorites: the name as read; groups: the group name
  int image = kGroupImage;
  int parent = -1;      // index of the parent node; -1 for the root
  bool checked = false;
  bool removed = false; // deleted in the dialog (indexes stay stable)
};

// What the dialog does after OK or Cancel.
enum class DialogClose { Close, Stay };

class FavoriteTreeModel {
 public:
  static constexpr int kRoot = 0;

  // The dialog shown in values.intFavoMode; its answers go back to values.
  explicit FavoriteTreeModel(FavoriteDialogValues& values);

  // What the mode shows.
  std::string caption() const;
  bool showsNameBox() const { return mode() == FavoMode::Add; }
  bool labelEditAutomatic() const { return mode() == FavoMode::Organize; }
  bool showsNewGroupButton() const { return mode() == FavoMode::Add || mode() == FavoMode::Organize; }
  bool showsDeleteButton() const { return mode() == FavoMode::Organize; }
  bool showsHyouji() const { return mode() == FavoMode::Add; }
  bool showsMessage() const { return mode() == FavoMode::Organize; }
  bool showsColorButton() const { return mode() == FavoMode::Add; }
  bool hasCheckBoxes() const { return mode() == FavoMode::Organize || mode() == FavoMode::ExportSelection; }
  bool showsFavorites() const { return mode() != FavoMode::Add; }
  bool showsExportFrame() const { return mode() == FavoMode::ExportSelection; }

  // Controls the dialog edits.
  std::string txtFavoName;
  bool chkHyouji = true;
  std::int32_t nameBackColor = kNoFavoriteColor;  // txtFavoName's background: the favorite's colour
  int optTaishou = 0;  // export: 0 all, 1 shown ones, 2 the checked favorites

  // Fills the tree (the deferred first tick after showing). Store failures
  // throw (SqlError); the dialog reports them under "Form_Load".
  void Form_Load(db::Connection& store);

  const std::vector<FavoriteTreeNode>& nodes() const { return nodes_; }
  // Children of a node in the order added (removed nodes left out).
  std::vector<int> children(int node) const;
  bool hasChildren(int node) const { return !children(node).empty(); }
  int selected() const { return selected_; }
  int intKeyCount() const { return keyCount_; }
  const std::vector<std::string>& pendingDeletions() const { return pendingDeletions_; }

  void Tree_NodeClick(int node) { selected_ = node; }
  // A check box changed; a root or group node passes its state on to every
  // node whose parent carries its text (one level).
  void Tree_NodeCheck(int node, bool checked);
  // Label editing finished with a new text.
  void Tree_AfterLabelEdit(int node, const std::string& text);
  // Why a label edit cannot be kept (the message to show), or "" when it
  // can: a blank name, a name or group the files cannot hold
  // (favoriteTextProblem), or a favorite name another favorite of the tree
  // carries (OK would fail on the store's unique name).
  std::string labelEditRefusal(int node, const std::string& text) const;
  // New group (organize mode): a node "新しいグループ" under the root,
  // selected; the window then starts editing its label. Gives its index.
  int cmdNewGroup_Click();
  // Delete (organize mode): a selected node without children is removed and
  // its name remembered; the store is changed only by OK.
  void cmdDel_Click();
  // Drag and drop (organize mode only): a favorite dropped on the root or a
  // group moves there. False when the move is refused (nothing changes).
  bool Tree_DragDrop(int favorite, int target);

  // OK in the current mode. Add mode refuses a blank name (kBlankName) or
  // one favoriteTextProblem refuses, and stays. Organize mode writes its
  // deletions, renames, moves and flags in one transaction (nothing is
  // written when one fails, the failure goes to the error log under
  // "OKButton_Click" and the dialog stays). Export mode leaves the where
  // text in exportWhere.
  DialogClose OKButton_Click(db::Connection& store, Ui& ui);
  void CancelButton_Click() { values_.strFavoName.clear(); }
  // Double click in open mode on a node without children: as OK.
  DialogClose Tree_DblClick(db::Connection& store, Ui& ui);

  std::optional<std::string> exportWhere;

  // The organize statements OK would run, in order (for the dialog's tests
  // and for showing what will change).
  std::vector<std::string> organizeStatements() const;

 private:
  FavoMode mode() const { return values_.intFavoMode; }
  int addNode(int parent, std::string key, std::string text, std::string tag, int image, bool checked);
  bool isFavorite(int node) const { return nodes_[static_cast<std::size_t>(node)].image == kFavoriteImage; }
  void readAddModeDefaults(db::Connection& store);
  DialogClose okOpen(Ui& ui);
  DialogClose okSelect(Ui& ui);
  DialogClose okOrganize(db::Connection& store);
  DialogClose okExport(Ui& ui);

  FavoriteDialogValues& values_;
  std::vector<FavoriteTreeNode> nodes_;
  int selected_ = kRoot;
  int keyCount_ = -1;
  std::vector<std::string> pendingDeletions_;
};

// The leading-blank number form of keys and "T003" lines: " 0", "-1".
std::string numberWithSign(long long number);

}  // namespace kv::analyzer
