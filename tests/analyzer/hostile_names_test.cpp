// One table of hostile names driven through every analyzer path that stores a
// name and finds it again: favorite add (name, group, author), rename in the
// organizer and in the favorites dialog, group change, export and import of
// .kva files, list layout names and aggregated favorite names. Each name is
// either stored and found exactly (by a bound parameter, so the test's own
// SQL cannot hide a fault) or refused with a message saying why; nothing is
// ever written damaged.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "analyzer/core/favorites/favorite_add.h"
#include "analyzer/core/files/condition_text.h"
#include "analyzer/core/favorites/favorite_export.h"
#include "analyzer/core/favorites/favorite_import.h"
#include "analyzer/core/favorites/favorite_organizer_model.h"
#include "analyzer/core/favorites/favorite_text_rules.h"
#include "analyzer/core/favorites/favorite_tree_model.h"
#include "analyzer/core/list/layout_chooser.h"
#include "analyzer/core/list/layout_query.h"
#include "analyzer/core/list/list_layout_editor.h"
#include "analyzer/core/syukei/syukei_favorite_add.h"
#include "common/text/cp932.h"
#include "tests/analyzer/favorite_test_support.h"
#include "tests/analyzer/mark_store_fixture.h"

namespace kv::analyzer {
namespace {

// What a favorite's files cannot hold decides the favorite paths; an
// aggregated favorite's name is also a table name and must be a plain name.
enum class Files { Hold, LineBreak, NotCp932, TooLong };

// The two verdicts are independent, because the favorite paths and the aggregated favorites judge
// a name by different rules. The pair 𠮷野家 is NotCp932 yet a plain table name, while a''b fits the
// files and is no plain table name. The label only identifies the row in failure output.
struct HostileName {
  const char* label;
  std::string text;
  Files files;
  bool plainTableName;  // accepted as an aggregated favorite's name
};

// Appends a whole string per round, so the count is in characters even when one takes several
// bytes: 名 with 50 gives 50 characters in 150 bytes of UTF-8. A count of zero or less gives an
// empty string.
std::string repeated(const char* character, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += character;
  return text;
}

// The table is built once, on the first call, and the reference stays valid until the program
// ends. The rows of 50 and 51 characters stand on both sides of the length limit. The control
// character is written as two adjacent literals because a hex escape would otherwise take the
// following b as another digit.
const std::vector<HostileName>& hostileNames() {
  static const std::vector<HostileName> names = {
      {"apostrophes", "Owner's 'best'", Files::Hold, false},
      {"doubled apostrophe", "a''b", Files::Hold, false},
      {"comment dashes", "a -- b", Files::Hold, false},
      {"statement end", "x'); DROP TABLE お気に入り; --", Files::Hold, false},
      {"double quotes", "say \"hi\"", Files::Hold, false},
      {"closing bracket", "a]b[c", Files::Hold, false},
      {"like wildcards", "100%_a*?#", Files::Hold, false},
      {"full-width quotes", "全角＇引用＂", Files::Hold, true},
      {"dollar and ampersand", "$A&B", Files::Hold, false},
      {"comma", "東京,中山", Files::Hold, false},
      {"fifty characters", repeated("名", 50), Files::Hold, true},
      {"fifty-one characters", repeated("名", 51), Files::TooLong, false},
      {"tab", "a\tb", Files::Hold, false},
      {"control character", "a\x01" "b", Files::Hold, false},
      {"carriage return", "a\rb", Files::LineBreak, false},
      {"line feed", "a\nb", Files::LineBreak, false},
      {"not in CP932", "𠮷野家", Files::NotCp932, true},
      {"emoji", "馬😀", Files::NotCp932, true},
  };
  return names;
}

bool filesHold(const HostileName& c) { return c.files == Files::Hold; }

// What the refusal must say: the reason, by kind.
const char* reasonOf(Files files) {
  // There is no default label, so a compiler that checks enum switches can point here when a kind
  // is added.
  switch (files) {
    case Files::LineBreak: return "改行は使えません";
    case Files::NotCp932: return "Shift_JIS (CP932) で表せない";
    case Files::TooLong: return "50文字以内";
    case Files::Hold: break;
  }
  // Only Hold gets here. An empty reason is found in any message, so a check made with it would
  // prove nothing; the tests ask for a reason only after a name has turned out to be one the files
  // refuse.
  return "";
}

TEST(FavoriteTextRules, RefuseOnlyWhatTheFilesCannotHold) {
  for (const HostileName& c : hostileNames()) {
    SCOPED_TRACE(c.label);
    for (FavoriteText field : {FavoriteText::Name, FavoriteText::Group, FavoriteText::Author}) {
      const auto problem = favoriteTextProblem(field, c.text);
      // The same verdict is expected for all three fields. A mismatch ends the test here, so the
      // reason below is looked up only for a name that is meant to be refused.
      ASSERT_EQ(problem.has_value(), !filesHold(c));
      if (problem) {
        EXPECT_NE(problem->find(reasonOf(c.files)), std::string::npos) << *problem;
      }
    }
  }
  // The message quotes the whole text and then the offending character; with a text of one
  // character both quotes are the same.
  EXPECT_NE(favoriteTextProblem(FavoriteText::Group, "𠮷")->find("グループ名「𠮷」の「𠮷」"), std::string::npos);
  EXPECT_FALSE(firstCharacterNotInCp932("～①髙"));  // CP932's own characters
}

// GoogleTest builds a new fixture for each test, but the loop over the names inside a test shares
// one store and one message list. The rounds therefore empty or reset whatever their counts depend
// on.
class HostileFavoriteTest : public favtest::FavoriteFixture {
 protected:
  // The condition and the analysis run before the test body because add() stores a favorite from
  // this window.
  HostileFavoriteTest() {
    condition("距離", 0, "1600,2000", "1600～2000");
    analyse();
  }

