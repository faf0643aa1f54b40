// The WHERE text of a favorite reference, read from お気に入り in a store.

#include <gtest/gtest.h>

#include "analyzer/core/conditions/where_builder.h"
#include "common/db/connection.h"
#include "common/log/error_logger.h"
#include "tests/analyzer/query_test_catalog.h"
#include "tests/support/temp_dir.h"

namespace kv::analyzer {
namespace {

// The joins a race filter starts from (payouts and results left-joined).
const std::string kFilterJoins =
    "((D番組データ INNER JOIN D競走馬データ ON D番組データ.レースキー = D競走馬データ.レースキー) "
    "LEFT JOIN D払戻情報データ ON D番組データ.レースキー = D払戻情報データ.レースキー) "
    "LEFT JOIN D成績データ ON D競走馬データ.競走成績キー = D成績データ.競走成績キー ";

// Compares the text that funFavoWhere makes from stored favorites, and what funWhere and
// buildWhereText make of it together with the conditions of a window. Each test starts from a new
// database holding only お気に入り with four favorites, two of them in the group 芝. Direct calls pass
// group flag, name, race level, operator and count as arguments; the window tests set the same
// choices in its fields. On a failure funWhere gives empty text and leaves an entry in the error
// log, while buildWhereText also returns the row and the error. Texts are compared whole, so
// blanks and parentheses count.
class FavoriteWhereTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The logger is shared by all tests of the program, and several tests here expect exactly one
    // entry.
    errorLogger().reset();
    state.catalog = test::queryTestCatalog();
    state.dbMain = db::Connection::create(dir.file("KVAnalyze.mdb"));
    // addFavorite inserts without a column list, so its three values must keep the order of these
    // columns.
    state.dbMain->Execute("CREATE TABLE お気に入り (名称 CHAR(50), グループ名 CHAR(50), ＷＨＥＲＥ文 MEMO)");
    addFavorite("芝短距離", "芝", "T番組データ.距離 <= 1400");
    addFavorite("芝長距離", "芝", "T番組データ.距離 >= 2400");
    // The stored text holds quotes of its own. They must be doubled for the INSERT and come back
    // single.
    addFavorite("Bob's", "個人", "T競走馬データ.馬番 = '01'");
    addFavorite("偏差値上位", "指数", "偏差値データ.偏差値 >= 60");
    test::resetConditions(window);
  }
  void addFavorite(const std::string& name, const std::string& group, const std::string& where) {
    const auto quoted = [](std::string text) {
      // The step of 2 passes over the pair just made. In "Bob's" the quote is at 3, a second one
      // is inserted there and the search goes on at 5; a smaller step would find the same quote
      // again and not end.
      for (std::size_t at = text.find('\''); at != std::string::npos; at = text.find('\'', at + 2)) text.insert(at, "'");
      return "'" + text + "'";
    };
    state.dbMain->Execute("INSERT INTO お気に入り VALUES (" + quoted(name) + ", " + quoted(group) + ", " +
                          quoted(where) + ")");
  }

  // Declared before state, so it is destroyed after it: the directory outlives the connection
  // whose file lies in it.
  kv::test::TempDir dir;
  AnalyzerState state;
  AnalysisWindowModel window;
};

TEST_F(FavoriteWhereTest, OneFavoriteByName) {
  EXPECT_EQ(funFavoWhere(state, false, "芝短距離", false, "", ""), "(T番組データ.距離 <= 1400)");
}

// The outer parentheses keep the OR together when further conditions are joined to it by AND.
TEST_F(FavoriteWhereTest, GroupJoinsItsFavoritesByOrAndParenthesisesThem) {
  EXPECT_EQ(funFavoWhere(state, true, "芝", false, "", ""),
            "((T番組データ.距離 <= 1400) OR (T番組データ.距離 >= 2400))");
}

TEST_F(FavoriteWhereTest, UnknownNameGivesEmptyText) {
  EXPECT_EQ(funFavoWhere(state, false, "なし", false, "", ""), "");
}

TEST_F(FavoriteWhereTest, ApostropheInNameIsData) {
  EXPECT_EQ(funFavoWhere(state, false, "Bob's", false, "", ""), "(T競走馬データ.馬番 = '01')");
  // Pasted in unquoted, this name would turn the condition into one that is true for every row. As
  // data it matches no favorite and gives empty text.
  EXPECT_EQ(funFavoWhere(state, false, "x' OR '1'='1", false, "", ""), "");
}

// For the race level the favorite moves into a subselect of race keys, so a race counts as a whole
// once one of its rows matches. The joins text ends in a blank and " WHERE" starts with one, so
// two blanks are expected there.
TEST_F(FavoriteWhereTest, RaceLevelFilter) {
  EXPECT_EQ(funFavoWhere(state, false, "芝短距離", true, "", ""),
            "T番組データ.レースキー in (select D番組データ.レースキー FROM " + kFilterJoins +
                " WHERE (T番組データ.距離 <= 1400) group by D番組データ.レースキー)");
}

