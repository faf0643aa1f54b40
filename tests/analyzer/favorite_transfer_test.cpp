// Export files and import: the T lines, a round trip with a name prefix,
// blocks inheriting T001 … T003, a group override, an import that stops
// halfway, and opening a whole group.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>

#include "analyzer/core/favorites/favorite_add.h"
#include "analyzer/core/favorites/favorite_export.h"
#include "analyzer/core/favorites/favorite_import.h"
#include "analyzer/core/favorites/favorite_open.h"
#include "common/text/cp932.h"
#include "tests/analyzer/favorite_test_support.h"

namespace kv::analyzer::favtest {
namespace {

// Sends favorites through subFavoExport and subFavoImport by way of CP932 files in the fixture's
// directory. A favorite enters the store either through store(), which fills the window and the
// dialog values and calls subFavoAdd, or through an import of hand-written lines. Results are read
// back from the exported lines, the import outcome, the お気に入り table and the error log. File names
// and message answers come from lists in ui, so they must be put there before the call that asks
// for them.
class FavoriteTransferTest : public FavoriteFixture {
 protected:
  // The values of a favorite travel by two ways: comment, author and conditions through the
  // window; name, group, flag and colour through values. Both must be filled before subFavoAdd.
  void store(const std::string& name, const std::string& group, bool shown, std::int32_t color,
             const std::string& comment, const std::string& author) {
    // One test stores several favorites from the same window, so the grid is prepared again before
    // the condition of the next one is added.
    test::prepareConditionGrid(window);
    condition("距離", 0, "1600,2000", "1600～2000");
    window.txtComment = comment;
    window.txtUser = author;
    values = {FavoMode::Add, name, group, shown, color};
    // No analysis is run before this add, and a Yes is queued for a question subFavoAdd may ask.
    // The loop over the awkward comments below calls analyse() instead and queues no answer.
    ui.msgAnswers = {MsgAnswer::Yes};
    // A failing ASSERT_TRUE returns only from store(), which must therefore be void; the calling
    // test goes on after it.
    ASSERT_TRUE(subFavoAdd(state, window, values, ui));
  }
  // The where text is a whole clause with its WHERE and may end in an order by; empty text exports
  // every favorite. The result is the number of favorites written, or nullopt when no file was
  // chosen.
  std::optional<int> exportTo(const std::string& path, const std::string& where = "") {
    ui.fileAnswers = {path};
    return subFavoExport(state, where, ui);
  }
  // An empty group keeps the groups of the file, and an empty prefix keeps its names.
  FavoImportOutcome importFrom(const std::string& path, const std::string& group = "", const std::string& prefix = "") {
    ui.fileAnswers = {path};
    return subFavoImport(state, group, prefix, values, ui);
  }
  void writeFile(const std::string& path, const std::vector<std::string>& lines) { writeCp932Lines(path, lines); }
  std::string column(const std::string& name, const std::string& col) {
    return value("select " + col + " from お気に入り where 名称 = " + std::string("'") + name + "'");
  }
};

TEST_F(FavoriteTransferTest, ExportWritesTheFourTLinesBeforeEachConditionText) {
  store("赤", "G1", true, 255, "コメント", "作者");
  store("無色", "G1", false, kNoFavoriteColor, "", "");
  // store() has already written a colour, so Null is put in directly. The export must then write
  // the number -2147483643 for it instead of an empty T003.
  db().Execute("update お気に入り set 色 = Null where 名称 = '無色'");
  // The order by fixes which block comes first: 無 (U+7121) sorts before 赤 (U+8D64), so the file
  // starts with 無色.
  ASSERT_EQ(exportTo(dir.file("out.kva"), "WHERE グループ名 = 'G1' order by 名称"), 2);
  const auto lines = readCp932Lines(dir.file("out.kva"));
  const std::vector<std::string> starts = {"T000,無色", "T001,G1", "T002,False", "T003,-2147483643", "MODE,"};
  // rfind with position 0 can match only at the start, so this is a prefix test; the MODE line may
  // go on after the comma.
  for (std::size_t i = 0; i < starts.size(); ++i) EXPECT_EQ(lines[i].rfind(starts[i], 0), 0u) << lines[i];
  // Without a match the distance equals lines.size(), and the assertion below stops the test
  // before that number is used as an index.
  const auto second = std::find(lines.begin(), lines.end(), "T000,赤") - lines.begin();
  ASSERT_LT(second, static_cast<long>(lines.size()));
  EXPECT_EQ(lines[second + 2], "T002,True");
  // A positive number has a blank where the minus sign of a negative one stands: "T003, 255" but
  // "T003,-2147483643".
  EXPECT_EQ(lines[second + 3], "T003, 255");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "K005,コメント"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "K007,作者"), lines.end());
  // Bytes are CP932 with CR LF.
  EXPECT_NE(readFileBytes(dir.file("out.kva")).find("T002,True\r\n"), std::string::npos);
}

