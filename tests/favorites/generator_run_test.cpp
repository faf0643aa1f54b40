// Both variants of the today's-favorites generator on a hand-made card: the
// rows and their columns, the tally, the filters, past-date mode, and the
// server's transaction on success, cancel and failure.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>

#include "common/db/transaction.h"
#include "favorites/core/favorite_row.h"
#include "favorites/core/match_generation.h"
#include "favorites/core/run_statements.h"
#include "favorites/core/server_run.h"
#include "favorites/core/viewer_generator.h"
#include "common/text/utf8_chars.h"
#include "tests/favorites/generator_fixture.h"

namespace kv::favorites::test {
namespace {

using ::testing::ElementsAre;

constexpr const char* kToday = "20241222";
constexpr const char* kTokyo11 = "05244811";
constexpr const char* kUnknownCourse = "11244801";

class FakeProgress : public ServerProgress {
 public:
  void setLblMsg(const std::string& text) override { messages.push_back(text); }
  void setLblFavoName(const std::string& text) override { favoriteNames.push_back(text); }
  void setLblRace(const std::string& text) override { races.push_back(text); }
  void doEvents() override {
    if (++events > cancelAfterEvents && cancelAfterEvents >= 0) cancelFlag = true;
  }
  bool cancelled() const override { return cancelFlag; }

  std::vector<std::string> messages, favoriteNames, races;
  int events = 0;
  int cancelAfterEvents = -1;  // cancel once doEvents ran more often than this
  bool cancelFlag = false;
};

class GeneratorRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    f.addRace("T", kTokyo11, kToday,
              {{"01", "アルファ", "1", "1", 2.5, "1", "3"}, {"02", "ベータ", "9", "0", 4.0, "2", ""},
               {"03", "ガンマ", "", "0", 8.0, "", "1"}});
    f.addPayouts("T", kTokyo11, {{"01", 350}, {"01", 999}}, {{"01", 150}, {"02", 210}});
    f.addRace("T", kUnknownCourse, kToday, {{"01", "ゼータ", "4", "0", 6.0, "", ""}});
    f.addRace("D", "06244707", "20241221", {{"01", "過去一", "2", "0", 3.0, "1", ""}, {"02", "過去二", "3", "0", 5.0, "2", ""}});
    f.addPayouts("D", "06244707", {{"01", 300}}, {{"01", 120}, {"02", 180}});
  }

  // The main three favorites: runner 01 of each race, every 1600 m runner,
  // every runner with a late odds index (needs the late-information join).
  void addThreeFavorites() {
    f.addFavorite("A", "T競走馬データ.馬番 = '01'");
    f.addFavorite("B", "T番組データ.距離 = 1600");
    f.addFavorite("C", "T直前情報データ.直前オッズ指数 > 50");
  }

  std::vector<std::string> errors() const {
    std::vector<std::string> out;
    for (const auto& e : errorLogger().entries())
      if (!e.notice) out.push_back(e.procedure + ": " + e.error.description);
    return out;
  }

  GeneratorFixture f;
};

TEST_F(GeneratorRunTest, ViewerWritesOneRowPerFavoriteAndRunner) {
  addThreeFavorites();
  EXPECT_TRUE(funFavoCreate(f.viewer, f.ui));
  EXPECT_THAT(errors(), ElementsAre());
  EXPECT_THAT(f.rows("SELECT 名称, レースキー, 馬番 FROM T本日のお気に入り ORDER BY rowid"),
              ElementsAre("A|05244811|01", "A|11244801|01", "B|05244811|01", "B|05244811|02", "B|05244811|03",
                          "B|11244801|01", "C|05244811|01", "C|05244811|02", "C|05244811|03", "C|11244801|01"));
  // Every column of one row.
  EXPECT_THAT(f.rows("SELECT 年月日, 開催場所, Ｒ, レースキー, 競走成績キー, 血統登録番号, 馬番, 馬名, グループ名, 名称, "
                     "総件数, １着件数, ２着件数, ３着件数, 着外件数, 勝率, 連対率, 複勝率, 単回収率, 複回収率, コメント, "
                     "騎手印, 情報印, ＱＰＴ印, 総合印, 激走印, 基準オッズ, 基準人気順位, 直前オッズ指数, 直前パドック指数, "
                     "直前馬具変更情報, 着順, 単勝払戻, 複勝払戻 FROM T本日のお気に入り WHERE 名称='A' AND レースキー='05244811'"),
              ElementsAre("20241222|東京|11|05244811|H052448110100000|B01|01|アルファ|G|A|100|20|15|10|55|20.5|35|45|"
                          "88.5|92|コメント|◎|◎|◎|◎|☆|2.5|1|52.5|48|01|1|350|150"));
  // Mark code "9" and an empty code give the full-width blank; a runner
  // without result has no 着順; place payout of the second placed runner.
  EXPECT_THAT(f.rows("SELECT 馬番, 騎手印, 総合印, 激走印, ifnull(着順, 'Null'), 単勝払戻, 複勝払戻 FROM T本日のお気に入り "
                     "WHERE 名称='B' AND レースキー='05244811' ORDER BY 馬番"),
              ElementsAre("01|◎|◎|☆|1|350|150", "02|　|　|　|2|0|210", "03|　|　|　|Null|0|0"));
  // Course code 11 has no name; a race without payout row pays 0 and 0.
  EXPECT_THAT(f.rows("SELECT 開催場所, Ｒ, 単勝払戻, 複勝払戻 FROM T本日のお気に入り WHERE 名称='A' AND レースキー='11244801'"),
              ElementsAre("|01|0|0"));
}

