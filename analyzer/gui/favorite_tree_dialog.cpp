/*
 * Shows the favorites as a tree in a dialog whose mode, taken from the values passed in, decides
 * which controls appear. The model holds a list of nodes and each tree item carries an index into
 * it, which nodeOf and itemOf translate both ways. Changes to nodes go to the model first and the
 * tree is then adjusted to match. drawing_ is set while the code itself changes the tree, so the
 * resulting signals are not taken for user input. The nodes are loaded by a timer after the dialog
 * is first shown.
 */
#include "analyzer/gui/favorite_tree_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDropEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "analyzer/gui/favorite_tree_images.h"
#include "analyzer/gui/guarded_command.h"
#include "analyzer/gui/qt_colors.h"
#include "common/errors.h"
#include "common/gui/twips.h"
#include "common/log/error_logger.h"

namespace kv::analyzer::gui {
namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// Item data role that holds the item's index in the model's node list.
constexpr int kNodeRole = Qt::UserRole;
// A twip is 1/1440 inch: at 96 dots per inch a pixel is 15 twips, so the dialog opens about 67
// pixels right and 33 down.
constexpr int kOffsetRightTwips = 1000, kOffsetDownTwips = 500;
constexpr const char* kOrganizeNotSaved = "お気に入りの整理を保存できませんでした（詳しくはログをご覧ください）";

}  // namespace

// The tree control: drag and drop moves a favorite onto the root or a group
// (organize mode only); the dialog's model decides.
class FavoriteTreeWidget : public QTreeWidget {
 public:
  explicit FavoriteTreeWidget(FavoriteTreeDialog& dialog) : QTreeWidget(&dialog), dialog_(dialog) {}

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override {
    QTreeWidget::dragEnterEvent(event);
    // Only the tree's own items are dragged here.
    if (event->mimeData()->hasFormat(mimeTypes().value(0))) event->acceptProposedAction();
  }

  // The base class runs first for its scrolling and drop marker; its verdict is then replaced, so
  // that a drop is accepted on the root and groups but not on a favorite or empty space.
  void dragMoveEvent(QDragMoveEvent* event) override {
    QTreeWidget::dragMoveEvent(event);
    if (dropTarget(event->position().toPoint()) >= 0) {
      event->setDropAction(Qt::MoveAction);
      event->accept();
    } else {
      event->ignore();
    }
  }

  // The base class is not called, or Qt would insert its own copy of the item. The dragged
  // favorite is the current item, and the target is worked out afresh from the drop position.
  void dropEvent(QDropEvent* event) override {
    const int target = dropTarget(event->position().toPoint());
    const int favorite = dialog_.nodeOf(currentItem());
    // The item is moved here, never removed by the drag's end.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (target >= 0 && favorite >= 0) dialog_.dropped(favorite, target);
  }

 private:
  // The node under the pointer when it can hold favorites, else -1.
  int dropTarget(const QPoint& at) const {
    const int node = dialog_.nodeOf(itemAt(at));
    if (node < 0 || dialog_.model_.nodes()[static_cast<std::size_t>(node)].image == kFavoriteImage) return -1;
    return node;
  }

  FavoriteTreeDialog& dialog_;
};