TEST_F(FavoriteWhereTest, RaceLevelFilterWithCount) {
  // Operator and count are joined without a blank, ">" and "2" giving ">2". HAVING counts the
  // horses of a race that match the favorites. For a group the parentheses go around the whole
  // expression, not around the OR inside.
  EXPECT_EQ(funFavoWhere(state, true, "芝", true, ">", "2"),
            "(T番組データ.レースキー in (select D番組データ.レースキー FROM " + kFilterJoins +
                " WHERE (T番組データ.距離 <= 1400) OR (T番組データ.距離 >= 2400) group by D番組データ.レースキー"
                " HAVING COUNT(D競走馬データ.馬番) >2))");
  EXPECT_EQ(funFavoWhere(state, false, "芝短距離", true, "=", "0"),
            "T番組データ.レースキー in (select D番組データ.レースキー FROM " + kFilterJoins +
                " WHERE (T番組データ.距離 <= 1400) group by D番組データ.レースキー HAVING COUNT(D競走馬データ.馬番) =0)");
  // An operator without a count is written as it stands.
  EXPECT_EQ(funFavoWhere(state, false, "芝短距離", true, "<", ""),
            "T番組データ.レースキー in (select D番組データ.レースキー FROM " + kFilterJoins +
                " WHERE (T番組データ.距離 <= 1400) group by D番組データ.レースキー HAVING COUNT(D競走馬データ.馬番) <)");
  // A count without an operator gives no HAVING.
  EXPECT_EQ(funFavoWhere(state, false, "芝短距離", true, "", "3"),
            "T番組データ.レースキー in (select D番組データ.レースキー FROM " + kFilterJoins +
                " WHERE (T番組データ.距離 <= 1400) group by D番組データ.レースキー)");
}

// 偏差値データ is not among the standard joins. They are put in parentheses and the link to that table
// is added behind them, since the subselect could not use its columns otherwise.
TEST_F(FavoriteWhereTest, RaceLevelFilterJoinsTheTablesTheFavoritesName) {
  EXPECT_EQ(funFavoWhere(state, false, "偏差値上位", true, "", ""),
            "T番組データ.レースキー in (select D番組データ.レースキー FROM (" + kFilterJoins + ") " +
                test::kIndexLink + " WHERE (偏差値データ.偏差値 >= 60) group by D番組データ.レースキー)");
  // Without the race filter there is no FROM to join into.
  EXPECT_EQ(funFavoWhere(state, false, "偏差値上位", false, "", ""), "(偏差値データ.偏差値 >= 60)");
}

// The subselect is built from these texts, so only listed operators and plain counts may pass.
// ">=" is good SQL but not in the list, and -1 is refused for its sign.
TEST_F(FavoriteWhereTest, HavingTextsOutsideTheListsAreRefused) {
  for (const auto& [op, count] : std::vector<std::pair<std::string, std::string>>{
           {">=", "1"}, {"> 0) OR (1", "1"}, {">", "1 OR 1=1"}, {">", "-1"}}) {
    SCOPED_TRACE(op + "|" + count);
    try {
      funFavoWhere(state, false, "芝短距離", true, op, count);
      // Reached only when nothing was thrown; without it a silently accepted text would pass the
      // test.
      ADD_FAILURE() << "accepted";
    } catch (const KvError& e) {
      EXPECT_EQ(e.number(), 5);
      EXPECT_NE(std::string(e.what()).find("該当件数の条件"), std::string::npos);
    }
  }
}

TEST_F(FavoriteWhereTest, HavingTextsAreIgnoredWithoutTheRaceLevel) {
  // Starts at -1 so that the number written by the call can be told from a variable left
  // untouched.
  long found = -1;
  // The same ">=" that is refused for the race level does no harm here, because no HAVING is
  // written.
  EXPECT_EQ(funFavoWhere(state, false, "芝短距離", false, ">=", "3", &found), "(T番組データ.距離 <= 1400)");
  EXPECT_EQ(found, 1);
  window.txtFavorite = "芝短距離";
  window.cboHaving = {">=", "3"};
  // The pair "A,C" becomes two bounds, >= 'A' and <= 'C', joined by AND behind the favorite.
  test::addCondition(window, "クラス", "A,C");
  EXPECT_EQ(funWhere(state, window, true),
            "(T番組データ.距離 <= 1400) AND D番組データ.クラス >= 'A' AND D番組データ.クラス <= 'C'");
  // Used for the race level, they must come from the lists.
  window.chkFavorite = true;
  const WhereText where = buildWhereText(state, window, true);
  ASSERT_TRUE(where.failure);
  EXPECT_EQ(where.failure->row, "お気に入り指定＝［芝短距離］");
  EXPECT_NE(where.failure->error.description.find("該当件数の条件"), std::string::npos);
}