TEST_F(GeneratorRunTest, ViewerWritesItsNoticesAndLabels) {
  addThreeFavorites();
  funFavoCreate(f.viewer, f.ui);
  std::vector<std::string> notices;
  for (const auto& e : errorLogger().entries())
    if (e.notice && e.procedure == "funFavoCreate") notices.push_back(e.error.description);
  EXPECT_THAT(notices, ElementsAre("本日のお気に入り作成開始", "旧データ削除完了", "本日のお気に入り一覧作成完了",
                                   "お気に入り該当馬作成完了"));
  EXPECT_THAT(f.ui.progressLabels,
              ElementsAre("本日のお気に入り【A】作成中", "本日のお気に入り【B】作成中", "本日のお気に入り【C】作成中"));
}

TEST_F(GeneratorRunTest, TallyCountsAndNamesInRowOrder) {
  addThreeFavorites();
  funFavoCreate(f.viewer, f.ui);
  EXPECT_THAT(f.rows("SELECT レースキー, 競走成績キー, お気に入り件数, お気に入り名称 FROM Tお気に入り該当馬 ORDER BY rowid"),
              ElementsAre("05244811|H052448110100000|3|【A】,【B】,【C】", "11244801|H112448010100000|3|【A】,【B】,【C】",
                          "05244811|H052448110200000|2|【B】,【C】", "05244811|H052448110300000|2|【B】,【C】"));
}

TEST_F(GeneratorRunTest, TallyNamesAreCutAt255Characters) {
  std::string expected;
  for (int i = 0; i < 20; ++i) {
    const std::string name = "長い名前のお気に入り" + std::to_string(10 + i);  // 12 characters
    f.addFavorite(name, "T競走馬データ.馬番 = '03'");
    expected += (i ? "," : "") + std::string("【") + name + "】";
  }
  funFavoCreate(f.viewer, f.ui);
  const auto tally = f.rows("SELECT お気に入り件数, お気に入り名称 FROM Tお気に入り該当馬");
  ASSERT_EQ(tally.size(), 1u);
  // 20 entries of 14 characters and 19 commas are 299 characters.
  EXPECT_EQ(tally[0], "20|" + std::string(utf8Mid(expected, 1, 255)));
}

TEST_F(GeneratorRunTest, RaceKeyFilterReplacesOnlyThatRace) {
  addThreeFavorites();
  funFavoCreate(f.viewer, f.ui);
  const std::string otherRace = "SELECT rowid, * FROM T本日のお気に入り WHERE レースキー='11244801' ORDER BY rowid";
  const auto otherBefore = f.rows(otherRace);

  f.addFavorite("D", "T競走馬データ.馬番 <> '02'");
  f.viewer.settings.raceKey = kTokyo11;
  EXPECT_TRUE(funFavoCreate(f.viewer, f.ui));
  EXPECT_EQ(f.rows(otherRace), otherBefore) << "the other race keeps its rows";
  EXPECT_THAT(f.rows("SELECT 名称, 馬番 FROM T本日のお気に入り WHERE レースキー='05244811' ORDER BY rowid"),
              ElementsAre("A|01", "B|01", "B|02", "B|03", "C|01", "C|02", "C|03", "D|01", "D|03"));
  // The tally is rebuilt from all rows: the other race's runner keeps its
  // count (D did not run there), the filtered race's runner 01 has four.
  EXPECT_THAT(f.rows("SELECT 競走成績キー, お気に入り件数, お気に入り名称 FROM Tお気に入り該当馬 ORDER BY 競走成績キー"),
              ElementsAre("H052448110100000|4|【A】,【B】,【C】,【D】", "H052448110200000|2|【B】,【C】",
                          "H052448110300000|3|【B】,【C】,【D】", "H112448010100000|3|【A】,【B】,【C】"));
}