// Builds the controls and shows those the mode needs; the nodes are read later, in fill. The
// values must outlive the dialog, as callers read the results from them afterwards.
FavoriteTreeDialog::FavoriteTreeDialog(AnalyzerSession session, FavoriteDialogValues& values, QWidget* parent)
    : QDialog(parent), session_(session), values_(values), model_(values) {
  setObjectName(QStringLiteral("frmFavorite"));
  setWindowTitle(q(model_.caption()));

  frmName_ = new QGroupBox(this);
  frmName_->setObjectName(QStringLiteral("frmName"));
  auto* nameLabel = new QLabel(QStringLiteral("名前"), frmName_);
  txtFavoName_ = new QLineEdit(frmName_);
  txtFavoName_->setObjectName(QStringLiteral("txtFavoName"));
  txtFavoName_->setMinimumWidth(280);
  cmdColor_ = new QPushButton(QStringLiteral("色変更"), frmName_);
  cmdColor_->setObjectName(QStringLiteral("cmdColor"));
  auto* nameRow = new QHBoxLayout(frmName_);
  nameRow->addWidget(nameLabel);
  nameRow->addWidget(txtFavoName_, 1);
  nameRow->addWidget(cmdColor_);

  frmTaishou_ = new QGroupBox(QStringLiteral("対象を選択して下さい"), this);
  frmTaishou_->setObjectName(QStringLiteral("frmTaishou"));
  auto* taishou = new QVBoxLayout(frmTaishou_);
  const char* targets[3] = {"全てのお気に入り", "表示対象のお気に入りのみ", "以下でチェックしたお気に入りのみ"};
  for (int i = 0; i < 3; ++i) {
    optTaishou_[i] = new QRadioButton(QString::fromUtf8(targets[i]), frmTaishou_);
    optTaishou_[i]->setObjectName(QStringLiteral("optTaishou_%1").arg(i));
    taishou->addWidget(optTaishou_[i]);
    connect(optTaishou_[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) model_.optTaishou = i;
    });
  }
  // Checked after the connections are made, so the toggled signal also sets the model's choice to
  // 0.
  optTaishou_[0]->setChecked(true);

  tree_ = new FavoriteTreeWidget(*this);
  tree_->setObjectName(QStringLiteral("Tree"));
  tree_->setHeaderHidden(true);
  tree_->setColumnCount(1);
  tree_->setMinimumSize(300, 300);

  chkHyouji_ = new QCheckBox(QStringLiteral("本日のお気に入りに表示する"), this);
  chkHyouji_->setObjectName(QStringLiteral("chkHyouji"));
  lblMsg_ = new QLabel(QStringLiteral("※チェックされたお気に入りのみ本日のお気に入りに表示されます"), this);
  lblMsg_->setObjectName(QStringLiteral("lblMsg"));
  lblMsg_->setWordWrap(true);

  okButton_ = new QPushButton(QStringLiteral("OK"), this);
  okButton_->setObjectName(QStringLiteral("OKButton"));
  okButton_->setDefault(true);
  cancelButton_ = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this);
  cancelButton_->setObjectName(QStringLiteral("CancelButton"));
  cmdNewGroup_ = new QPushButton(QStringLiteral("新規グループ"), this);
  cmdNewGroup_->setObjectName(QStringLiteral("cmdNewGroup"));
  cmdDel_ = new QPushButton(QStringLiteral("削除"), this);
  cmdDel_->setObjectName(QStringLiteral("cmdDel"));
  auto* buttons = new QVBoxLayout;
  for (QPushButton* b : {okButton_, cancelButton_}) buttons->addWidget(b);
  buttons->addSpacing(16);
  for (QPushButton* b : {cmdNewGroup_, cmdDel_}) buttons->addWidget(b);
  buttons->addStretch();

  auto* body = new QHBoxLayout;
  body->addWidget(tree_, 1);
  body->addLayout(buttons);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(frmName_);
  layout->addWidget(frmTaishou_);
  layout->addLayout(body, 1);
  layout->addWidget(chkHyouji_);
  layout->addWidget(lblMsg_);

  // What the mode shows.
  frmName_->setVisible(model_.showsNameBox());
  cmdColor_->setVisible(model_.showsColorButton());
  chkHyouji_->setVisible(model_.showsHyouji());
  lblMsg_->setVisible(model_.showsMessage());
  cmdNewGroup_->setVisible(model_.showsNewGroupButton());
  cmdDel_->setVisible(model_.showsDeleteButton());
  frmTaishou_->setVisible(model_.showsExportFrame());
  tree_->setEditTriggers(model_.labelEditAutomatic()
                             ? QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed
                             : QAbstractItemView::NoEditTriggers);
  const bool organize = values_.intFavoMode == FavoMode::Organize;
  tree_->setDragEnabled(organize);
  tree_->setAcceptDrops(organize);
  tree_->setDragDropMode(organize ? QAbstractItemView::DragDrop : QAbstractItemView::NoDragDrop);
  tree_->setDefaultDropAction(Qt::MoveAction);

  connect(txtFavoName_, &QLineEdit::textChanged, this, [this](const QString& t) { model_.txtFavoName = t.toStdString(); });
  connect(chkHyouji_, &QCheckBox::toggled, this, [this](bool on) { model_.chkHyouji = on; });
  connect(cmdColor_, &QPushButton::clicked, this, &FavoriteTreeDialog::colorClicked);
  connect(okButton_, &QPushButton::clicked, this, &FavoriteTreeDialog::okClicked);
  connect(cancelButton_, &QPushButton::clicked, this, &FavoriteTreeDialog::cancelClicked);
  connect(cmdNewGroup_, &QPushButton::clicked, this, &FavoriteTreeDialog::newGroupClicked);
  connect(cmdDel_, &QPushButton::clicked, this, &FavoriteTreeDialog::deleteClicked);
  connect(tree_, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { itemChanged(item); });
  connect(tree_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { doubleClicked(item); });
  connect(tree_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
    const int node = nodeOf(item);
    // Clearing the tree can report a null item, and redrawing selects one by code; neither may
    // reach the model as a click.
    if (!drawing_ && node >= 0) model_.Tree_NodeClick(node);
  });
  // Favorites keep their icon. Setting an icon emits itemChanged too, which has no effect there as
  // neither label nor check state differs from the model.
  auto image = [this](QTreeWidgetItem* item, int imageNumber) {
    const int node = nodeOf(item);
    if (node >= 0 && model_.nodes()[static_cast<std::size_t>(node)].image != kFavoriteImage)
      item->setIcon(0, favoriteTreeImage(imageNumber));
  };
  connect(tree_, &QTreeWidget::itemExpanded, this, [image](QTreeWidgetItem* item) { image(item, kExpandedImage); });
  connect(tree_, &QTreeWidget::itemCollapsed, this, [image](QTreeWidgetItem* item) { image(item, kGroupImage); });

  // Below and right of the main window's top-left corner.
  if (parent) {
    const QWidget* frame = parent->window();
    move(frame->pos() + QPoint(kv::gui::twipsToPixels(kOffsetRightTwips), kv::gui::twipsToPixels(kOffsetDownTwips)));
  }
  resize(520, 560);
}

