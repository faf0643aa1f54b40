// The viewer's six text outputs end to end: KVFavorites --text / --copy on a
// store of hand-made today's favorites (a 12-character and a 13-character
// favorite name, 基準オッズ 5.2 with 基準人気順位 3, a race that appears again
// after another one in the by-favorite order), compared byte for byte with
// the golden files in golden/viewer_text/. KV_UPDATE_GOLDEN=1 rewrites them
// (review the diff).

#include <gtest/gtest.h>

#include <filesystem>

#include "common/db/connection.h"
#include "common/store/store_tables.h"
#include "common/text/cp932.h"
#include "tests/support/app_folder.h"

namespace kv::favorites {
namespace {

using kv::test::shellQuoted;

// One runner paired with one favorite, as SetUp stores it in T本日のお気に入り. A runner that meets two
// favorites takes two entries that differ only in the favorite index.
struct TodaysRow {
  const char* course;
  const char* race;
  const char* number;
  const char* horse;
  const char* marks;  // 騎手印 情報印 ＱＰＴ印 総合印 激走印, one character each
  double odds;
  int popularity;
  int favorite;       // index into kFavorites
};

// Each entry feeds two tables: its own row in お気に入り, and the group, name, rates and comment copied
// into the T本日のお気に入り rows that point to it. Taking both from here keeps the two tables in
// agreement.
struct Favorite {
  const char* name;
  const char* group;
  // The order must stay that of the rate columns in both INSERT statements of SetUp, because the
  // values are appended by position.
  double rates[5];  // 勝率 連対率 複勝率 単回収率 複回収率
  const char* comment;
  const char* author;
};

// The array order matters: TodaysRow::favorite counts from 0 here. The apostrophe in the third
// name exercises the quoting in q and on the command line, the second favorite has no comment, and
// rates such as 15.04 and 130.06 have more decimals than the others.
const Favorite kFavorites[] = {
    {"東京芝マイル上位人気の馬", "コース", {20.5, 35, 45.2, 88.5, 92.25}, "上位人気から", "作者A"},
    {"中山ダート短距離の先行馬達", "脚質", {8.3, 15.04, 22.95, 112.4, 101}, "", "作者B"},
    {"O'Hara穴", "人気", {3, 7.5, 12, 130.06, 98.7}, "人気薄の一発", "作者A"},
};

// A missing mark is written as a full-width space, not left out, because mark() finds each one by
// its byte position.
const TodaysRow kRows[] = {
    {"東京", "11", "01", "アルファ", "◎○▲注☆", 5.2, 3, 0},
    {"東京", "11", "01", "アルファ", "◎○▲注☆", 5.2, 3, 2},
    {"東京", "11", "07", "ベータベータベータ", "△　消▽　", 12.4, 6, 0},
    {"中山", "11", "03", "ガンマ", "○◎◎◎　", 1.8, 1, 1},
    {"中山", "11", "03", "ガンマ", "○◎◎◎　", 1.8, 1, 0},
    {"東京", "12", "10", "デルタエプシロンゼータ", "　　　　☆", 123.4, 12, 0},
    {"東京", "12", "10", "デルタエプシロンゼータ", "　　　　☆", 123.4, 12, 1},
};

// Makes an SQL text literal by doubling every apostrophe, so O'Hara穴 becomes 'O''Hara穴'. Going
// byte by byte works for Japanese text because no byte of a multi-byte UTF-8 character equals an
// apostrophe.
std::string q(const std::string& text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// Cuts out the mark at a zero-based index from 0 to 4. For "◎○▲注☆" and index 2 the cut starts at
// byte 6 and returns ▲.
std::string mark(const char* marks, int index) {
  std::string_view text(marks);
  std::size_t at = 0;
  for (int i = 0; i < index; ++i) at += 3;  // every mark is a three-byte character
  return std::string(text.substr(at, 3));
}

class ViewerTextGoldenTest : public ::testing::Test {
 protected:
  // Lays out what the started program reads: the two ini files, then a store with the favorites
  // and today's rows. The store is filled directly, without running the generator, so the golden
  // texts depend only on the two tables above.
  void SetUp() override {
    writeFileBytes(folder.app + "/KVAnalyze.ini", "[DB]\r\nDbName=KVAnalyze.mdb\r\n");
    writeFileBytes(folder.windir + "/VELK.INI",
                   "[main]\r\nDBDir=" + folder.app + "\r\n[FILENAME]\r\nLOGDAT=KV.log\r\nLOGMAX=1000\r\n");
    auto store = db::Connection::create(folder.app + "/KVAnalyze.mdb");
    for (const std::string& statement : store::initialStoreStatements()) store->Execute(statement);
    // The three added columns must exist before the favorites are inserted, because that INSERT
    // names them.
    store->Execute("ALTER TABLE お気に入り ADD COLUMN 表示 BIT");
    store->Execute("ALTER TABLE お気に入り ADD COLUMN 色 LONG");
    store->Execute("ALTER TABLE お気に入り ADD COLUMN 作者名 CHAR(50)");
    for (const Favorite& f : kFavorites) {
      std::string rates;
      // Each rate brings its own leading comma, which is why the statement has no comma between
      // the author and the rates.
      for (const double rate : f.rates) rates += ", " + db::numberText(rate);
      store->Execute("INSERT INTO お気に入り (名称, グループ名, 表示, 色, 作者名, 勝率, 連対率, 複勝率, 単回収率, 複回収率, "
                     "コメント) VALUES (" + q(f.name) + ", " + q(f.group) + ", True, 0, " + q(f.author) + rates + ", " +
                     q(f.comment) + ")");
    }
    for (const TodaysRow& r : kRows) {
      const Favorite& f = kFavorites[r.favorite];
      // Builds the race key from course code, fixed middle part and race number: 東京 race 11 gives
      // 05244811. Any course other than 東京 gets 06, so a third course in kRows needs its own code
      // here. Adding runner 01 gives the 競走成績キー 0524481101.
      const std::string key = std::string(std::string_view(r.course) == "東京" ? "05" : "06") + "2448" + r.race;
      std::string rates;
      for (const double rate : f.rates) rates += ", " + db::numberText(rate);
      store->Execute(
          "INSERT INTO T本日のお気に入り (年月日, 開催場所, Ｒ, レースキー, 競走成績キー, 馬番, 馬名, グループ名, 名称, 勝率, "
          "連対率, 複勝率, 単回収率, 複回収率, コメント, 騎手印, 情報印, ＱＰＴ印, 総合印, 激走印, 基準オッズ, 基準人気順位) "
          "VALUES ('20241222', " + q(r.course) + ", " + q(r.race) + ", " + q(key) + ", " + q(key + r.number) + ", " +
          q(r.number) + ", " + q(r.horse) + ", " + q(f.group) + ", " + q(f.name) + rates + ", " + q(f.comment) + ", " +
          q(mark(r.marks, 0)) + ", " + q(mark(r.marks, 1)) + ", " + q(mark(r.marks, 2)) + ", " + q(mark(r.marks, 3)) +
          ", " + q(mark(r.marks, 4)) + ", " + db::numberText(r.odds) + ", " + std::to_string(r.popularity) + ")");
    }
  }

  kv::test::ProgramRun run(const std::string& args) { return folder.run(KV_FAVORITES_BIN, args); }

  // folder is built from dir, so dir has to be declared first.
  kv::test::TempDir dir;
  kv::test::AppFolder folder{dir};
};

TEST_F(ViewerTextGoldenTest, EachOutputMatchesItsGoldenFile) {
  const std::pair<const char*, const char*> outputs[] = {
      {"--text full", "full.txt"},       {"--text mail", "mail.txt"},        {"--text compact", "compact.txt"},
      {"--text comment", "comment.txt"}, {"--copy race", "copy_race.txt"}, {"--copy favorite", "copy_favorite.txt"},
  };
  // Only the presence of the variable counts; KV_UPDATE_GOLDEN=0 rewrites the files too.
  const bool update = std::getenv("KV_UPDATE_GOLDEN") != nullptr;
  for (const auto& [args, golden] : outputs) {
    const std::string out = dir.file(golden);
    const kv::test::ProgramRun r = run(std::string(args) + " --out " + shellQuoted(out));
    // Stops at the first failed run, so update mode does not copy the output of a failed command
    // over a golden file.
    ASSERT_EQ(r.exitCode, 0) << args << "\n" << r.err;
    const std::string goldenPath = std::string(KV_GOLDEN_DIR) + "/viewer_text/" + golden;
    if (update) {
      std::filesystem::create_directories(std::filesystem::path(goldenPath).parent_path());
      std::filesystem::copy_file(out, goldenPath, std::filesystem::copy_options::overwrite_existing);
    }
    // In update mode the golden file has just been copied from this output, so the comparison only
    // confirms the copy.
    EXPECT_EQ(readFileBytes(out), readFileBytes(goldenPath)) << args << " differs from " << goldenPath;
  }
}

TEST_F(ViewerTextGoldenTest, FiltersNarrowTheRows) {
  const std::string out = dir.file("out.txt");
  // Course 05 is 東京, and the race number may carry an R. Of the 東京 race 11 rows only runner 01 has
  // O'Hara穴, so a single row remains.
  ASSERT_EQ(run("--text compact --course 05 --race 11R --name " + shellQuoted("O'Hara穴") + " --out " + shellQuoted(out))
                .exitCode,
            0);
  const auto lines = kv::test::linesOf(*cp932ToUtf8(readFileBytes(out)), "\r\n");
  ASSERT_EQ(lines.size(), 2u);
  // The row is compared up to the bracket that opens the favorite name. The horse name is filled
  // up with full-width spaces to nine characters: four of アルファ and five spaces.
  EXPECT_EQ(lines[1].substr(0, lines[1].find('[')), "東京 11 01 アルファ\u3000\u3000\u3000\u3000\u3000 ");

  ASSERT_EQ(run("--copy favorite --group 脚質 --author 作者B --date 2024/12/22 --out " + shellQuoted(out)).exitCode, 0);
  const std::string text = *cp932ToUtf8(readFileBytes(out));
  // Group and author both select the same single favorite, so its heading must be there and the
  // コース group of another favorite must not.
  EXPECT_NE(text.find("[中山ダート短距離の先行馬達]"), std::string::npos);
  EXPECT_EQ(text.find("コース"), std::string::npos);
}

TEST_F(ViewerTextGoldenTest, WhatCannotBeWrittenIsNamedAndNoFileIsWritten) {
  const std::string out = dir.file("out.txt");
  auto store = db::Connection::open(folder.app + "/KVAnalyze.mdb");
  // The display settings exist once the viewer has started on the store.
  ASSERT_EQ(run("--text full --out " + shellQuoted(out)).exitCode, 0);
  // The successful run left its file behind; without removing it, the later check that no file was
  // written would fail.
  std::filesystem::remove(out);

  // An order of 0 hides the item. The full text needs 基準オッズ, so the program must end with code 3
  // and name it.
  store->Execute("UPDATE 本日のお気に入り表示設定 SET 表示順 = 0 WHERE 項目名 = '基準オッズ'");
  kv::test::ProgramRun r = run("--text full --out " + shellQuoted(out));
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.err.find("[本日のお気に入り] 「基準オッズ」が表示されていないため出力できません。表示設定で表示して下さい"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(run("--text compact --out " + shellQuoted(out)).exitCode, 0);  // compact does not use it

  std::filesystem::remove(out);
  // Only one row has runner 07, so the message can name exactly one race and horse. 基準オッズ is still
  // hidden here, which the race copy does not mind.
  store->Execute("UPDATE T本日のお気に入り SET 勝率 = Null WHERE 馬番 = '07'");
  r = run("--copy race --out " + shellQuoted(out));
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.err.find("「勝率」が空欄の行があるため出力できません（東京11Ｒ 馬番07 ベータベータベータ）"), std::string::npos)
      << r.err;
  EXPECT_FALSE(std::filesystem::exists(out));

  // All stored rows are of 2024/12/22. The mail text also needs the hidden 基準オッズ, yet the message
  // is about the empty day, so that is reported first.
  r = run("--text mail --date 2024/12/21 --out " + shellQuoted(out));
  EXPECT_EQ(r.exitCode, 3);
  EXPECT_NE(r.err.find("2024/12/21の本日のお気に入りは１件もありません"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(out));
}

// The exit code tells the kinds of failure apart: 2 for wrong arguments and 1 for a missing store,
// next to the 3 of an output that cannot be made.
TEST_F(ViewerTextGoldenTest, BadArgumentsAndAMissingStore) {
  const struct {
    const char* args;
    const char* message;
  } cases[] = {
      {"--text wide --out x", "--text は full, mail, compact, comment のどれかです: wide"},
      {"--copy race", "--out で出力ファイルを指定して下さい"},
      {"--text full --copy race --out x", "--text と --copy は一つだけ指定して下さい"},
      {"--text full --out x --race 13", "--race は 1 から 12 のレース番号で指定して下さい: 13"},
      {"--text full --out x --date 20241222", "--date は yyyy/mm/dd で指定して下さい: 20241222"},
      {"--text full --out x --course 99", "--course のコースコードがありません: 99"},
      {"--text full --out x --color 1", "不明な引数です: --color"},
  };
  for (const auto& c : cases) {
    const kv::test::ProgramRun r = run(c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << "\n" << r.err;
  }

  std::filesystem::remove(folder.app + "/KVAnalyze.mdb");
  const kv::test::ProgramRun r = run("--text full --out " + shellQuoted(dir.file("out.txt")));
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("KVAnalyze.mdbが存在しないため処理を中止します。一度ＫＶＡを起動後再度行って下さい"), std::string::npos);
  // Opening a missing store must not leave a new, empty one behind.
  EXPECT_FALSE(std::filesystem::exists(folder.app + "/KVAnalyze.mdb"));
}

}  // namespace
}  // namespace kv::favorites
