// The favorites commands of KVAnalyze end to end: the built program on an app
// folder with one generated year of races (seed 1), a condition file, then
// add, a refused and an accepted overwrite, export, import with a prefix and
// an apostrophe group, recalculation of that group and the no-late-info copy.

#include <gtest/gtest.h>

#include <filesystem>

#include "analyzer/core/files/comment_lines.h"
#include "common/db/connection.h"
#include "common/text/cp932.h"
#include "tests/analyzer/favorite_test_support.h"
#include "tests/support/app_folder.h"

namespace kv::analyzer {
namespace {

using kv::test::shellQuoted;

// Drives the built program as a user would: run() starts it on a temporary app folder, and query()
// reads the store directly to see what the command left there. SetUp generates the races, lays out
// the folder and writes the condition file the tests add from. Within a test the runs build on
// each other through the store and the exported files, so their order matters. The exit codes
// expected are 0 for success, 2 for bad arguments, 3 for a failure and 4 for an overwrite that was
// not confirmed.
class FavoriteBatchTest : public ::testing::Test {
 protected:
  // The order of these members counts: folder is built from dir, and data and app refer to strings
  // inside folder, so each must be declared after what it uses.
  kv::test::TempDir dir;
  kv::test::AppFolder folder{dir};
  const std::string& data = folder.data;
  const std::string& app = folder.app;
  std::string out, err;

  // Adds the same author to each command and replaces out and err, so a check on either refers to
  // the latest run only.
  int run(const std::string& args) {
    kv::test::ProgramRun r = folder.run(KV_ANALYZE_BIN, args + " --user 作者");
    out = r.out;
    err = r.err;
    return r.exitCode;
  }


  void SetUp() override {
    // A failed assertion here keeps the test body from running, so no test starts without races.
    ASSERT_TRUE(kv::test::generateRaceData(KV_RACEGEN_BIN, data, "--years 1 --seed 1")) << "kvracegen failed";
    folder.layOut(KV_INIT_STORE_FILE);
    // 東京 and 中山, 1200 m to 1600 m (catalog items 0 and 7).
    writeFileBytes(dir.file("cond.kvb"), utf8ToCp932("MODE, 0,,0\r\nJ000,0,0,0,0,1,1,0,0,0,0\r\nJ007,1200,1600\r\n"));
  }