QTreeWidget* FavoriteTreeDialog::Tree() const { return tree_; }

// Wraps the dialog as a FavoriteDialog callback. The result of exec is dropped, so the caller
// learns the outcome from the values; the parent pointer is kept and must still be valid when the
// callback runs.
FavoriteDialog FavoriteTreeDialog::shower(AnalyzerSession session, QWidget* parent) {
  return [session, parent](FavoriteDialogValues& values) {
    FavoriteTreeDialog dialog(session, values, parent);
    dialog.exec();
  };
}

// Lets the user pick a favorite or a group. An empty strFavoName after OK means a group: with
// strFavoGroup "A" and no favorite name, name becomes "A" and group true. After a cancel both
// outputs keep their old contents.
bool FavoriteTreeDialog::chooseLink(AnalyzerSession session, QWidget* parent, std::string& name, bool& group) {
  FavoriteDialogValues values;
  values.intFavoMode = FavoMode::Select;
  FavoriteTreeDialog dialog(session, values, parent);
  if (dialog.exec() != QDialog::Accepted) return false;
  group = values.strFavoName.empty();
  name = group ? values.strFavoGroup : values.strFavoName;
  return true;
}

void FavoriteTreeDialog::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  // The zero timer runs fill once control is back in the event loop, so loading does not hold up
  // the show event. A repeated show may queue a second timer, which fill's own test stops.
  if (!filled_) QTimer::singleShot(0, this, &FavoriteTreeDialog::fill);
}

void FavoriteTreeDialog::guarded(const char* procedure, const std::function<void()>& run) {
  runGuarded(session_.ui, procedure, run);
}

// Gives -1 for no item. An item without the role would read as node 0, so code that creates an
// item must set it.
int FavoriteTreeDialog::nodeOf(const QTreeWidgetItem* item) const {
  return item ? item->data(0, kNodeRole).toInt() : -1;
}

// Searches the tree depth first and gives null when no item carries the index.
QTreeWidgetItem* FavoriteTreeDialog::itemOf(int node) const {
  QTreeWidgetItem* found = nullptr;
  std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
    if (found) return;
    if (nodeOf(item) == node) {
      found = item;
      return;
    }
    for (int i = 0; i < item->childCount(); ++i) walk(item->child(i));
  };
  for (int i = 0; i < tree_->topLevelItemCount(); ++i) walk(tree_->topLevelItem(i));
  return found;
}