TEST_F(GeneratorRunTest, ViewerFiltersReplaceOnlyTheMatchingRows) {
  f.addFavorite("A", "T競走馬データ.馬番 = '01'", "O'Brien");
  f.addFavorite("B", "T番組データ.距離 = 1600", "他");
  funFavoCreate(f.viewer, f.ui);
  f.db().Execute("UPDATE お気に入り SET ＷＨＥＲＥ文='T競走馬データ.馬番 = ''03''' WHERE 名称='A'");
  f.db().Execute("UPDATE お気に入り SET ＷＨＥＲＥ文='T競走馬データ.馬番 = ''02''' WHERE 名称='B'");
  ViewerFilters filters;
  filters.group = "O'Brien";
  filters.race = "11";
  EXPECT_TRUE(funFavoCreate(f.viewer, f.ui, filters));
  EXPECT_THAT(errors(), ElementsAre());
  // A's rows of race 11 are replaced; A's row of the other race and all of
  // B's rows stay.
  EXPECT_THAT(f.rows("SELECT 名称, レースキー, 馬番 FROM T本日のお気に入り ORDER BY 名称, レースキー, 馬番"),
              ElementsAre("A|05244811|03", "A|11244801|01", "B|05244811|01", "B|05244811|02", "B|05244811|03",
                          "B|11244801|01"));
}

TEST_F(GeneratorRunTest, HiddenFavoritesAreNotApplied) {
  f.addFavorite("見える", "T競走馬データ.馬番 = '01'");
  f.addFavorite("隠れ", "T競走馬データ.馬番 = '02'", "G", "", false);
  funFavoCreate(f.viewer, f.ui);
  EXPECT_THAT(f.rows("SELECT DISTINCT 名称 FROM T本日のお気に入り"), ElementsAre("見える"));
}

TEST_F(GeneratorRunTest, NoFavoritesOrNoMatchGivesFalse) {
  EXPECT_FALSE(funFavoCreate(f.viewer, f.ui));
  f.addFavorite("なし", "T競走馬データ.馬番 = '18'");
  EXPECT_FALSE(funFavoCreate(f.viewer, f.ui));
  EXPECT_THAT(errors(), ElementsAre());
}

TEST_F(GeneratorRunTest, ViewerReportsAFailingFavoriteAndGoesOn) {
  f.addFavorite("A", "T競走馬データ.馬番 = '01'");
  f.addFavorite("壊れ", "T番組データ.ない列 = 1");
  f.addFavorite("C", "T競走馬データ.馬番 = '02'");
  const GenerationProgress progress = generateForViewer(f.viewer, f.ui);
  EXPECT_TRUE(progress.wroteRows);
  ASSERT_EQ(progress.favorites.size(), 3u);
  EXPECT_TRUE(progress.favorites[1].failed);
  EXPECT_EQ(progress.favorites[0].rows, 2);
  EXPECT_EQ(progress.favorites[2].rows, 1);
  const auto errs = errors();
  ASSERT_EQ(errs.size(), 2u);
  EXPECT_THAT(errs[0], ::testing::StartsWith("TBOpr: "));
  EXPECT_EQ(errs[1], "funFavoCreate: 【壊れ】作成中エラーにエラーがありました。このお気に入りを削除して再度実行して下さい");
  EXPECT_THAT(f.rows("SELECT DISTINCT 名称 FROM T本日のお気に入り ORDER BY 名称"), ElementsAre("A", "C"));
}