  // Opens the store anew on each call and returns the rows as text, with "|" between fields and a
  // line feed after each row, such as "G|0|255\n". No rows give an empty string, so an extra or a
  // missing row changes the comparison.
  std::string query(const std::string& sql) {
    auto store = db::Connection::open(app + "/KVAnalyze.mdb");
    auto rows = store->openSnapshot(sql);
    std::string text;
    for (; !rows->eof(); rows->MoveNext())
      for (int i = 0; i < rows->fieldCount(); ++i) text += db::toText(rows->field(i)) + (i + 1 < rows->fieldCount() ? "|" : "\n");
    return text;
  }
};

// One favorite passes through the commands in turn. Its name holds an apostrophe and a space,
// which must survive the shell, the SQL and the exported file.
TEST_F(FavoriteBatchTest, AddExportImportRecalcAndConvert) {
  const std::string name = "Owner's 東京";
  ASSERT_EQ(run("--favorite-add cond.kvb --name " + shellQuoted(name) + " --group G --color 255"), 0) << err;
  // Without --yes the overwrite question counts as declined: the program prints it, ends with 4
  // and leaves group G in place.
  EXPECT_EQ(run("--favorite-add cond.kvb --name " + shellQuoted(name) + " --group H"), 4) << err;
  EXPECT_NE(err.find("既に登録されています。上書きしますか？"), std::string::npos);
  EXPECT_EQ(query("select グループ名 from お気に入り"), "G\n");
  // An accepted overwrite changes what the arguments name. Neither group nor colour is given here,
  // so both stay as stored, while --hidden sets 表示 to 0.
  EXPECT_EQ(run("--favorite-add cond.kvb --name " + shellQuoted(name) + " --yes --hidden"), 0) << err;
  EXPECT_EQ(query("select グループ名, 表示, 色 from お気に入り"), "G|0|255\n");  // group and colour kept

  ASSERT_EQ(run("--favorite-export out.kva --names " + shellQuoted(name)), 0) << err;
  EXPECT_EQ(readCp932Lines(dir.file("out.kva"))[0], "T000," + name);
  // The prefix keeps the copy from meeting its original, and --group takes precedence over the
  // group in the file. Hidden state and colour come from the file. The last column of the query is
  // a comparison, so its 1 means that the copy has the same 総件数 as the original.
  ASSERT_EQ(run("--favorite-import out.kva --prefix 複製_ --group " + shellQuoted("新'組")), 0) << err;
  EXPECT_EQ(query("select 名称, グループ名, 表示, 色, 総件数 = (select 総件数 from お気に入り where グループ名 = 'G') "
                  "from お気に入り where グループ名 <> 'G'"),
            "複製_" + name + "|新'組|0|255|1\n");

  // With each count at zero, a count above zero afterwards marks the favorites that were
  // recalculated. Only the copy in the chosen group may show one.
  db::Connection::open(app + "/KVAnalyze.mdb")->Execute("update お気に入り set 総件数 = 0");
  ASSERT_EQ(run("--recalc --group " + shellQuoted("新'組")), 0) << err;
  EXPECT_NE(out.find("再計算しました: 1 件"), std::string::npos) << out;
  EXPECT_EQ(query("select 名称 from お気に入り where 総件数 > 0"), "複製_" + name + "\n");

  // Both favorites are copied. The author searched for is the one run() passes to each command.
  ASSERT_EQ(run("--choku-convert"), 0) << err;
  EXPECT_EQ(query("select count(*) from お気に入り直前なし where 作者名 = '作者'"), "2\n");
}

// 芝 only, joined to a favorite that is not stored (race level off, so the
// HAVING texts are not used).
const char* kUnbuildable = "MODE, 0,,0\r\nJ006,1,0\r\nK006,nofav,0,0,>=,3\r\n";
// Searched for as a part of err, because recalculation and conversion put the favorite's name in
// front of it.
const char* kUnbuildableMessage =
    "条件からＷＨＥＲＥ文を作成できません。お気に入り指定＝［nofav］：このお気に入りは登録されていません";

// A condition that cannot be built must stop each command before it writes. The first half offers
// such conditions from files, the second half has one already in the store.
TEST_F(FavoriteBatchTest, AConditionWhoseWhereTextCannotBeBuiltChangesNoStoredFavorite) {
  ASSERT_EQ(run("--favorite-add cond.kvb --name 良い"), 0) << err;
  ASSERT_EQ(run("--favorite-add cond.kvb --name 壊れ"), 0) << err;
  // The link is put in by SQL because adding such a condition is refused. The replacement works
  // only if the stored text holds exactly this unlinked K006 line, which the assertion below
  // confirms.
  db::Connection::open(app + "/KVAnalyze.mdb")
      ->Execute("update お気に入り set 条件 = replace(条件, 'K006,,0,0,,', 'K006,nofav,0,0,>=,3') where 名称 = '壊れ'");
  // Takes all columns in a fixed order, so that any write, even one that only renews the time,
  // shows as a difference.
  const std::string all = "select * from お気に入り order by 名称";
  const std::string before = query(all);
  ASSERT_NE(before.find("K006,nofav,"), std::string::npos);

  writeFileBytes(dir.file("bad.kvb"), utf8ToCp932(kUnbuildable));
  // The import file is a favorite's T lines followed by the same condition text as in the other
  // file.
  writeFileBytes(dir.file("bad.kva"), utf8ToCp932(std::string("T000,取込\r\nT001,G\r\nT002,True\r\nT003, 0\r\n") +
                                                  kUnbuildable));
  // The commands cover overwriting a stored favorite, adding a new one and importing. Where --yes
  // is given, an unanswered overwrite question cannot be the cause of the stop.
  for (const std::string& command : {std::string("--favorite-add bad.kvb --name 良い --yes"),
                                     std::string("--favorite-add bad.kvb --name 新規"),
                                     std::string("--favorite-import bad.kva --yes")}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(run(command), 3);
    EXPECT_NE(err.find(kUnbuildableMessage), std::string::npos) << err;
    EXPECT_EQ(query(all), before);
  }

  // From here only the broken row is compared, since recalculation rightly changes the other one.
  const std::string broken = "select * from お気に入り where 名称 = '壊れ'";
  const std::string brokenBefore = query(broken);
  // One failure does not end the run: the good favorite is still recalculated, and the exit code 3
  // reports that another was refused. The conversion below behaves in the same way.
  EXPECT_EQ(run("--recalc"), 3);
  EXPECT_NE(err.find(std::string("名称＝［壊れ］：") + kUnbuildableMessage), std::string::npos) << err;
  EXPECT_NE(out.find("再計算しました: 1 件"), std::string::npos) << out;
  EXPECT_EQ(query(broken), brokenBefore);

  EXPECT_EQ(run("--choku-convert"), 3);
  EXPECT_NE(err.find(std::string("グループ＝お気に入り、名称＝［壊れ］：") + kUnbuildableMessage), std::string::npos)
      << err;
  EXPECT_EQ(query("select 名称 from お気に入り直前なし"), "良い\n");
}

TEST_F(FavoriteBatchTest, HostileCommentsAndAuthorsSurviveExportAndImport) {
  // One favorite analysed by the program, its comment and author written as
  // a user's file holds them (commas inside); the others imported with the
  // comments users paste, as the export writes them.
  writeFileBytes(dir.file("real.kvb"),
                 utf8ToCp932("MODE, 0,,0\r\nJ007,1200,1600\r\nK005,逃げ馬,良馬場のみ\r\nK007,山田,太郎\r\n"));
  ASSERT_EQ(run("--favorite-add real.kvb --name 実分析"), 0) << err;
  // The samples cover each kind of line break, lines that look like the header of another
  // favorite, full-width punctuation, 255 characters, and percent signs that could be mistaken for
  // escapes.
  const std::vector<std::string> comments = {"一行目\r\n二行目",     "一行目\n二行目",
                                             "メモ\r\nT000,ghost",   "メモ\nT000,ghost2\r\nT002,True",
                                             "全角，読点，だけ",       std::string(255, 'x'),
                                             "古い改行\r続き",         "100%0A%25"};
  std::string kva;
  // commentLines() turns each comment into the lines a condition file holds. The author also
  // contains a comma, so it must be read to the end of its line.
  for (std::size_t i = 0; i < comments.size(); ++i) {
    kva += "T000,貼付" + std::to_string(i) + "\r\nT001,G\r\nT002,True\r\nT003, 255\r\nMODE, 0,,0\r\nJ007,1200,1600\r\n";
    for (const std::string& line : commentLines(comments[i])) kva += line + "\r\n";
    kva += "K007,作者," + std::to_string(i) + "\r\n";
  }
  writeFileBytes(dir.file("hostile.kva"), utf8ToCp932(kva));
  ASSERT_EQ(run("--favorite-import hostile.kva"), 0) << err;
  for (std::size_t i = 0; i < comments.size(); ++i)
    EXPECT_EQ(query("select コメント from お気に入り where 名称 = '貼付" + std::to_string(i) + "'"), comments[i] + "\n");

  ASSERT_EQ(run("--favorite-export all.kva"), 0) << err;
  // Counts the lines that begin a favorite. With 8 imported and 1 analysed there must be 9; a
  // pasted "T000,ghost" written out as a line of its own would raise the number.
  int favoriteLines = 0;
  for (const std::string& line : readCp932Lines(dir.file("all.kva"))) favoriteLines += line.rfind("T000,", 0) == 0;
  EXPECT_EQ(favoriteLines, static_cast<int>(comments.size()) + 1);
  const std::string bytes = readFileBytes(dir.file("all.kva"));
  const auto occurrences = [&](const std::string& what) {
    long n = 0;
    for (std::size_t at = bytes.find(what); at != std::string::npos; at = bytes.find(what, at + 1)) ++n;
    return n;
  };
  // If each CR and each LF belongs to a CR LF pair, the three counts are equal. A lone break from
  // a comment would upset one of them.
  EXPECT_EQ(occurrences("\r"), occurrences("\r\n")) << "every line break of the file is CR LF";
  EXPECT_EQ(occurrences("\n"), occurrences("\r\n"));
  ASSERT_EQ(run("--favorite-import all.kva --prefix 複製_"), 0) << err;

  // The prefix gives each favorite a copy beside its original, so 9 favorites become 18. Originals
  // and copies can then be compared column by column.
  EXPECT_EQ(query("select count(*) from お気に入り"), std::to_string(2 * (comments.size() + 1)) + "\n");
  auto store = db::Connection::open(app + "/KVAnalyze.mdb");
  std::vector<std::string> names = {"実分析"};
  for (std::size_t i = 0; i < comments.size(); ++i) names.push_back("貼付" + std::to_string(i));
  for (const std::string& name : names)
    EXPECT_EQ(favtest::favoriteColumns(*store, "複製_" + name), favtest::favoriteColumns(*store, name)) << name;
  EXPECT_EQ(query("select コメント || '|' || 作者名 from お気に入り where 名称 = '複製_実分析'"),
            "逃げ馬,良馬場のみ|山田,太郎\n");
}

// Each refused argument fails for its own reason, and the message must name it. The group of 51
// characters is too long, while 50 is accepted further down.
TEST_F(FavoriteBatchTest, NamesTheFilesCannotHoldAreRefusedWithTheirReason) {
  const struct {
    std::string args, reason;
  } cases[] = {
      {"--name " + shellQuoted("改\n行"), "お気に入りの名称に改行は使えません"},
      {"--name " + shellQuoted("𠮷野家"), "「𠮷」は Shift_JIS (CP932) で表せない"},
      {"--name N --group " + shellQuoted(std::string(51, 'g')), "グループ名「" + std::string(51, 'g') + "」は長すぎます"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    EXPECT_EQ(run("--favorite-add cond.kvb " + c.args), 3);
    EXPECT_NE(err.find(c.reason), std::string::npos) << err;
  }
  // Checked before the accepted add, to show that none of the refused commands left a row.
  EXPECT_EQ(query("select count(*) from お気に入り"), "0\n");
  // What the files hold is taken as it stands.
  ASSERT_EQ(run("--favorite-add cond.kvb --name " + shellQuoted("x'); --\t\"]%_＇") + " --group " +
                shellQuoted(std::string(50, 'g'))),
            0)
      << err;
  // Quotes, a tab, SQL comment signs and wildcard characters must come back exactly as they were
  // given.
  EXPECT_EQ(query("select 名称 || '|' || グループ名 from お気に入り"), "x'); --\t\"]%_＇|" + std::string(50, 'g') + "\n");
}

// Arguments that are missing or exclude each other, such as --shown with --group, end with 2. A
// file that cannot be found is a failure of the command itself and ends with 3.
TEST_F(FavoriteBatchTest, BadArgumentsAndAMissingImportFile) {
  EXPECT_EQ(run("--favorite-add cond.kvb"), 2);
  EXPECT_NE(err.find("--name"), std::string::npos);
  EXPECT_EQ(run("--recalc --shown --group G"), 2);
  EXPECT_EQ(run("--favorite-import missing.kva"), 3);
  EXPECT_NE(err.find("missing.kva"), std::string::npos);
}

}  // namespace
}  // namespace kv::analyzer