void FavoriteTreeDialog::fill() {
  if (filled_) return;
  // Set before the work, so a failed load is not tried again on the next show.
  filled_ = true;
  guarded("Form_Load", [this] {
    model_.txtFavoName = values_.strFavoName;
    model_.Form_Load(requireDbMain(session_.state));
    drawing_ = true;
    txtFavoName_->setText(q(model_.txtFavoName));
    chkHyouji_->setChecked(model_.chkHyouji);
    showNameColor();
    drawing_ = false;
    redraw();
  });
}

// Rebuilds the tree from the model's nodes, from the root down, and expands it fully. drawing_
// covers clearing and selecting, whose signals would otherwise act on the model's selection while
// it is being shown.
void FavoriteTreeDialog::redraw() {
  drawing_ = true;
  tree_->clear();
  const auto& nodes = model_.nodes();
  if (nodes.empty()) {
    drawing_ = false;
    return;
  }
  const bool checks = model_.hasCheckBoxes();
  std::function<QTreeWidgetItem*(int)> make = [&](int node) {
    const FavoriteTreeNode& n = nodes[static_cast<std::size_t>(node)];
    auto* item = new QTreeWidgetItem(QStringList(q(n.text)));
    item->setData(0, kNodeRole, node);
    item->setIcon(0, favoriteTreeImage(n.image));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // The root's label is fixed; of the rest, favorites can be dragged, while the root and groups
    // take drops.
    if (node != FavoriteTreeModel::kRoot) flags |= Qt::ItemIsEditable;
    if (n.image == kFavoriteImage)
      flags |= Qt::ItemIsDragEnabled;
    else
      flags |= Qt::ItemIsDropEnabled;
    if (checks) flags |= Qt::ItemIsUserCheckable;
    item->setFlags(flags);
    if (checks) item->setCheckState(0, n.checked ? Qt::Checked : Qt::Unchecked);
    for (int child : model_.children(node)) item->addChild(make(child));
    return item;
  };
  QTreeWidgetItem* root = make(FavoriteTreeModel::kRoot);
  tree_->addTopLevelItem(root);
  tree_->expandAll();
  if (QTreeWidgetItem* selected = itemOf(model_.selected())) {
    tree_->setCurrentItem(selected);
    tree_->scrollToItem(selected);
  }
  drawing_ = false;
}

// Copies the model's check states to the whole tree after a tick, not just to the ticked item.
// Items that already match are left alone, nodes without an item are skipped, and the view scrolls
// to each changed item, so it ends at the last one.
void FavoriteTreeDialog::syncChecks() {
  drawing_ = true;
  for (std::size_t i = 0; i < model_.nodes().size(); ++i) {
    QTreeWidgetItem* item = itemOf(static_cast<int>(i));
    if (!item) continue;
    const Qt::CheckState state = model_.nodes()[i].checked ? Qt::Checked : Qt::Unchecked;
    if (item->checkState(0) != state) {
      item->setCheckState(0, state);
      tree_->scrollToItem(item);
    }
  }
  drawing_ = false;
}

// Qt sends the same signal for label, check state and icon changes, so the kind of change is found
// by comparing the item with its node. A changed label is handled first and ends the call; an item
// that matches its node needs nothing.
void FavoriteTreeDialog::itemChanged(QTreeWidgetItem* item) {
  if (drawing_) return;
  const int node = nodeOf(item);
  if (node < 0) return;
  const FavoriteTreeNode& n = model_.nodes()[static_cast<std::size_t>(node)];
  const std::string text = item->text(0).toStdString();
  if (text != n.text) {
    const std::string refusal = model_.labelEditRefusal(node, text);
    if (refusal.empty()) {
      model_.Tree_AfterLabelEdit(node, text);
    } else {
      // Putting the old label back emits itemChanged again; drawing_ stops that inner call.
      drawing_ = true;
      item->setText(0, q(n.text));
      drawing_ = false;
      session_.ui.message(refusal, MsgIcon::Exclamation);
    }
    return;
  }
  if (model_.hasCheckBoxes() && (item->checkState(0) == Qt::Checked) != n.checked) {
    model_.Tree_NodeCheck(node, item->checkState(0) == Qt::Checked);
    syncChecks();
  }
}

// The model decides whether the dialog may close. Otherwise it stays open, and in the organize
// mode the user is also told that saving failed.
void FavoriteTreeDialog::okClicked() {
  guarded("OKButton_Click", [this] {
    if (model_.OKButton_Click(requireDbMain(session_.state), session_.ui) == DialogClose::Close) {
      accept();
    } else if (values_.intFavoMode == FavoMode::Organize) {
      session_.ui.message(kOrganizeNotSaved, MsgIcon::Exclamation);
    }
  });
}