  // The rows whose column equals text, found by a bound parameter.
  long rowsWith(const std::string& column, const std::string& text) {
    // A column name cannot be bound, so it is joined into the SQL; the callers pass fixed column
    // names only. The hostile text goes in as the parameter and cannot change the statement.
    db::Statement find = db().prepare("select count(*) from お気に入り where " + column + " = ?");
    find.bind(1, text);
    // An aggregate without grouping yields one row even when nothing matches, so a single step is
    // enough to read the count.
    find.step();
    return static_cast<long>(find.columnInt(0));
  }
  // The query has no WHERE or ORDER BY, so its answer is definite only while the table holds one
  // row. A different count is recorded as a failure, but the value is still read.
  std::string onlyRow(const std::string& column) {
    EXPECT_EQ(count("お気に入り"), 1);
    return value("select " + column + " from お気に入り");
  }
  // The three texts take two routes: the author is read from the window, name and group come from
  // the answering dialog. Messages are cleared and the overwrite answer is set anew, so a call
  // sees nothing left over from the one before.
  FavoAddOutcome add(const std::string& name, const std::string& group, const std::string& author) {
    window.txtUser = author;
    ui.messages.clear();
    ui.msgAnswers = {MsgAnswer::Yes};  // overwrite
    return mnuFavoAdd(state, window, values, favtest::answeringDialog(name, group), ui);
  }
  // Expects one message in total, so callers clear the list before the action they check. The
  // ASSERT leaves only this helper, which protects the index below, and the calling test goes on.
  void expectRefusedWithMessage(const HostileName& c) {
    const auto texts = ui.messageTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find(reasonOf(c.files)), std::string::npos) << texts[0];
  }
};

TEST_F(HostileFavoriteTest, AddStoresNameGroupAndAuthorExactlyOrRefuses) {
  for (const HostileName& c : hostileNames()) {
    SCOPED_TRACE(c.label);
    db().Execute("delete from お気に入り");
    // Each case puts the hostile text in one field and plain texts in the other two, so a failure
    // belongs to the column named first. For a''b the second case adds name N, group a''b and
    // author 作者.
    const std::pair<std::string, std::array<std::string, 3>> fields[] = {
        {"名称", {c.text, "G", "作者"}}, {"グループ名", {"N", c.text, "作者"}}, {"作者名", {"N", "G", c.text}}};
    for (const auto& [column, v] : fields) {
      SCOPED_TRACE(column);
      const FavoAddOutcome outcome = add(v[0], v[1], v[2]);
      if (filesHold(c)) {
        EXPECT_EQ(outcome, FavoAddOutcome::Stored);
        // The two checks complete each other: the database must match the text by comparison, and
        // the value read back must equal it byte for byte.
        EXPECT_EQ(rowsWith(column, c.text), 1);
        EXPECT_EQ(onlyRow(column), c.text);
        // The group and author cases both use the name N. Without this delete the second would
        // meet the first one's row, and the count of one would no longer tell what this add did.
        db().Execute("delete from お気に入り");
      } else {
        EXPECT_EQ(outcome, FavoAddOutcome::Failed);
        expectRefusedWithMessage(c);
        EXPECT_EQ(count("お気に入り"), 0);
      }
    }
  }
}

TEST_F(HostileFavoriteTest, TheDialogRefusesAtOkAndKeepsTheDialogOpen) {
  for (const HostileName& c : hostileNames()) {
    SCOPED_TRACE(c.label);
    // The name is placed in values before the dialog is built and loaded, so OK is the first step
    // here that can refuse it.
    values = {FavoMode::Add, c.text};
    FavoriteTreeModel dialog(values);
    dialog.Form_Load(db());
    ui.messages.clear();
    const DialogClose close = dialog.OKButton_Click(db(), ui);
    EXPECT_EQ(close, filesHold(c) ? DialogClose::Close : DialogClose::Stay);
    if (filesHold(c))
      EXPECT_EQ(values.strFavoName, c.text);
    else
      expectRefusedWithMessage(c);
  }
}

// One favorite passes through the whole table. An accepted name stays in the row and is the
// starting value of the next round, so the expected old value is read from the store before each
// edit instead of being fixed.
TEST_F(HostileFavoriteTest, OrganizerRenameGroupChangeAndAuthorEdit) {
  ASSERT_EQ(add("元", "G", "作者"), FavoAddOutcome::Stored);
  FavoriteOrganizerModel organizer;
  organizer.Form_Load(db(), state.colors);
  // These are grid columns of the organizer, paired below with the table columns they edit. The
  // name column comes from the model; 2 and 32 are written out here and have to follow its grid.
  constexpr long kGroup = 2, kName = FavoriteOrganizerModel::kNameColumn, kAuthor = 32;
  for (const HostileName& c : hostileNames()) {
    SCOPED_TRACE(c.label);
    for (const auto& [column, field] : {std::pair{kName, "名称"}, std::pair{kGroup, "グループ名"},
                                        std::pair{kAuthor, "作者名"}}) {
      SCOPED_TRACE(field);
      const std::string before = onlyRow(field);
      // The refusal is asked for first and editCell is called only when it is empty. For a refused
      // name the test shows that asking alone leaves the row as it was.
      const std::string refusal = organizer.editRefusal(column, 1, c.text, db());
      if (!filesHold(c)) {
        EXPECT_NE(refusal.find(reasonOf(c.files)), std::string::npos) << refusal;
        EXPECT_EQ(onlyRow(field), before);
        continue;
      }
      ASSERT_EQ(refusal, "");
      ASSERT_TRUE(organizer.editCell(column, 1, c.text, db(), state.colors));
      // An accepted edit has to reach both the store and the visible cell.
      EXPECT_EQ(rowsWith(field, c.text), 1);
      EXPECT_EQ(organizer.vaSpread1.text(column, 1), c.text);
    }

    ui.messages.clear();
    // The cell edit above has already stored an accepted name as the group. Without this reset the
    // search below would find it even if changeGroup did nothing, and a refused name would have no
    // known group to compare with.
    db().Execute("update お気に入り set グループ名 = 'G'");
    ui.inputAnswers = {c.text};
    organizer.changeGroup(1, 1, db(), state.colors, ui);
    if (filesHold(c)) {
      EXPECT_TRUE(ui.messages.empty());
      EXPECT_EQ(rowsWith("グループ名", c.text), 1);
    } else {
      expectRefusedWithMessage(c);
      EXPECT_EQ(onlyRow("グループ名"), "G");
    }
  }
}

TEST_F(HostileFavoriteTest, DialogRenamesAndGroupsAreStoredExactlyOrRefused) {
  for (const HostileName& c : hostileNames()) {
    SCOPED_TRACE(c.label);
    db().Execute("delete from お気に入り");
    ASSERT_EQ(add("元", "G", "作者"), FavoAddOutcome::Stored);
    values = {FavoMode::Organize, ""};
    FavoriteTreeModel tree(values);
    tree.Form_Load(db());
    // Returns the index of the first node with this text, or -1, which the assertions after the
    // lookup catch before the index is used.
    const auto nodeOf = [&](const std::string& text) {
      for (std::size_t i = 0; i < tree.nodes().size(); ++i)
        if (tree.nodes()[i].text == text) return static_cast<int>(i);
      return -1;
    };
    // Both nodes are looked up before any edit, since an accepted name replaces the label they are
    // found by.
    const int favorite = nodeOf("元"), group = nodeOf("G");
    ASSERT_GE(favorite, 0);
    ASSERT_GE(group, 0);
    // A refused text never reaches Tree_AfterLabelEdit, so that node keeps its old label. Accepted
    // texts are given to the favorite and its group alike, which also covers equal names on both
    // levels.
    for (const int node : {favorite, group}) {
      const std::string refusal = tree.labelEditRefusal(node, c.text);
      if (!filesHold(c)) {
        EXPECT_NE(refusal.find(reasonOf(c.files)), std::string::npos) << refusal;
        continue;
      }
      EXPECT_EQ(refusal, "");
      tree.Tree_AfterLabelEdit(node, c.text);
    }
    // The store is read only after OK. OK has to close the dialog even when both edits were
    // refused, and the row then still holds 元 and G.
    ASSERT_EQ(tree.OKButton_Click(db(), ui), DialogClose::Close);
    EXPECT_EQ(onlyRow("名称"), filesHold(c) ? c.text : "元");
    EXPECT_EQ(onlyRow("グループ名"), filesHold(c) ? c.text : "G");
  }
}

TEST_F(HostileFavoriteTest, ExportAndImportGiveBackEveryNameGroupAndAuthor) {
  // The names in the table differ from one another, so no add overwrites another and the size of
  // this list is also the number of rows to export and import.
  std::vector<std::string> stored;
  for (const HostileName& c : hostileNames()) {
    if (!filesHold(c)) continue;
    ASSERT_EQ(add(c.text, c.text, c.text), FavoAddOutcome::Stored) << c.label;
    stored.push_back(c.text);
  }
  // The columns are captured before the export, as the table is emptied before the import and the
  // rows can then come only from the file.
  std::vector<std::vector<std::string>> before;
  for (const std::string& name : stored) before.push_back(favtest::favoriteColumns(db(), name));

  ui.fileAnswers = {dir.file("hostile.kva")};
  ASSERT_EQ(subFavoExport(state, "", ui), static_cast<int>(stored.size()));
  db().Execute("delete from お気に入り");
  ui.fileAnswers = {dir.file("hostile.kva")};
  const FavoImportOutcome outcome = subFavoImport(state, "", "", values, ui);
  ASSERT_TRUE(outcome.completed) << outcome.error;
  EXPECT_EQ(outcome.stored, static_cast<int>(stored.size()));
  for (std::size_t i = 0; i < stored.size(); ++i) {
    SCOPED_TRACE(stored[i]);
    EXPECT_EQ(rowsWith("名称", stored[i]), 1);
    EXPECT_EQ(favtest::favoriteColumns(db(), stored[i]), before[i]);
  }
}

TEST_F(HostileFavoriteTest, AnImportTheStoreCannotTakeStopsAtItsLine) {
  // A name that fits alone grows past 50 characters with the prefix; one
  // over 50 characters in the file itself stops the same way.
  const std::string fifty = repeated("名", 50);
  // In the first case 50 characters plus the three of the prefix make 53. In the second the file
  // itself holds 51 and the prefix is empty.
  const struct {
    std::string name, prefix;
  } cases[] = {{fifty, "複製_"}, {fifty + "名", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix);
    db().Execute("delete from お気に入り");
    ASSERT_EQ(add("先", "G", "作者"), FavoAddOutcome::Stored);
    // The store refuses 51 characters, so the favorite is added with the first 50. The cut is in
    // bytes: 名 takes three in UTF-8, and 150 bytes end on a character boundary.
    ASSERT_EQ(add(c.name.substr(0, 50 * 3), "G", "作者"), FavoAddOutcome::Stored);
    ui.fileAnswers = {dir.file("one.kva")};
    // The order matters: 先 has to come before the long name so that one favorite is already
    // imported when the import stops. In byte order it does.
    ASSERT_EQ(subFavoExport(state, "order by 名称", ui), 2);
    auto lines = readCp932Lines(dir.file("one.kva"));
    // Puts the full name back into the exported file. In the first case old and new line are equal
    // and the file keeps its content; in the second the name line grows from 50 to 51 characters.
    for (std::string& line : lines)
      if (line == "T000," + c.name.substr(0, 50 * 3)) line = "T000," + c.name;
    writeCp932Lines(dir.file("one.kva"), lines);
    // The reported line counts from 1 and the iterator distance from 0, hence the added one.
    const long nameLine =
        static_cast<long>(std::find(lines.begin(), lines.end(), "T000," + c.name) - lines.begin()) + 1;
    db().Execute("delete from お気に入り");
    ui.fileAnswers = {dir.file("one.kva")};
    const FavoImportOutcome outcome = subFavoImport(state, "", c.prefix, values, ui);
    EXPECT_FALSE(outcome.completed);
    EXPECT_EQ(outcome.stoppedAtLine, nameLine);
    EXPECT_NE(outcome.error.find("50文字以内"), std::string::npos) << outcome.error;
    EXPECT_NE(outcome.error.find(dir.file("one.kva")), std::string::npos) << outcome.error;
    EXPECT_EQ(count("お気に入り"), 1);  // the favorite before it stays
  }
}

// A condition text names favorites and groups on comma lists (K006, MODE)
// and the author on K007: every name the favorites take comes back, commas
// included.
TEST_F(HostileFavoriteTest, ConditionTextsCarryTheNamesTheyReference) {
  for (const HostileName& c : hostileNames()) {
    // Names the favorites refuse cannot be referenced by a condition text, so they are left out.
    if (!filesHold(c)) continue;
    SCOPED_TRACE(c.label);
    AnalysisWindowModel saved;
    test::prepareConditionGrid(saved);
    saved.setAnalysisKind(AnalysisKind::PairPartnerFlow);
    saved.txtJiku = c.text;
    saved.chkJikuGroup = true;
    saved.txtFavorite = c.text;
    saved.chkFavorite = true;
    saved.chkFavoGroup = true;
    saved.cboHaving = {">", "3"};
    saved.txtUser = c.text;
    const std::string text = funJoukenText(state, saved);

    // The text is loaded into a new window, so a value found there came from the text and not from
    // the window that was saved.
    AnalysisWindowModel loaded;
    test::prepareConditionGrid(loaded);
    subJoukenLoad(state, loaded, text, JoukenLoadMode::Text);
    EXPECT_EQ(loaded.txtJiku, c.text);
    // The flags and the having pair are compared as well as the names: if the comma in 東京,中山 were
    // taken as a separator, the fields after it on the same list would shift.
    EXPECT_TRUE(loaded.chkJikuGroup);
    EXPECT_EQ(loaded.txtFavorite, c.text);
    EXPECT_TRUE(loaded.chkFavorite);
    EXPECT_TRUE(loaded.chkFavoGroup);
    EXPECT_EQ(loaded.cboHaving[0], ">");
    EXPECT_EQ(loaded.cboHaving[1], "3");
    EXPECT_EQ(loaded.txtUser, c.text);
  }
}

TEST_F(HostileFavoriteTest, ListLayoutNamesAreStoredAndFoundExactly) {
  // The layout table is created from the store's own statements, so the test runs on that schema
  // and not on a copy of it.
  for (const std::string& sql : store::initialStoreStatements())
    if (sql.find("TABLE 一覧表示設定") != std::string::npos) db().Execute(sql);
  // No row is skipped and no refusal is expected: a layout name has to be saved even with a line
  // break, with 51 characters or with characters outside CP932.
  for (const HostileName& c : hostileNames()) {
    SCOPED_TRACE(c.label);
    ListLayoutEditor editor;
    editor.activate(db());
    editor.newLayout(c.text);
    ASSERT_TRUE(editor.save(db()));

    // A second editor reads the layouts from the database, so the name and the items cannot come
    // from the memory of the first.
    ListLayoutEditor reopened;
    reopened.activate(db());
    const auto at = std::find(reopened.cboIchiran.begin(), reopened.cboIchiran.end(), c.text);
    ASSERT_NE(at, reopened.cboIchiran.end());
    reopened.selectLayout(db(), static_cast<int>(at - reopened.cboIchiran.begin()));
    EXPECT_EQ(reopened.List1, editor.List1);
    const LayoutQuery query = funIchiranSql(state, window, c.text);
    // There is one width more than the layout has items, less the items the query could not
    // resolve: five items with one unknown give five widths. Adding before subtracting keeps the
    // unsigned result from wrapping.
    EXPECT_EQ(query.widths.size(), editor.List1.size() + 1 - query.unknownItems.size());

    // Deleting through the editor also has to find the row by its exact name, and it leaves the
    // table empty for the next round.
    reopened.deleteLayout(db());
    EXPECT_EQ(count("一覧表示設定"), 0);
  }
}

// Aggregated favorites: the name is a table name, so only plain names are
// taken; every other one is refused with a message before anything changes.
class HostileSyukeiTest : public ::testing::Test, public marktest::MarkStoreFixture {};

TEST_F(HostileSyukeiTest, PlainNamesAreCreatedEveryOtherIsRefused) {
  AnalysisWindowModel window;
  // A result of one key and one count with a single row is enough to make an aggregated favorite.
  Grid& result = window.vaSpread2;
  result.setColumnCount(2);
  result.setTitle(1, "距離");
  result.setTitle(2, "総件数");
  result.setRowCount(1);
  result.setText(1, 1, "1200～1600");
  result.setInteger(2, 1, 10);
  window.txtKomoku[0] = "距離";
  for (const HostileName& c : hostileNames()) {
    SCOPED_TRACE(c.label);
    ui.messages.clear();
    ui.inputAnswers = {c.text};
    const syukei::SyukeiAddResult added = syukei::mnuSyukeiFavoAdd(state, window, ui);
    // The files verdict plays no part here: 𠮷野家 and 馬😀 are created although the favorite paths
    // refuse them.
    if (c.plainTableName) {
      EXPECT_EQ(added.outcome, syukei::SyukeiAddOutcome::Created);
      db::Statement find = db().prepare("select count(*) from 集計お気に入り where 名称 = ?");
      find.bind(1, c.text);
      find.step();
      EXPECT_EQ(find.columnInt(0), 1);
      // Creating has two effects, a row in the list of aggregated favorites and a table carrying
      // the name itself; both are checked.
      EXPECT_TRUE(db().tableExists(c.text));
    } else {
      EXPECT_EQ(added.outcome, syukei::SyukeiAddOutcome::NameRefused);
      ASSERT_EQ(ui.messageTexts().size(), 1u);
      EXPECT_NE(ui.messageTexts()[0].find("集計お気に入り名称に使えません"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace kv::analyzer