// The viewer has no rollback: an error that ends the run keeps the rows
// written before it, and the run still reports that it wrote rows.
TEST_F(GeneratorRunTest, ViewerErrorKeepsTheRowsWrittenBeforeIt) {
  addThreeFavorites();
  f.db().Execute("ALTER TABLE Tお気に入り該当馬 RENAME COLUMN お気に入り名称 TO 名称");
  EXPECT_TRUE(funFavoCreate(f.viewer, f.ui));
  const auto errs = errors();
  ASSERT_EQ(errs.size(), 1u);
  EXPECT_THAT(errs[0], ::testing::StartsWith("funFavoCreate: "));
  EXPECT_EQ(f.rows("SELECT count(*) FROM T本日のお気に入り")[0], "10");
  EXPECT_FALSE(f.db().inTransaction());
}

// A stored favorite without WHERE text (empty, blank or Null) is reported
// and left out by both variants; the run goes on and writes the others.
TEST_F(GeneratorRunTest, FavoriteWithoutWhereTextIsReportedAndTheRunGoesOn) {
  const char* kBlanks[] = {"''", "'   '", "'\u3000 '", "Null"};
  for (const char* blank : kBlanks) {
    for (const bool server : {false, true}) {
      SCOPED_TRACE(std::string(blank) + (server ? " server" : " viewer"));
      f.db().Execute("DELETE FROM お気に入り");
      f.db().Execute("DELETE FROM T本日のお気に入り");
      errorLogger().reset();
      f.addFavorite("A", "T競走馬データ.馬番 = '01'");
      f.addFavorite("空", "");
      f.addFavorite("C", "T競走馬データ.馬番 = '02'");
      f.db().Execute(std::string("UPDATE お気に入り SET ＷＨＥＲＥ文 = ") + blank + " WHERE 名称 = '空'");
      FakeProgress progress;
      EXPECT_TRUE(server ? funFavoCreate(f.catalog, ServerRunSettings{}, progress) : funFavoCreate(f.viewer, f.ui));
      EXPECT_THAT(f.rows("SELECT DISTINCT 名称 FROM T本日のお気に入り ORDER BY 名称"), ElementsAre("A", "C"));
      EXPECT_THAT(errors(), ElementsAre("funFavoCreate: 【空】作成中エラーにエラーがありました。"
                                        "このお気に入りを削除して再度実行して下さい"));
    }
  }
}

TEST_F(GeneratorRunTest, NoLateInfoModeMarksTheComment) {
  f.addNoLateInfoFavorite("省略あり", "T競走馬データ.馬番 = '01'", true);
  f.addNoLateInfoFavorite("省略なし", "T競走馬データ.馬番 = '02'", false);
  f.addFavorite("通常", "T競走馬データ.馬番 = '03'");
  f.viewer.settings.noLateInfo = true;
  EXPECT_TRUE(funFavoCreate(f.viewer, f.ui));
  EXPECT_THAT(f.rows("SELECT DISTINCT 名称, コメント FROM T本日のお気に入り ORDER BY rowid"),
              ElementsAre("省略あり|【直前省略モード】", "省略なし| "));
}

TEST_F(GeneratorRunTest, PastDateModeReadsThePastTablesOfTheChosenDay) {
  f.addFavorite("A", "T競走馬データ.馬番 = '01' AND T直前情報データ.直前オッズ指数 > 50");
  f.addFavorite("前走1着", "過去成績_1.着順 = 1");
  f.viewer.settings.dateMode = DateMode::PastDate;
  f.viewer.settings.cboYmd = "2024/12/21";
  EXPECT_TRUE(funFavoCreate(f.viewer, f.ui));
  EXPECT_THAT(errors(), ElementsAre());
  EXPECT_THAT(f.rows("SELECT 名称, 年月日, 開催場所, Ｒ, 馬名, 着順, 単勝払戻, 複勝払戻 FROM T本日のお気に入り ORDER BY rowid"),
              ElementsAre("A|20241221|中山|07|過去一|1|300|120"));
}

TEST_F(GeneratorRunTest, PastDateModeWithARaceKeyReplacesThatRaceOnly) {
  f.addFavorite("B", "T番組データ.距離 = 1600");
  funFavoCreate(f.viewer, f.ui);
  const auto todayRows = f.rows("SELECT rowid, 名称, レースキー, 馬番 FROM T本日のお気に入り ORDER BY rowid");
  f.viewer.settings.dateMode = DateMode::PastDate;
  f.viewer.settings.cboYmd = "2024/12/21";
  f.viewer.settings.raceKey = "06244707";
  EXPECT_TRUE(funFavoCreate(f.viewer, f.ui));
  auto expected = todayRows;
  expected.push_back("5|B|06244707|01");
  expected.push_back("6|B|06244707|02");
  EXPECT_EQ(f.rows("SELECT rowid, 名称, レースキー, 馬番 FROM T本日のお気に入り ORDER BY rowid"), expected);
  // A race key that is not on the chosen day writes nothing.
  f.viewer.settings.raceKey = kTokyo11;
  funFavoCreate(f.viewer, f.ui);
  EXPECT_TRUE(f.rows("SELECT * FROM T本日のお気に入り WHERE レースキー='05244811'").empty());
}

