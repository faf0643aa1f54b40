// The texts of the today's-favorites generator: symbols, the tally list, the
// join preparation, the favorite query in both date modes, the deletion and
// favorites statements and the viewer's command line.

#include <gtest/gtest.h>

#include "common/catalog/trimmed_catalog.h"
#include "favorites/core/favorite_query.h"
#include "favorites/core/race_symbols.h"
#include "favorites/core/run_statements.h"
#include "favorites/core/tally_builder.h"
#include "favorites/core/viewer_startup.h"
#include "common/text/utf8_chars.h"

namespace kv::favorites {
namespace {

// Checks the exact symbols and SQL texts by string comparison, without opening a database. The
// shared catalog is built by hand and returned by value, so a test may extend its own copy. Its
// lists start at index 1, with an empty slot 0 that the counts leave out, and the T and D table
// names pair up by index. Join links are written with D names: the query tests follow them as they
// turn into T names for today's data and stay D for a past day.
TrimmedCatalog textCatalog() {
  TrimmedCatalog c;
  c.strHenkanThis = {"", "T番組データ", "T競走馬データ", "T成績データ", "T払戻情報データ", "T直前情報データ"};
  c.strHenkanData = {"", "D番組データ", "D競走馬データ", "D成績データ", "D払戻情報データ", "D直前情報データ"};
  c.intHenkanCount = 5;
  c.strJoinTable = {"", "直前情報データ", "過去成績_1", "血統データ"};
  c.strJoinLink = {"",
                   "LEFT JOIN D直前情報データ ON D競走馬データ.競走成績キー = D直前情報データ.競走成績キー",
                   "LEFT JOIN d成績データ AS 過去成績_1 ON D競走馬データ.前走１競走成績キー = 過去成績_1.競走成績キー",
                   "LEFT JOIN 血統データ ON D競走馬データ.血統登録番号 = 血統データ.血統登録番号"};
  c.intJoinCount = 3;
  return c;
}

TEST(RaceSymbols, CourseNamesAndMarks) {
  // Codes 01 to 10 are the valid range; the checks below expect an empty name just outside it and
  // for an empty code.
  EXPECT_EQ(courseName("01"), "札幌");
  EXPECT_EQ(courseName("05"), "東京");
  EXPECT_EQ(courseName("10"), "小倉");
  EXPECT_EQ(courseName("11"), "");
  EXPECT_EQ(courseName("00"), "");
  EXPECT_EQ(courseName(""), "");
  // A code without a symbol, including a blank or the two-character "11", gives a full-width blank
  // rather than an empty text.
  const std::vector<std::pair<std::string, std::string>> marks = {
      {"0", "消"}, {"1", "◎"}, {"2", "○"}, {"3", "▲"}, {"4", "注"}, {"5", "△"}, {"6", "▽"},
      {"9", "　"}, {"", "　"}, {" ", "　"}, {"7", "　"}, {"11", "　"}};
  for (const auto& [code, symbol] : marks) EXPECT_EQ(markSymbol(code), symbol) << "code 「" << code << "」";
  // EXPECT_STREQ compares the characters; EXPECT_EQ on two C strings would compare their
  // addresses.
  EXPECT_STREQ(gekisouSymbol("1"), "☆");
  EXPECT_STREQ(gekisouSymbol("0"), "　");
  EXPECT_STREQ(gekisouSymbol(""), "　");
}

TEST(TallyList, NamesInOrderJoinedByComma) {
  std::string names;
  // Each result is fed back as the next list, so the first call, with an empty list, must add no
  // leading comma.
  for (const char* name : {"A", "B", "C"}) names = appendFavoriteName(names, name);
  EXPECT_EQ(names, "【A】,【B】,【C】");
}

TEST(TallyList, CutAtTwoHundredFiftyFiveCharacters) {
  // 20 names of 12 characters: "【" + 12 + "】" is 14 characters, 15 with
  // the comma; the list passes 255 characters at the 18th name.
  std::string names, full;
  // Seventeen names take 17 * 14 + 16 commas = 254 characters, so the cut at 255 keeps the comma
  // after the 17th name and nothing of the 18th.
  for (int i = 0; i < 20; ++i) {
    const std::string name = "お気に入り名称" + std::string(i < 10 ? "０" : "１") + "あいうえ";
    names = appendFavoriteName(names, name);
    full += (i ? "," : "") + std::string("【") + name + "】";
  }
  // The limit counts characters, not bytes: these Japanese characters take three bytes each in
  // UTF-8.
  EXPECT_EQ(utf8CharCount(names), kTallyNamesLength);
  // Appending to a list that is already cut must change nothing, so the step-by-step result equals
  // one cut of the full text.
  EXPECT_EQ(names, std::string(utf8Mid(full, 1, kTallyNamesLength)));
  // A list exactly at the limit is kept whole.
  const std::string exact(253, 'x');
  // 253 characters plus two brackets make exactly 255. One more character makes 256, and the
  // closing bracket is what gets lost.
  EXPECT_EQ(appendFavoriteName("", exact), "【" + exact + "】");
  EXPECT_EQ(utf8CharCount(appendFavoriteName("", exact + "y")), kTallyNamesLength);
}

TEST(EightDigitDate, TakesYearMonthDay) {
  EXPECT_EQ(eightDigitDate("2024/12/21"), "20241221");
  EXPECT_EQ(eightDigitDate(""), "");
}

TEST(JoinPreparation, KeepsTheTextUpToTheFirstAsAndRenamesTheRest) {
  const TrimmedCatalog c = textCatalog();
  struct Case {
    const char* clause;
    const char* prepared;
  };
  // Without an alias every D name turns into T. With one, the joined table before "AS" keeps its D
  // name while the names in the ON condition change. In the case with both spellings the
  // upper-case "AS" near the end is the split point, so the D names before it all stay.
  const Case cases[] = {
      {"LEFT JOIN D直前情報データ ON D競走馬データ.競走成績キー = D直前情報データ.競走成績キー",
       "LEFT JOIN T直前情報データ ON T競走馬データ.競走成績キー = T直前情報データ.競走成績キー"},
      {"LEFT JOIN D成績データ AS 過去成績_1 ON D競走馬データ.前走１競走成績キー = 過去成績_1.競走成績キー",
       "LEFT JOIN D成績データ AS 過去成績_1 ON T競走馬データ.前走１競走成績キー = 過去成績_1.競走成績キー"},
      // Lower case "as" only when there is no "AS".
      {"LEFT JOIN D成績データ as 過去 ON D競走馬データ.x = 過去.x", "LEFT JOIN D成績データ as 過去 ON T競走馬データ.x = 過去.x"},
      {"LEFT JOIN D成績データ as 過去 ON D競走馬データ.x = 過去.x AS y",
       "LEFT JOIN D成績データ as 過去 ON D競走馬データ.x = 過去.x AS y"},
      // No "$" escape in the favorites programs.
      {"LEFT JOIN $D成績データ ON D競走馬データ.x = 1", "LEFT JOIN $T成績データ ON T競走馬データ.x = 1"},
      {"", ""},
  };
  for (const Case& k : cases) EXPECT_EQ(prepareJoinClause(c, k.clause), k.prepared) << k.clause;
}

TEST(FavoriteQuery, SelectListPullsInTheLateInformationJoinOnly) {
  const TrimmedCatalog c = textCatalog();
  // An empty scope means today's mode with no race, date or course limit.
  const FavoriteQueryBuilder builder(c, {});
  // The condition names no late-information table, yet its join appears, because the select list
  // needs it.
  EXPECT_EQ(builder.tableExpression("T競走馬データ.馬番 = '01'"),
            "(" + matchTableChain() + ") LEFT JOIN T直前情報データ ON T競走馬データ.競走成績キー = T直前情報データ.競走成績キー");
  // A favorite naming a previous run gets its join; the next favorite starts
  // from the fixed chain again.
  const std::string previous = builder.tableExpression("過去成績_1.着順 = 1");
  // The lower-case d survives because it stands before "AS", in the part that is not renamed.
  EXPECT_NE(previous.find("LEFT JOIN d成績データ"), std::string::npos);
  // The same builder is asked again, so joins found for one favorite must not be stored in it.
  EXPECT_EQ(builder.tableExpression("T番組データ.距離 = 1200").find("過去成績_1"), std::string::npos);
}

TEST(FavoriteQuery, JoinAlreadyInTheChainIsNotAddedTwice) {
  TrimmedCatalog c = textCatalog();
  c.strJoinTable.push_back("払戻情報データ");
  c.strJoinLink.push_back("LEFT JOIN D払戻情報データ ON D番組データ.レースキー = D払戻情報データ.レースキー");
  // The count has to grow together with both lists, as it states how many entries are in use.
  c.intJoinCount = 4;
  const FavoriteQueryBuilder builder(c, {});
  const std::string expression = builder.tableExpression("T払戻情報データ.単勝払戻１ > 1000");
  // The first and the last match are at the same position, so the join cannot stand in the
  // expression twice.
  EXPECT_EQ(expression.find("LEFT JOIN T払戻情報データ"), expression.rfind("LEFT JOIN T払戻情報データ"));
}

TEST(FavoriteQuery, TodayModeTexts) {
  const TrimmedCatalog c = textCatalog();
  const std::string where = "T番組データ.距離 >= 1200";
  // The head is taken from the builder's own table expression, so the checks below concern what
  // surrounds the favorite's condition.
  const std::string head = matchSelectList() + " FROM " + FavoriteQueryBuilder(c, {}).tableExpression(where) + " WHERE ";

  EXPECT_EQ(FavoriteQueryBuilder(c, {}).query(where), head + where);

  QueryScope filtered;
  filtered.date = "20241222";
  filtered.course = "05";
  filtered.race = "11";
  // The filters follow the condition. Course and race number are compared with the first and last
  // two characters of the race key, 05 and 11 in 05244811.
  EXPECT_EQ(FavoriteQueryBuilder(c, filtered).query(where),
            head + where + " AND T番組データ.年月日='20241222' AND left(T番組データ.レースキー,2) = '05'" +
                " AND right(T番組データ.レースキー,2) = '11'");

  // The copy still carries date, course and race, but a race key replaces all three and goes in
  // front of the condition.
  QueryScope oneRace = filtered;
  oneRace.raceKey = "05244811";
  EXPECT_EQ(FavoriteQueryBuilder(c, oneRace).query(where), head + "T番組データ.レースキー='05244811' AND " + where);

  QueryScope quoted;
  quoted.raceKey = "05'; x";
  // The apostrophe in the key is doubled, so the rest of the value stays inside the SQL literal.
  EXPECT_NE(FavoriteQueryBuilder(c, quoted).query(where).find("T番組データ.レースキー='05''; x' AND "), std::string::npos);
}

TEST(FavoriteQuery, PastDateModeEndsInPastNamesEverywhere) {
  const TrimmedCatalog c = textCatalog();
  QueryScope past;
  past.dateMode = DateMode::PastDate;
  past.chosenDate = "2024/12/21";
  past.course = "06";
  past.date = "20991231";  // the date filter does not limit a past day
  // The condition is written with a T name, as in today's mode, to show that the favorite's own
  // text is renamed as well.
  const std::string where = "T直前情報データ.直前オッズ指数 > 50 AND 過去成績_1.着順 = 1";
  const FavoriteQueryBuilder builder(c, past);
  const std::string query = builder.query(where);
  for (const char* todayName : {"T番組データ", "T競走馬データ", "T成績データ", "T払戻情報データ", "T直前情報データ"})
    EXPECT_EQ(query.find(todayName), std::string::npos) << todayName << " in " << query;
  // The chosen day comes first, in its eight-digit form, ahead of the favorite's condition.
  EXPECT_NE(query.find("WHERE D番組データ.年月日='20241221' AND D直前情報データ.直前オッズ指数 > 50"), std::string::npos);
  EXPECT_NE(query.find("LEFT JOIN D直前情報データ ON D競走馬データ.競走成績キー = D直前情報データ.競走成績キー"),
            std::string::npos);
  EXPECT_NE(query.find("LEFT JOIN d成績データ AS 過去成績_1 ON D競走馬データ.前走１競走成績キー"), std::string::npos);
  EXPECT_NE(query.find(" AND left(D番組データ.レースキー,2) = '06'"), std::string::npos);
  EXPECT_EQ(query.find("20991231"), std::string::npos);
  // The date mode also picks the payout table; the race key stays a parameter to be bound for each
  // race.
  EXPECT_EQ(builder.payoutQuery(), "select * from D払戻情報データ WHERE レースキー=?");
  EXPECT_EQ(FavoriteQueryBuilder(c, {}).payoutQuery(), "select * from T払戻情報データ WHERE レースキー=?");

  // With a race key the past query is limited to that race on the chosen
  // day, as the deletion is limited to that race.
  QueryScope pastRace = past;
  pastRace.raceKey = "06244811";
  const std::string raceQuery = FavoriteQueryBuilder(c, pastRace).query(where);
  EXPECT_NE(raceQuery.find("WHERE D番組データ.年月日='20241221' AND D番組データ.レースキー='06244811' AND D直前情報データ"),
            std::string::npos)
      << raceQuery;
  // With a race key the course filter is dropped, although the copied scope still holds course 06.
  EXPECT_EQ(raceQuery.find(" AND left(D番組データ.レースキー,2) = "), std::string::npos);
}

TEST(RunStatements, ViewerDeletion) {
  // With neither a race key nor a filter the statement has no WHERE and empties the whole table.
  EXPECT_EQ(viewerDeleteStatement("", {}), "delete FROM T本日のお気に入り");
  ViewerFilters all{"20241222", "05", "11", "G'1", "N", "A'B"};
  // The course code 05 is turned into its name before comparing. The author is matched through a
  // subselect that finds the names of that author's favorites.
  EXPECT_EQ(viewerDeleteStatement("", all),
            "delete FROM T本日のお気に入り WHERE 年月日='20241222' AND 開催場所='東京' AND Ｒ='11' AND "
            "グループ名='G''1' AND 名称='N' AND 名称 in (SELECT 名称 FROM お気に入り WHERE 作者名='A''B')");
  // A race key overrides every filter, even when all of them are filled.
  EXPECT_EQ(viewerDeleteStatement("05244811", all), "delete FROM T本日のお気に入り WHERE レースキー='05244811'");
  ViewerFilters name;
  name.name = "N";
  // Empty filters add no condition, and the first filled one starts the WHERE without a leading
  // AND.
  EXPECT_EQ(viewerDeleteStatement("", name), "delete FROM T本日のお気に入り WHERE 名称='N'");
}

TEST(RunStatements, ServerDeletionAndFavorites) {
  EXPECT_EQ(serverDeleteStatement(""), "delete from T本日のお気に入り");
  EXPECT_EQ(serverDeleteStatement("05244811"), "delete from T本日のお気に入り WHERE レースキー='05244811'");
  EXPECT_EQ(favoritesStatement(false), "select * from お気に入り where 表示=True");
  // The flag changes the table that is read, not the condition.
  EXPECT_EQ(favoritesStatement(true), "select * from お気に入り直前なし where 表示=True");
  ViewerFilters filters;
  filters.group = "G";
  filters.name = "O'Hara";
  filters.author = "A";
  // Here the author is compared directly, since 作者名 is a column of the favorites table itself.
  EXPECT_EQ(favoritesStatement(false, filters),
            "select * from お気に入り where 表示=True AND グループ名='G' AND 名称='O''Hara' AND 作者名='A'");
}

TEST(ViewerCommandLine, Switches) {
  struct Case {
    const char* line;
    const char* raceKey;
    bool noLateInfo;
    bool skip;
  };
  // Switches are recognised in either case and in any order. An empty /RKEY= gives an empty key
  // and does not swallow the switch after it.
  const Case cases[] = {
      {"/rkey=05244811 /chokunasi", "05244811", true, false},
      {"/CHOKUNASI /RKEY=05244811", "05244811", true, false},
      {"/RKEY= /CHOKUNASI", "", true, false},
      {"/Skip", "", false, true},
      {"", "", false, false},
  };
  for (const Case& k : cases) {
    const ViewerCommandLine parsed = parseViewerCommandLine(k.line);
    EXPECT_EQ(parsed.raceKey, k.raceKey) << k.line;
    EXPECT_EQ(parsed.noLateInfo, k.noLateInfo) << k.line;
    EXPECT_EQ(parsed.skip, k.skip) << k.line;
  }
  ViewerRunSettings settings;
  // Starting from the past-date mode makes the last check meaningful: applying a race key must
  // switch the settings back to today.
  settings.dateMode = DateMode::PastDate;
  applyCommandLine(settings, parseViewerCommandLine("/RKEY=05244811"));
  // Both values are derived from the key 05244811: the leading 05 gives the course name 東京, the
  // trailing 11 the race number.
  EXPECT_EQ(settings.raceKeyCourseName, "東京");
  EXPECT_EQ(settings.raceKeyRaceNumber, "11");
  EXPECT_EQ(settings.dateMode, DateMode::Today);
}

}  // namespace
}  // namespace kv::favorites