// Joining an empty favorite text to the other conditions would drop the restriction without notice
// and select too much. funFavoWhere reports it by a found count of 0, and buildWhereText turns
// that into a failure with empty text, even though the クラス condition alone would be valid.
TEST_F(FavoriteWhereTest, AReferenceToNoStoredFavoriteFailsInsteadOfSelectingEverything) {
  const struct {
    const char* name;
    bool group;
    bool raceLevel;
    const char* row;
    const char* description;
  } cases[] = {
      {"なし", false, false, "お気に入り指定＝［なし］", "このお気に入りは登録されていません"},
      {"なし", false, true, "お気に入り指定＝［なし］", "このお気に入りは登録されていません"},
      {"ない組", true, false, "お気に入りグループ指定＝［ない組］", "このグループのお気に入りは登録されていません"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    // Log and window are shared by the cases. Without the reset the second case would see two
    // entries.
    errorLogger().reset();
    test::resetConditions(window);
    window.txtFavorite = c.name;
    window.chkFavoGroup = c.group;
    window.chkFavorite = c.raceLevel;
    test::addCondition(window, "クラス", "A,C");
    long found = -1;
    EXPECT_EQ(funFavoWhere(state, c.group, c.name, false, "", "", &found), "");
    EXPECT_EQ(found, 0);
    const WhereText where = buildWhereText(state, window, true);
    EXPECT_EQ(where.text, "");
    ASSERT_TRUE(where.failure);
    EXPECT_EQ(where.failure->row, c.row);
    EXPECT_EQ(where.failure->error.description, c.description);
    ASSERT_EQ(errorLogger().entries().size(), 1u);
    EXPECT_EQ(errorLogger().entries()[0].procedure, "funWhere");
  }
}

// The favorite stands before the conditions of the grid, whatever kind of reference it is.
TEST_F(FavoriteWhereTest, FunWhereReadsTheLinkFirst) {
  window.txtFavorite = "芝";
  window.chkFavoGroup = true;
  test::addCondition(window, "クラス", "A,C");
  EXPECT_EQ(funWhere(state, window, true),
            "((T番組データ.距離 <= 1400) OR (T番組データ.距離 >= 2400)) AND "
            "D番組データ.クラス >= 'A' AND D番組データ.クラス <= 'C'");

  // Only the favorite fields change from here on. The クラス condition stays in the grid and must
  // follow the subselect again.
  window.chkFavoGroup = false;
  window.txtFavorite = "芝短距離";
  window.chkFavorite = true;
  window.cboHaving = {">", "1"};
  EXPECT_EQ(funWhere(state, window, true),
            "T番組データ.レースキー in (select D番組データ.レースキー FROM " + kFilterJoins +
                " WHERE (T番組データ.距離 <= 1400) group by D番組データ.レースキー HAVING COUNT(D競走馬データ.馬番) >1)"
                " AND D番組データ.クラス >= 'A' AND D番組データ.クラス <= 'C'");
}

// With no other condition there must be no AND left over at the end.
TEST_F(FavoriteWhereTest, FunWhereWithFavoriteOnly) {
  window.txtFavorite = "芝長距離";
  EXPECT_EQ(funWhere(state, window, true), "(T番組データ.距離 >= 2400)");
}

// The error of the failed query does not leave funWhere: it becomes empty text and one log entry.
TEST_F(FavoriteWhereTest, MissingTableIsReportedByFunWhere) {
  state.dbMain->Execute("DROP TABLE お気に入り");
  window.txtFavorite = "芝";
  test::addCondition(window, "クラス", "A,C");
  EXPECT_EQ(funWhere(state, window, true), "");
  ASSERT_EQ(errorLogger().entries().size(), 1u);
  EXPECT_EQ(errorLogger().entries()[0].procedure, "funWhere");
}

// The refusal that funFavoWhere throws is caught in funWhere, and its number 5 must still be found
// in the log.
TEST_F(FavoriteWhereTest, RefusedHavingIsReportedByFunWhere) {
  window.txtFavorite = "芝";
  window.chkFavorite = true;
  window.cboHaving = {"; DROP TABLE お気に入り", "1"};
  EXPECT_EQ(funWhere(state, window, true), "");
  ASSERT_EQ(errorLogger().entries().size(), 1u);
  EXPECT_EQ(errorLogger().entries()[0].procedure, "funWhere");
  EXPECT_EQ(errorLogger().entries()[0].error.number, 5);
}

}  // namespace
}  // namespace kv::analyzer