TEST_F(GeneratorRunTest, ServerRunCommitsAndShowsItsProgress) {
  addThreeFavorites();
  f.db().Execute("INSERT INTO T本日のお気に入り (名称, レースキー) VALUES ('古い', '01010101')");
  FakeProgress progress;
  ServerRunSettings settings;
  EXPECT_TRUE(funFavoCreate(f.catalog, settings, progress));
  EXPECT_THAT(errors(), ElementsAre());
  EXPECT_EQ(f.rows("SELECT count(*) FROM T本日のお気に入り")[0], "10");
  EXPECT_EQ(f.rows("SELECT count(*) FROM Tお気に入り該当馬")[0], "4");
  EXPECT_THAT(progress.messages,
              ElementsAre("本日のお気に入り一覧作成中です", "お気に入り該当馬作成中", "お気に入り該当馬作成完了"));
  EXPECT_THAT(progress.favoriteNames, ElementsAre("A", "B", "C"));
  ASSERT_EQ(progress.races.size(), 10u);
  EXPECT_EQ(progress.races[0], "20241222 東京 11");
  EXPECT_EQ(progress.events, 3) << "the events are served once per favorite";
  for (const auto& e : errorLogger().entries()) EXPECT_FALSE(e.notice) << "the server writes no notices";
}

TEST_F(GeneratorRunTest, ServerRaceKeyDeletesOnlyThatRace) {
  addThreeFavorites();
  funFavoCreate(f.viewer, f.ui);
  const auto otherRace = f.rows("SELECT rowid, * FROM T本日のお気に入り WHERE レースキー='11244801' ORDER BY rowid");
  f.db().Execute("UPDATE お気に入り SET 表示=False WHERE 名称 <> 'A'");
  FakeProgress progress;
  ServerRunSettings settings;
  settings.strRkey = kTokyo11;
  EXPECT_TRUE(funFavoCreate(f.catalog, settings, progress));
  EXPECT_EQ(f.rows("SELECT rowid, * FROM T本日のお気に入り WHERE レースキー='11244801' ORDER BY rowid"), otherRace);
  EXPECT_THAT(f.rows("SELECT 名称, 馬番 FROM T本日のお気に入り WHERE レースキー='05244811'"), ElementsAre("A|01"));
}

TEST_F(GeneratorRunTest, CancelledServerRunLeavesBothTablesUnchanged) {
  addThreeFavorites();
  funFavoCreate(f.viewer, f.ui);
  f.db().Execute("UPDATE お気に入り SET ＷＨＥＲＥ文='T競走馬データ.馬番 = ''02''' WHERE 名称='A'");
  const std::string matches = f.dump("T本日のお気に入り"), tally = f.dump("Tお気に入り該当馬");
  for (int cancelAfter : {0, 1, 2}) {
    FakeProgress progress;
    progress.cancelAfterEvents = cancelAfter;
    EXPECT_FALSE(funFavoCreate(f.catalog, ServerRunSettings{}, progress))
        << "false after the rollback, whether or not a row was written before the cancel";
    EXPECT_EQ(progress.events, cancelAfter + 1) << "stopped by the cancel";
    EXPECT_EQ(!progress.races.empty(), cancelAfter > 0) << "rows had been written before the cancel";
    EXPECT_EQ(f.dump("T本日のお気に入り"), matches) << "cancel after " << cancelAfter;
    EXPECT_EQ(f.dump("Tお気に入り該当馬"), tally) << "cancel after " << cancelAfter;
  }
  EXPECT_THAT(errors(), ElementsAre());
}