void FavoriteTreeDialog::cancelClicked() {
  guarded("CancelButton_Click", [this] {
    model_.CancelButton_Click();
    reject();
  });
}

void FavoriteTreeDialog::doubleClicked(QTreeWidgetItem* item) {
  guarded("Tree_DblClick", [this, item] {
    const int node = nodeOf(item);
    if (node < 0) return;
    // Tree_DblClick is given no node, so the model's selection is set to the double-clicked one
    // first.
    model_.Tree_NodeClick(node);
    if (model_.Tree_DblClick(requireDbMain(session_.state), session_.ui) == DialogClose::Close) accept();
  });
}

// Adds one item by hand, because redraw would expand the whole tree again. The flags and node role
// must match what redraw gives a group.
void FavoriteTreeDialog::newGroupClicked() {
  guarded("cmdNewGroup_Click", [this] {
    // Before fill has run there is no root item to add the group to.
    if (!filled_) return;
    const int node = model_.cmdNewGroup_Click();
    const FavoriteTreeNode& n = model_.nodes()[static_cast<std::size_t>(node)];
    drawing_ = true;
    auto* item = new QTreeWidgetItem(QStringList(q(n.text)));
    item->setData(0, kNodeRole, node);
    item->setIcon(0, favoriteTreeImage(kGroupImage));
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDropEnabled;
    if (model_.hasCheckBoxes()) flags |= Qt::ItemIsUserCheckable;
    item->setFlags(flags);
    if (model_.hasCheckBoxes()) item->setCheckState(0, Qt::Unchecked);
    itemOf(FavoriteTreeModel::kRoot)->addChild(item);
    tree_->scrollToItem(item);
    tree_->setCurrentItem(item);
    drawing_ = false;
    tree_->setFocus();
    // The editor works whatever the edit triggers are. It opens after drawing_ is cleared, so that
    // the typed name reaches itemChanged as a rename.
    tree_->editItem(item, 0);
  });
}

void FavoriteTreeDialog::deleteClicked() {
  guarded("cmdDel_Click", [this] {
    // Kept for comparison: a selection that is still on this node after cmdDel_Click means nothing
    // was deleted.
    const int node = model_.selected();
    model_.cmdDel_Click();
    if (model_.selected() == node) return;  // the root or a group holding favorites stays
    drawing_ = true;
    // Deleting the item also takes it out of the tree. No redraw follows, so the indexes in the
    // other items must still fit the model's list.
    delete itemOf(node);
    tree_->setCurrentItem(itemOf(FavoriteTreeModel::kRoot));
    drawing_ = false;
  });
}

void FavoriteTreeDialog::dropped(int favorite, int target) {
  guarded("Tree_DragDrop", [this, favorite, target] {
    // The model moves the favorite first; when it refuses, the tree stays as it is.
    if (!model_.Tree_DragDrop(favorite, target)) return;
    QTreeWidgetItem* item = itemOf(favorite);
    QTreeWidgetItem* into = itemOf(target);
    if (!item || !into || !item->parent()) return;
    drawing_ = true;
    // removeChild takes the item out without deleting it, so the same item, with its node index,
    // goes to the end of the target's children.
    item->parent()->removeChild(item);
    into->addChild(item);
    into->setExpanded(true);
    tree_->setCurrentItem(item);
    drawing_ = false;
  });
}

// Starts the colour box at the field's present background and changes nothing on cancel. The model
// keeps the colour as a number in BGR order.
void FavoriteTreeDialog::colorClicked() {
  const QColor chosen = QColorDialog::getColor(txtFavoName_->palette().color(QPalette::Base), this);
  if (!chosen.isValid()) return;
  model_.nameBackColor = bgrFromQColor(chosen);
  showNameColor();
}

void FavoriteTreeDialog::showNameColor() {
  QPalette palette = txtFavoName_->palette();
  // kNoFavoriteColor marks the absence of a colour, so the application's own base colour is shown
  // for it.
  palette.setColor(QPalette::Base, model_.nameBackColor == kNoFavoriteColor
                                       ? QApplication::palette().color(QPalette::Base)
                                       : qColorFromBgr(model_.nameBackColor));
  txtFavoName_->setPalette(palette);
}

}  // namespace kv::analyzer::gui