// Both text boxes are filled in all four cases, so only the ticks can decide whether a prefix or a
// group is passed on.
TEST(FavoInportDialogModelTest, OnlyTickedBoxesReachTheImport) {
  const struct {
    bool chkName, chkGroup;
    const char *prefix, *group;
  } cases[] = {{false, false, "", ""}, {true, false, "旧_", ""}, {false, true, "", "取込"}, {true, true, "旧_", "取込"}};
  for (const auto& c : cases) {
    FavoInportDialogModel dialog{c.chkName, "旧_", c.chkGroup, "取込"};
    EXPECT_EQ(dialog.namePrefix(), c.prefix);
    EXPECT_EQ(dialog.groupOverride(), c.group);
    EXPECT_EQ(dialog.frmNameVisible(), c.chkName);
    EXPECT_EQ(dialog.frmGroupVisible(), c.chkGroup);
  }
}

TEST_F(FavoriteTransferTest, NoFileChosenExportsNothing) {
  store("赤", "G1", true, 255, "", "作者");
  // nullopt stands for a file dialog closed without a choice. The export hands it on, which
  // differs from a count of 0.
  ui.fileAnswers = {std::nullopt};
  EXPECT_EQ(subFavoExport(state, "", ui), std::nullopt);
}

TEST_F(FavoriteTransferTest, ExportThenImportWithAPrefixMakesASecondFavorite) {
  // The apostrophes in group and author must survive both the SQL statements and the file.
  store("本命", "Owner's", false, 16711680, "人気薄狙い", "O'Neil");
  ASSERT_EQ(exportTo(dir.file("x.kva")), 1);
  const auto outcome = importFrom(dir.file("x.kva"), "", "複製_");
  EXPECT_TRUE(outcome.completed);
  EXPECT_EQ(outcome.stored, 1);
  ASSERT_EQ(count("お気に入り"), 2);
  for (const char* col : {"グループ名", "表示", "色", "コメント", "作者名", "総件数", "ＷＨＥＲＥ文"})
    EXPECT_EQ(column("複製_本命", col), column("本命", col)) << col;
  EXPECT_EQ(column("複製_本命", "グループ名"), "Owner's");
}

TEST_F(FavoriteTransferTest, BlocksWithoutTLinesInheritThePreviousOnesAndTheGroupCanBeOverridden) {
  // 二 has no T lines but T000 and takes group, flag and colour from 一. 三 changes the flag alone.
  // The conditions are not handed on: each block brings its own J002.
  std::vector<std::string> lines = {"T000,一", "T001,G", "T002,True", "T003, 255", "MODE, 0", "J002,1600,2000",
                                    "T000,二", "MODE, 0", "J002,1000,1200",
                                    "T000,三", "T002,False", "MODE, 0", "J002,1000,3600"};
  writeFile(dir.file("in.kva"), lines);
  auto outcome = importFrom(dir.file("in.kva"));
  EXPECT_EQ(outcome.stored, 3);
  EXPECT_EQ(column("二", "グループ名"), "G");
  EXPECT_EQ(column("二", "色"), "255");
  // True is stored as -1 and False as 0.
  EXPECT_EQ(column("二", "表示"), "-1");
  EXPECT_EQ(column("三", "表示"), "0");
  EXPECT_NE(column("二", "ＷＨＥＲＥ文").find("1000"), std::string::npos);

  // All three names exist after the first import, so each block asks once, in the order of the
  // file.
  ui.msgAnswers = {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Yes};  // overwrite 一 and 三, keep 二
  outcome = importFrom(dir.file("in.kva"), "新グループ");
  EXPECT_EQ(outcome.stored, 2);
  EXPECT_EQ(outcome.declined, 1);
  EXPECT_EQ(column("一", "グループ名"), "新グループ");
  EXPECT_EQ(column("二", "グループ名"), "G");
}