TEST_F(GeneratorRunTest, FailingServerRunLeavesBothTablesUnchanged) {
  addThreeFavorites();
  funFavoCreate(f.viewer, f.ui);
  f.addFavorite("壊れ", "T番組データ.ない列 = 1");
  const std::string matches = f.dump("T本日のお気に入り"), tally = f.dump("Tお気に入り該当馬");
  FakeProgress progress;
  EXPECT_FALSE(funFavoCreate(f.catalog, ServerRunSettings{}, progress)) << "rows written before the error were rolled back";
  EXPECT_EQ(f.dump("T本日のお気に入り"), matches);
  EXPECT_EQ(f.dump("Tお気に入り該当馬"), tally);
  const auto errs = errors();
  ASSERT_EQ(errs.size(), 2u);
  EXPECT_THAT(errs[0], ::testing::StartsWith("TBOpr: "));
  EXPECT_EQ(errs[1], "funFavoCreate: 【壊れ】作成中エラーにエラーがありました。このお気に入りを削除して再度実行して下さい");
  // The store is usable afterwards: the next run succeeds.
  f.db().Execute("DELETE FROM お気に入り WHERE 名称='壊れ'");
  FakeProgress again;
  EXPECT_TRUE(funFavoCreate(f.catalog, ServerRunSettings{}, again));
}

TEST_F(GeneratorRunTest, ServerRunFailingInTheTallyLeavesBothTablesUnchanged) {
  addThreeFavorites();
  funFavoCreate(f.viewer, f.ui);
  const std::string matches = f.dump("T本日のお気に入り"), tally = f.dump("Tお気に入り該当馬");
  // A tally table without its names column makes the last step fail.
  f.db().Execute("ALTER TABLE Tお気に入り該当馬 RENAME COLUMN お気に入り名称 TO 名称");
  FakeProgress progress;
  EXPECT_FALSE(funFavoCreate(f.catalog, ServerRunSettings{}, progress));
  EXPECT_EQ(f.dump("T本日のお気に入り"), matches);
  EXPECT_EQ(f.dump("Tお気に入り該当馬"), tally);
  EXPECT_EQ(errors().size(), 1u);
}

TEST_F(GeneratorRunTest, ServerPastDateMode) {
  f.addFavorite("B", "T番組データ.距離 = 1600");
  FakeProgress progress;
  ServerRunSettings settings;
  settings.bolT = false;
  settings.strSymd = "2024/12/21";
  EXPECT_TRUE(funFavoCreate(f.catalog, settings, progress));
  EXPECT_THAT(f.rows("SELECT 年月日, 開催場所, 馬名, 単勝払戻 FROM T本日のお気に入り ORDER BY rowid"),
              ElementsAre("20241221|中山|過去一|300", "20241221|中山|過去二|0"));
}

TEST_F(GeneratorRunTest, ServerWithoutStoreDoesNothing) {
  addThreeFavorites();
  TrimmedCatalog catalog = f.catalog;
  catalog.strDBName = f.dir.file("ない.mdb");
  FakeProgress progress;
  EXPECT_FALSE(funFavoCreate(catalog, ServerRunSettings{}, progress));
  EXPECT_FALSE(std::filesystem::exists(catalog.strDBName));
  EXPECT_THAT(errors(), ElementsAre());
}


// What one run of writeMatches leaves: the table, the errors, the rows the
// policy was shown, the counts, and the error that ended the run.
struct WritingOutcome {
  std::string table, errors, runners, counts, ending;
  bool operator==(const WritingOutcome&) const = default;
};

std::ostream& operator<<(std::ostream& out, const WritingOutcome& o) {
  return out << o.table << "errors: " << o.errors << "\nrunners: " << o.runners << "\ncounts: " << o.counts
             << "\nending: " << o.ending;
}

class RecordingPolicy : public GenerationPolicy {
 public:
  explicit RecordingPolicy(bool skips) : skips_(skips) {}
  bool beginFavorite(const std::string&) override { return true; }
  void runnerWritten(const WrittenRace& race) override { runners += race.date + " " + race.course + " " + race.race + ";"; }
  bool skipsFailedFavorite() const override { return skips_; }
  std::string runners;

 private:
  bool skips_;
};

