// The data side of the favorites dialog (tree, modes, OK statements) and of
// the organizer grid (query, filters, sorting, colours, row commands).

#include <gtest/gtest.h>

#include "analyzer/core/favorites/favorite_organizer_model.h"
#include "analyzer/core/favorites/favorite_tree_model.h"
#include "common/db/sql_literal.h"
#include "tests/analyzer/favorite_test_support.h"

namespace kv::analyzer::favtest {
namespace {

// Runs the models behind the two favorites windows without showing a window, on five favorites in
// three groups. A tree model is loaded from the store for one mode; its edits stay in its nodes
// until OKButton_Click, which writes to the store or hands the choice back through the shared
// values. The organizer tests inherit the same rows, but there each command writes to the store at
// once and the grid is loaded again. Messages are answered from ui, and the texts shown are read
// back from it.
class FavoriteWindowsTest : public FavoriteFixture {
 protected:
  FavoriteWindowsTest() {
    // Two groups and two favorites of the default group.
    insert("b1", "B組", true, 255);
    // The rows go in out of order, a2 before a1 and d1 before d0, so the sorted tree expected
    // below cannot come from the order of insertion.
    insert("a2", "A組", false, 0);
    insert("a1", "A組", true, Null);
    insert("d1", kDefaultFavoriteGroup, false, 65280);
    insert("d0", kDefaultFavoriteGroup, true, 0);
  }
  // Marks a Null colour for insert(), so -999 cannot be used as a real colour here.
  static constexpr std::int64_t Null = -999;
  // Writes the row directly, without subFavoAdd, so a test can set flag, colour and rate freely.
  // Name, group and author are quoted and may hold apostrophes.
  void insert(const std::string& name, const std::string& group, bool shown, std::int64_t color,
              double winRate = 0, const std::string& author = "作者") {
    db().Execute("insert into お気に入り (名称, グループ名, 表示, 色, 勝率, 作者名, 条件) values (" + sqlQuoted(name) +
                 ", " + sqlQuoted(group) + ", " + (shown ? "-1" : "0") + ", " +
                 (color == Null ? "Null" : std::to_string(color)) + ", " + std::to_string(winRate) + ", " +
                 sqlQuoted(author) + ", 'MODE, 0')");
  }
  // The tree works on the fixture's values and writes its answer there. A further call replaces
  // them, also for a tree loaded earlier, so that tree should not be used afterwards.
  FavoriteTreeModel loaded(FavoMode mode, const std::string& name = "") {
    values = {mode, name};
    FavoriteTreeModel tree(values);
    tree.Form_Load(db());
    return tree;
  }
  static int find(const FavoriteTreeModel& tree, const std::string& text) {
    // A deleted node stays in the list with its removed mark, so the indices of the others remain
    // valid; such nodes are passed over here. The result is -1 when nothing matches.
    for (std::size_t i = 0; i < tree.nodes().size(); ++i)
      if (tree.nodes()[i].text == text && !tree.nodes()[i].removed) return static_cast<int>(i);
    return -1;
  }
};

TEST_F(FavoriteWindowsTest, TreeKeysImagesAndChecksInOrganizeMode) {
  FavoriteTreeModel tree = loaded(FavoMode::Organize);
  struct Expected {
    const char* text;
    const char* key;
    int image;
    const char* parent;
    bool checked;
  };
  // Groups are numbered "R n" below the root, and their favorites "R nC m" with m starting at 0 in
  // each group. Favorites of the default group hang directly on the root and go on with its
  // numbers: after A組 (0) and B組 (1) come d0 (2) and d1 (3).
  const Expected expected[] = {{"お気に入り", "ROOT", 1, "", false},     {"A組", "R 0", 1, "お気に入り", false},
                               {"a1", "R 0C 0", 2, "A組", true},          {"a2", "R 0C 1", 2, "A組", false},
                               {"B組", "R 1", 1, "お気に入り", false},    {"b1", "R 1C 0", 2, "B組", true},
                               {"d0", "R 2", 2, "お気に入り", true},      {"d1", "R 3", 2, "お気に入り", false}};
  ASSERT_EQ(tree.nodes().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const auto& node = tree.nodes()[i];
    EXPECT_EQ(node.text, expected[i].text);
    EXPECT_EQ(node.key, expected[i].key) << node.text;
    EXPECT_EQ(node.image, expected[i].image) << node.text;
    // The root has a negative parent index, which must not be used to look up a node.
    EXPECT_EQ(node.parent < 0 ? "" : tree.nodes()[static_cast<std::size_t>(node.parent)].text, expected[i].parent);
    EXPECT_EQ(node.checked, expected[i].checked) << node.text;
  }
  // This is the last number given below the root, so a new group gets 4, as the organize test
  // below expects.
  EXPECT_EQ(tree.intKeyCount(), 3);
  EXPECT_TRUE(tree.hasCheckBoxes());
  EXPECT_EQ(tree.caption(), "お気に入りの整理");
}

TEST_F(FavoriteWindowsTest, AddModeShowsGroupsOnlyAndReadsTheExistingFavorite) {
  // Only the name is passed in. Group, flag and colour of a2 must come from its stored row.
  FavoriteTreeModel tree = loaded(FavoMode::Add, "a2");
  EXPECT_EQ(tree.nodes().size(), 3u);  // root and two groups
  EXPECT_EQ(tree.nodes()[static_cast<std::size_t>(tree.selected())].text, "A組");
  EXPECT_FALSE(tree.chkHyouji);
  EXPECT_EQ(tree.nameBackColor, 0);
  tree.nameBackColor = 255;
  ASSERT_EQ(tree.OKButton_Click(db(), ui), DialogClose::Close);
  EXPECT_EQ(values.strFavoName, "a2");
  EXPECT_EQ(values.strFavoGroup, "A組");
  EXPECT_EQ(values.lngFavoColor, 255);
  EXPECT_FALSE(values.blnFavoHyouji);

  // No such favorite exists, so the defaults apply: the root is selected, which stands for the
  // default group, and the favorite is shown and has no colour.
  FavoriteTreeModel fresh = loaded(FavoMode::Add, "新しい名前");
  EXPECT_EQ(fresh.selected(), FavoriteTreeModel::kRoot);
  EXPECT_EQ(values.strFavoGroup, kDefaultFavoriteGroup);
  EXPECT_EQ(fresh.nameBackColor, kNoFavoriteColor);
  EXPECT_TRUE(fresh.chkHyouji);
  EXPECT_FALSE(fresh.showsFavorites());
}

// A refused OK answers Stay and leaves the tree usable, so one tree goes through all the cases
// here.
TEST_F(FavoriteWindowsTest, OpenModeRefusesTheRootAndAsksForAGroup) {
  FavoriteTreeModel tree = loaded(FavoMode::Open);
  EXPECT_EQ(tree.OKButton_Click(db(), ui), DialogClose::Stay);
  EXPECT_EQ(ui.messageTexts().back(), "お気に入り全体を開くことはできません");
  tree.Tree_NodeClick(find(tree, "A組"));
  ui.msgAnswers = {MsgAnswer::No};
  EXPECT_EQ(tree.OKButton_Click(db(), ui), DialogClose::Stay);
  EXPECT_EQ(ui.messageTexts().back(), "グループ配下をすべて開きますか");
  // A組 is still selected after the No, so only the answer has to change.
  ui.msgAnswers = {MsgAnswer::Yes};
  EXPECT_EQ(tree.OKButton_Click(db(), ui), DialogClose::Close);
  // A whole group is handed back as kAllGroup with the group name, the form in which subFavoOpen
  // takes it.
  EXPECT_EQ(values.strFavoName, kAllGroup);
  EXPECT_EQ(values.strFavoGroup, "A組");
  tree.Tree_NodeClick(find(tree, "d1"));
  // A double click on a favorite acts as OK and needs no answer, since the question concerns
  // groups only.
  EXPECT_EQ(tree.Tree_DblClick(db(), ui), DialogClose::Close);
  EXPECT_EQ(values.strFavoName, "d1");
  EXPECT_EQ(values.strFavoGroup, kDefaultFavoriteGroup);
}

TEST_F(FavoriteWindowsTest, SelectModeGivesAGroupWithAnEmptyName) {
  FavoriteTreeModel tree = loaded(FavoMode::Select);
  EXPECT_EQ(tree.OKButton_Click(db(), ui), DialogClose::Stay);
  EXPECT_EQ(ui.messageTexts().back(), "お気に入り全体を選択することはできません");
  tree.Tree_NodeClick(find(tree, "B組"));
  EXPECT_EQ(tree.OKButton_Click(db(), ui), DialogClose::Close);
  // Here the empty name says that a group was chosen, unlike open mode with its kAllGroup, and no
  // answer is queued because nothing is asked.
  EXPECT_EQ(values.strFavoName, "");
  EXPECT_EQ(values.strFavoGroup, "B組");
}

TEST_F(FavoriteWindowsTest, OrganizeRenamesMovesUnchecksAndDeletesOnOkOnly) {
  FavoriteTreeModel tree = loaded(FavoMode::Organize);
  // The apostrophe checks the quoting of the UPDATE that OK will run.
  tree.Tree_AfterLabelEdit(find(tree, "a1"), "a1'改");
  EXPECT_TRUE(tree.Tree_DragDrop(find(tree, "d0"), find(tree, "B組")));
  EXPECT_FALSE(tree.Tree_DragDrop(find(tree, "d1"), find(tree, "a2")));  // not onto a favorite
  tree.Tree_NodeCheck(find(tree, "b1"), false);
  tree.Tree_NodeClick(find(tree, "d1"));
  tree.cmdDel_Click();
  // The new group gets no favorites. Groups are kept only as グループ名 of their favorites, so it must
  // leave no trace in the table.
  const int group = tree.cmdNewGroup_Click();
  EXPECT_EQ(tree.nodes()[static_cast<std::size_t>(group)].key, "R 4");
  EXPECT_EQ(count("お気に入り"), 5);  // nothing before OK

  ASSERT_EQ(tree.OKButton_Click(db(), ui), DialogClose::Close);
  EXPECT_EQ(count("お気に入り"), 4);
  EXPECT_EQ(value("select グループ名 from お気に入り where 名称 = 'a1''改'"), "A組");
  EXPECT_EQ(value("select グループ名 from お気に入り where 名称 = 'd0'"), "B組");
  EXPECT_EQ(value("select 表示 from お気に入り where 名称 = 'b1'"), "0");
  EXPECT_EQ(count("お気に入り", "グループ名 = '新しいグループ'"), 0);
}

TEST_F(FavoriteWindowsTest, OrganizeCancelAndAFailingOkChangeNothing) {
  FavoriteTreeModel tree = loaded(FavoMode::Organize);
  tree.Tree_NodeClick(find(tree, "d1"));
  tree.cmdDel_Click();
  tree.CancelButton_Click();
  // An empty name tells the caller that the dialog was cancelled.
  EXPECT_EQ(values.strFavoName, "");
  EXPECT_EQ(count("お気に入り"), 5);

  FavoriteTreeModel renaming = loaded(FavoMode::Organize);
  renaming.Tree_NodeClick(find(renaming, "d0"));
  renaming.cmdDel_Click();
  // Tree_AfterLabelEdit takes the text as it is; checking it beforehand is the task of
  // labelEditRefusal. So the clash shows only when OK writes to the store, after a deletion that
  // would have been valid alone.
  renaming.Tree_AfterLabelEdit(find(renaming, "a1"), "a2");  // clashes with an existing name
  EXPECT_EQ(renaming.OKButton_Click(db(), ui), DialogClose::Stay);
  EXPECT_EQ(count("お気に入り"), 5);  // the deletion was rolled back with the rest
  EXPECT_EQ(errorLogger().entries().back().procedure, "OKButton_Click");
}

TEST_F(FavoriteWindowsTest, BlankAndTakenNamesAreRefusedWithTheirMessage) {
  FavoriteTreeModel tree = loaded(FavoMode::Organize);
  struct Case {
    const char* node;
    const char* text;
    std::string refusal;
  };
  const Case cases[] = {{"a1", "", kBlankName},
                        {"a1", " \u3000 ", kBlankName},
                        {"a1", "b1", duplicateNameMessage("b1")},
                        {"a1", "a1", ""},  // unchanged
                        {"a1", "O'Brien「１」", ""},
                        {"A組", "B組", ""},  // groups merge by name
                        {"A組", "\u3000", kBlankName}};
  for (const Case& c : cases) EXPECT_EQ(tree.labelEditRefusal(find(tree, c.node), c.text), c.refusal) << c.text;

  FavoriteTreeModel adding = loaded(FavoMode::Add, "\u3000");
  EXPECT_EQ(adding.OKButton_Click(db(), ui), DialogClose::Stay);
  EXPECT_EQ(ui.messageTexts().back(), kBlankName);
  EXPECT_EQ(values.strFavoName, "\u3000");  // nothing chosen yet
}

TEST_F(FavoriteWindowsTest, ExportSelectionBuildsTheWhereText) {
  FavoriteTreeModel tree = loaded(FavoMode::ExportSelection);
  // a1 is stored as shown and is still unticked: in this mode a tick means chosen for export, not
  // 表示.
  EXPECT_FALSE(tree.nodes()[static_cast<std::size_t>(find(tree, "a1"))].checked);  // all clear
  // optTaishou 2 exports the ticked favorites, 1 those marked as shown and 0 all of them.
  tree.optTaishou = 2;
  EXPECT_EQ(tree.OKButton_Click(db(), ui), DialogClose::Stay);
  EXPECT_EQ(ui.messageTexts().back(), "１件も選択されていません");
  tree.Tree_NodeCheck(find(tree, "A組"), true);  // checks the favorites inside
  ASSERT_EQ(tree.OKButton_Click(db(), ui), DialogClose::Close);
  // Ticking the group ticked a1 and a2, and only these are listed. The result starts with WHERE,
  // as the where argument of subFavoExport does.
  EXPECT_EQ(*tree.exportWhere, "WHERE 名称='a1' OR 名称='a2'");
  tree.optTaishou = 1;
  tree.OKButton_Click(db(), ui);
  EXPECT_EQ(*tree.exportWhere, "WHERE 表示=True");
  tree.optTaishou = 0;
  tree.OKButton_Click(db(), ui);
  // Empty text means no restriction. exportWhere must still hold a value, as it is dereferenced
  // here.
  EXPECT_EQ(*tree.exportWhere, "");
}

class FavoriteOrganizerTest : public FavoriteWindowsTest {
 protected:
  FavoriteOrganizerModel organizer;
};

TEST_F(FavoriteOrganizerTest, FiltersQuoteTheirValues) {
  const struct {
    const char* group;
    const char* author;
    // "全て" leaves a condition out, while an empty author looks for Null. The text starts with a
    // blank because it is put behind the table name of the query.
    const char* filter;
  } cases[] = {{"全て", "全て", ""},
               {"Owner's", "全て", " WHERE グループ名 ='Owner''s'"},
               {"全て", "O'Neil", " WHERE 作者名 ='O''Neil'"},
               {"G", "", " WHERE グループ名 ='G' AND 作者名 is null"},
               {"全て", "", " WHERE 作者名 is null"}};
  for (const auto& c : cases) {
    organizer.cboGroup = c.group;
    organizer.cboSaku = c.author;
    EXPECT_EQ(organizer.filterText(), c.filter);
  }
  organizer.cboGroup = "全て";
  organizer.cboSaku = "全て";
  EXPECT_TRUE(organizer.queryText().ends_with(",色 FROM お気に入り ORDER BY グループ名")) << organizer.queryText();
}

TEST_F(FavoriteOrganizerTest, LoadsSortsAndColours) {
  // 25.04 serves two checks: it is shown with one decimal as "25.0", and it lies above the limit
  // of 20 from which the rate is coloured.
  db().Execute("update お気に入り set 勝率 = 25.04 where 名称 = 'b1'");
  organizer.Form_Load(db(), state.colors);
  // Each group appears once and sorted, behind the entry that switches the filter off.
  EXPECT_EQ(organizer.cboGroupList, (std::vector<std::string>{"全て", "A組", "B組", "お気に入り"}));
  const Grid& g = organizer.vaSpread1;
  ASSERT_EQ(g.rowCount(), 5);
  ASSERT_EQ(g.columnCount(), 33);
  EXPECT_EQ(g.title(9), "勝率");
  // Column 33 is loaded but has no width, so the user does not see it.
  EXPECT_EQ(g.columnWidth(33), 0);
  EXPECT_TRUE(g.isColumnLocked(9));
  EXPECT_FALSE(g.isColumnLocked(14));
  // The row of a favorite depends on the sorting, so it is looked up by the name in column 3. Grid
  // calls take the column before the row. The L in -1L gives both returns the type long, which the
  // lambda needs.
  auto rowOf = [&](const std::string& name) {
    for (long r = 1; r <= g.rowCount(); ++r)
      if (g.text(3, r) == name) return r;
    return -1L;
  };
  EXPECT_EQ(g.backColor(3, rowOf("b1")), 255);
  EXPECT_EQ(g.backColor(3, rowOf("a2")), std::nullopt);  // 色 0: uncoloured
  EXPECT_EQ(g.backColor(3, rowOf("a1")), std::nullopt);  // Null
  db().Execute("update お気に入り set 色 = " + std::to_string(kNoFavoriteColor) + " where 名称 = 'a1'");
  // The colour was changed behind the model's back, so the grid must be loaded again before it can
  // show it.
  organizer.subHyouji(db(), state.colors);
  EXPECT_EQ(g.backColor(3, rowOf("a1")), std::nullopt);  // the window background
  EXPECT_EQ(g.text(9, rowOf("b1")), "25.0");
  EXPECT_EQ(g.backColor(9, rowOf("b1")), state.colors.勝率色);  // above 20
  EXPECT_EQ(g.backColor(9, rowOf("a1")), std::nullopt);

  // The first click on a header sorts upwards by that column and a second one downwards. Choosing
  // a group goes back to the order by グループ名.
  organizer.headerClick(3, db(), state.colors);
  EXPECT_EQ(organizer.sortText, "名称");
  EXPECT_EQ(g.text(3, 1), "a1");
  organizer.headerClick(3, db(), state.colors);
  EXPECT_EQ(organizer.sortText, "名称 DESC");
  EXPECT_EQ(g.text(3, 1), "d1");
  organizer.groupChanged("A組", db(), state.colors);
  EXPECT_EQ(organizer.sortText, "グループ名");
  EXPECT_EQ(g.rowCount(), 2);
}

TEST_F(FavoriteOrganizerTest, RowCommandsWriteEverySelectedRow) {
  insert("Jockey's", "A組", true, 0);
  organizer.Form_Load(db(), state.colors);
  // Capitals come before small letters in this order, so Jockey's is in row 1. The rows used below
  // rely on it.
  organizer.headerClick(3, db(), state.colors);  // rows by name: Jockey's a1 a2 b1 d0 d1
  ASSERT_EQ(organizer.vaSpread1.text(3, 1), "Jockey's");
  // Each command loads the grid again; the scroll position set here must survive that.
  organizer.vaSpread1.setTopRow(2);

  ui.inputAnswers = {std::string("新'組")};
  // The range includes both ends, here Jockey's and a1. The order by name is kept, so row 1 is
  // still Jockey's afterwards.
  organizer.changeGroup(1, 2, db(), state.colors, ui);
  EXPECT_EQ(count("お気に入り", "グループ名 = '新''組'"), 2);
  EXPECT_EQ(organizer.vaSpread1.topRow(), 2);

  organizer.changeColor(1, 1, std::nullopt, db(), state.colors);
  // No colour given is stored as 16777215 (0xFFFFFF) and not as Null.
  EXPECT_EQ(value("select 色 from お気に入り where 名称 = 'Jockey''s'"), "16777215");

  EXPECT_TRUE(organizer.editCell(30, 1, "メモ", db(), state.colors));
  EXPECT_EQ(value("select コメント from お気に入り where 名称 = 'Jockey''s'"), "メモ");
  // The rates in column 9 are locked; the edit is turned down by returning false.
  EXPECT_FALSE(organizer.editCell(9, 1, "99", db(), state.colors));  // locked rate

  const auto conditions = organizer.conditionsOfRow(1, db());
  ASSERT_TRUE(conditions);
  EXPECT_EQ(conditions->conditions, "MODE, 0");

  ui.msgAnswers = {MsgAnswer::No};
  organizer.deleteRows(1, 2, db(), state.colors, ui);
  // Five favorites from the fixture and Jockey's make six, and a No must leave them all. The Yes
  // below removes rows 1 to 2 and leaves four.
  EXPECT_EQ(count("お気に入り"), 6);
  ui.msgAnswers = {MsgAnswer::Yes};
  organizer.deleteRows(1, 2, db(), state.colors, ui);
  EXPECT_EQ(count("お気に入り"), 4);
  EXPECT_EQ(count("お気に入り", "名称 = 'Jockey''s'"), 0);
}

TEST_F(FavoriteOrganizerTest, EditsToBlankOrTakenNamesAreRefused) {
  organizer.Form_Load(db(), state.colors);
  organizer.headerClick(3, db(), state.colors);  // rows by name: a1 a2 b1 d0 d1
  ASSERT_EQ(organizer.vaSpread1.text(3, 1), "a1");
  // Row 1 is a1, so its own name is accepted and b1 is taken. Column 2 holds the group, which may
  // repeat but not be blank; column 30 holds the comment, which may be empty.
  const struct {
    long column;
    const char* text;
    std::string refusal;
  } cases[] = {{3, "\u3000", kBlankName},          {3, "b1", duplicateNameMessage("b1")},
               {3, "a1", ""},                       {3, "O'Brien＊", ""},
               {2, " ", kBlankName},                {2, "B組", ""},
               {30, "", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(organizer.editRefusal(c.column, 1, c.text, db()), c.refusal) << c.column << " " << c.text;
}

}  // namespace
}  // namespace kv::analyzer::favtest