TEST_F(FavoriteTransferTest, AFailureHalfwayKeepsWhatWasStoredAndSaysWhereItStopped) {
  writeFile(dir.file("bad.kva"), {"T000,一", "T001,G", "MODE, 0", "J002,1600,2000", "T000,二", "T003,赤",
                                  "MODE, 0", "T000,三", "MODE, 0"});
  const auto outcome = importFrom(dir.file("bad.kva"));
  EXPECT_FALSE(outcome.completed);
  EXPECT_EQ(outcome.stored, 1);
  EXPECT_EQ(outcome.stoppedAtLine, 6);
  EXPECT_EQ(count("お気に入り"), 1);
  EXPECT_EQ(column("一", "グループ名"), "G");
  // The entry must name both the file and the line, so that a user can find the place in the text.
  const auto& last = errorLogger().entries().back();
  EXPECT_EQ(last.procedure, "subFavoImport");
  EXPECT_NE(last.error.description.find(dir.file("bad.kva") + " 行 6"), std::string::npos) << last.error.description;
}

TEST_F(FavoriteTransferTest, AStoreFailureNamesTheLineOfTheFavoriteThatFailed) {
  writeFile(dir.file("in.kva"), {"T000,一", "MODE, 0", "J002,1600,2000", "T000,二", "MODE, 0", "J002,1600,2000"});
  // The trigger makes the database refuse 二 although its block is well formed, so the failure
  // arises while storing and not while reading the lines.
  ASSERT_EQ(sqlite3_exec(db().handle(),
                         "CREATE TRIGGER refuse BEFORE INSERT ON お気に入り WHEN NEW.名称 = '二' BEGIN "
                         "SELECT RAISE(ABORT, 'refused'); END",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  const auto outcome = importFrom(dir.file("in.kva"));
  EXPECT_FALSE(outcome.completed);
  EXPECT_EQ(outcome.stored, 1);
  EXPECT_EQ(outcome.stoppedAtLine, 4);
  EXPECT_EQ(count("お気に入り"), 1);
}

TEST_F(FavoriteTransferTest, HostileCommentsAndAuthorsComeBackIdenticalAndInventNoFavorite) {
  // Commas separate the fields of a line, and a line break followed by "T000," looks like the
  // start of another favorite. "100%0A%" looks like an escaped line break but is plain text and
  // must come back unchanged.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"逃げ馬,良馬場のみ", "山田,太郎"},
      {"一行目\r\n二行目", "作者"},
      {"一行目\n二行目", "作者"},
      {"メモ\r\nT000,ghost", "作者"},
      {"メモ\nT000,ghost2\nT002,True", "作者"},
      {"全角，読点", "山田，花子"},
      {std::string(255, 'c'), std::string(40, 'a')},
      {"100%0A%", "作者"},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    test::prepareConditionGrid(window);
    condition("距離", 0, "1600,2000", "1600～2000");
    analyse();
    window.txtComment = cases[i].first;
    window.txtUser = cases[i].second;
    // Flag and colour change with i, so a value taken over from the neighbouring block would show
    // in the comparison below.
    values = {FavoMode::Add, "元" + std::to_string(i), "G", i % 2 == 0, static_cast<std::int32_t>(i)};
    ASSERT_TRUE(subFavoAdd(state, window, values, ui));
  }
  ASSERT_EQ(exportTo(dir.file("all.kva")), static_cast<int>(cases.size()));
  const auto outcome = importFrom(dir.file("all.kva"), "", "複製_");
  EXPECT_TRUE(outcome.completed) << outcome.error;
  EXPECT_EQ(outcome.stored, static_cast<int>(cases.size()));
  // Eight favorites and their eight copies make 16; a ghost read out of a comment would raise the
  // count.
  EXPECT_EQ(count("お気に入り"), static_cast<long>(2 * cases.size())) << "no favorite more than exported";
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string name = "元" + std::to_string(i);
    EXPECT_EQ(favoriteColumns(db(), "複製_" + name), favoriteColumns(db(), name)) << cases[i].first;
    // The comparison of the two rows would also pass if subFavoAdd had damaged the text before the
    // export, so the copy is checked against the input as well.
    EXPECT_EQ(column("複製_" + name, "コメント"), cases[i].first);
    EXPECT_EQ(column("複製_" + name, "作者名"), cases[i].second);
  }
  EXPECT_TRUE(test::loggedErrors().empty());
}