// The favorites written by one statement each give what writing them row by
// row gives, in either variant's handling of errors and in both date modes:
// the same rows with the same row ids, values and storage types, the same
// rows shown, counts and errors. Among them: a bare name the query knows as
// one of its result columns, an ORDER BY by position, an error at the first
// row and one after the first row (iif of a text that is no number), and a
// WHERE text that reads the rows written before it.
TEST_F(GeneratorRunTest, OneStatementPerFavoriteWritesWhatRowByRowWrites) {
  const std::vector<std::vector<std::pair<std::string, std::string>>> kCases = {
      {{"A", "T競走馬データ.馬番 = '01'"}, {"B", "T番組データ.距離 = 1600"}, {"C", "T直前情報データ.直前オッズ指数 > 50"}},
      {{"開催", "開催場所 = '05'"}, {"R", "Ｒ = '11' AND 騎手印 = '1'"}, {"並び", "T競走馬データ.馬番 <> '02' ORDER BY 2 DESC, 7"},
       {"自分", "NOT EXISTS (SELECT 1 FROM T本日のお気に入り AS t WHERE t.馬番 = T競走馬データ.馬番 AND t.名称 = 'R')"}},
      {{"A", "T競走馬データ.馬番 = '01'"}, {"最初から", "iif(T競走馬データ.馬名, 1, 0) = 1"}, {"C", "T番組データ.距離 = 1600"}},
      {{"A", "T競走馬データ.馬番 = '01'"}, {"途中で", "iif(iif(T競走馬データ.馬番 = '01', '1', 'x'), 1, 0) = 1"},
       {"C", "T番組データ.距離 = 1600"}},
  };
  int index = 0;
  for (const auto& favorites : kCases) {
    f.db().Execute("DELETE FROM お気に入り");
    for (const auto& [name, where] : favorites) f.addFavorite(name, where);
    const std::vector<FavoriteRow> rows = readFavorites(f.db(), favoritesStatement(false), false);
    for (const DateMode mode : {DateMode::Today, DateMode::PastDate}) {
      for (const bool skips : {true, false}) {
        auto outcome = [&](MatchWriting writing) {
          errorLogger().reset();
          WritingOutcome o;
          RecordingPolicy policy(skips);
          GenerationProgress progress;
          QueryScope scope;
          scope.dateMode = mode;
          scope.chosenDate = "2024/12/21";
          db::Transaction transaction(f.db());
          f.db().Execute("DELETE FROM T本日のお気に入り");
          try {
            writeMatches(f.db(), f.catalog, scope, false, rows, policy, progress, writing);
          } catch (const std::exception& e) {
            o.ending = e.what();
          }
          o.table = f.dump("T本日のお気に入り");
          for (const auto& e : errors()) o.errors += e + "\n";
          o.runners = policy.runners;
          for (const auto& c : progress.favorites) o.counts += c.name + ":" + std::to_string(c.rows) + (c.failed ? "!" : "") + " ";
          transaction.rollback();
          return o;
        };
        const WritingOutcome rowByRow = outcome(MatchWriting::RowByRow);
        EXPECT_EQ(outcome(MatchWriting::OneStatement), rowByRow)
            << "case " << index << (mode == DateMode::Today ? " today" : " past date") << (skips ? " viewer" : " server");
        if (index == 0 && mode == DateMode::Today) EXPECT_NE(rowByRow.runners, "") << "the case writes rows";
      }
    }
    ++index;
  }
}

// A run on an empty table builds its indexes again at the end: the same
// definitions, the index in step with the rows; a run that keeps other rows
// keeps the index as it is.
TEST_F(GeneratorRunTest, IndexesOfTheMatchTableStayAsDefined) {
  addThreeFavorites();
  const auto schema = f.rows("SELECT type, name, sql FROM sqlite_master WHERE tbl_name = 'T本日のお気に入り' ORDER BY name");
  ASSERT_EQ(schema.size(), 2u);
  for (const std::string& raceKey : {std::string(), std::string(kTokyo11)}) {
    f.viewer.settings.raceKey = raceKey;
    EXPECT_TRUE(funFavoCreate(f.viewer, f.ui));
    EXPECT_EQ(f.rows("SELECT type, name, sql FROM sqlite_master WHERE tbl_name = 'T本日のお気に入り' ORDER BY name"), schema);
    EXPECT_THAT(f.rows("PRAGMA integrity_check"), ElementsAre("ok"));
    EXPECT_THAT(f.rows("SELECT count(*) FROM T本日のお気に入り INDEXED BY IX_T本日のお気に入り_レースキー WHERE レースキー = '05244811'"),
                ElementsAre("7"));
  }
  EXPECT_THAT(errors(), ElementsAre());
}

}  // namespace
}  // namespace kv::favorites::test