TEST_F(FavoriteTransferTest, AnImportedSetWhoseWhereTextCannotBeBuiltStopsTheImportBeforeItIsStored) {
  writeFile(dir.file("in.kva"), {"T000,一", "MODE, 0", "J002,1600,2000", "T000,二", "MODE, 0", "J002,1600,2000",
                                 "K006,消えた,0,0,>=,3", "T000,三", "MODE, 0", "J002,1600,2000"});
  const auto outcome = importFrom(dir.file("in.kva"));
  EXPECT_FALSE(outcome.completed);
  EXPECT_EQ(outcome.stored, 1);
  EXPECT_EQ(outcome.stoppedAtLine, 4);
  EXPECT_EQ(count("お気に入り"), 1);
  EXPECT_EQ(outcome.error,
            "条件からＷＨＥＲＥ文を作成できません。お気に入り指定＝［消えた］：このお気に入りは登録されていません (" +
                dir.file("in.kva") + " 行 4)");
  std::vector<std::string> procedures;
  for (const auto& entry : errorLogger().entries()) procedures.push_back(entry.procedure);
  // Comparing the whole list fixes number and order: funWhere logs the cause first, then
  // subFavoImport logs where it stopped.
  EXPECT_EQ(procedures, (std::vector<std::string>{"funWhere", "subFavoImport"}));
}

TEST_F(FavoriteTransferTest, AFileWithoutT000StoresNothing) {
  // Lines before the first T000 belong to no favorite. The import runs to the end and counts
  // nothing, which is not treated as a failure.
  writeFile(dir.file("none.kva"), {"T001,G", "MODE, 0", "J002,1600,2000"});
  const auto outcome = importFrom(dir.file("none.kva"));
  EXPECT_TRUE(outcome.completed);
  EXPECT_EQ(outcome.stored, 0);
  EXPECT_EQ(count("お気に入り"), 0);
}

TEST_F(FavoriteTransferTest, OpeningAGroupOpensOneWindowPerFavorite) {
  store("甲", "G", true, 0, "c1", "a1");
  store("乙", "G", true, 0, "", "");
  store("丙", "他", true, 0, "", "");
  // kAllGroup in place of a name asks for the whole group; 丙 lies in another group and must stay
  // closed.
  const auto windows = subFavoOpen(state, {FavoMode::Open, kAllGroup, "G"});
  ASSERT_EQ(windows.size(), 2u);
  std::vector<std::string> captions{windows[0]->Caption, windows[1]->Caption};
  // Sorting makes the check independent of the order in which the windows are opened. 乙 comes
  // before 甲 by code point.
  std::sort(captions.begin(), captions.end());
  EXPECT_EQ(captions, (std::vector<std::string>{"乙", "甲"}));
  const auto one = subFavoOpen(state, {FavoMode::Open, "甲", "G"});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0]->txtComment, "c1");
  EXPECT_EQ(one[0]->vaSpread3.text(3, 1), "距離");
}

}  // namespace
}  // namespace kv::analyzer::favtest
