// The analysis statements, character for character.

#include <gtest/gtest.h>

#include "analyzer/core/query/query_builder.h"
#include "common/db/connection.h"
#include "common/log/error_logger.h"
#include "tests/analyzer/query_test_catalog.h"
#include "tests/support/temp_dir.h"

namespace kv::analyzer {
namespace {

// Compares the SQL text made by the three statement builders with expected text put together from
// the constants below. SetUp supplies a catalog, a database with three favorites and a cleared
// window; a test then fills in conditions, keys or favorites and calls a builder. funSqlCreate2
// serves single horses, funSqlCreateUma the base runners of pair bets, and funSqlCreateUmaRace the
// partners of one runner in one race. The statements are compared and not run, so column order,
// brackets and even doubled blanks count. Builders that meet an error log it and still return a
// statement, which is why some tests check both.
const std::string kSingleHorseSelect =
    "SELECT D番組データ.レースキー AS レースキー, D番組データ.年月日 AS 開催日, "
    "D競走馬データ.競走成績キー AS 競走成績キー,D競走馬データ.馬番 AS 馬番,D競走馬データ.馬名 AS 馬名,"
    "D払戻情報データ.単勝馬番１ AS 単勝馬番１,D払戻情報データ.単勝払戻１ AS 単勝払戻１,"
    "D払戻情報データ.単勝馬番２ AS 単勝馬番２,D払戻情報データ.単勝払戻２ AS 単勝払戻２,"
    "D払戻情報データ.単勝馬番３ AS 単勝馬番３,D払戻情報データ.単勝払戻３ AS 単勝払戻３,"
    "D払戻情報データ.複勝馬番１ AS 複勝馬番１,D払戻情報データ.複勝払戻１ AS 複勝払戻１,"
    "D払戻情報データ.複勝馬番２ AS 複勝馬番２,D払戻情報データ.複勝払戻２ AS 複勝払戻２,"
    "D払戻情報データ.複勝馬番３ AS 複勝馬番３,D払戻情報データ.複勝払戻３ AS 複勝払戻３,"
    "D払戻情報データ.複勝馬番４ AS 複勝馬番４,D払戻情報データ.複勝払戻４ AS 複勝払戻４,"
    "D払戻情報データ.複勝馬番５ AS 複勝馬番５,D払戻情報データ.複勝払戻５ AS 複勝払戻５,"
    "D成績データ.着順 AS 着順,D成績データ.異常区分 AS 異常区分,D成績データ.騎手名 AS 成績騎手,"
    "D成績データ.確定単勝オッズ AS 確定単勝オッズ,D成績データ.確定複勝オッズ AS 確定複勝オッズ ";

// Adds the winning combinations and payouts of the pair and triple bets to the win and place
// columns. Unlike in the single-horse list, 着順 comes last and the odds are missing.
const std::string kPairBetSelect =
    "SELECT D番組データ.レースキー AS レースキー, D番組データ.年月日 AS 開催日, "
    "D競走馬データ.競走成績キー AS 競走成績キー,D競走馬データ.馬番 AS 馬番,D競走馬データ.馬名 AS 馬名,"
    "D払戻情報データ.単勝馬番１ AS 単勝馬番１,D払戻情報データ.単勝払戻１ AS 単勝払戻１,"
    "D払戻情報データ.単勝馬番２ AS 単勝馬番２,D払戻情報データ.単勝払戻２ AS 単勝払戻２,"
    "D払戻情報データ.単勝馬番３ AS 単勝馬番３,D払戻情報データ.単勝払戻３ AS 単勝払戻３,"
    "D払戻情報データ.複勝馬番１ AS 複勝馬番１,D払戻情報データ.複勝払戻１ AS 複勝払戻１,"
    "D払戻情報データ.複勝馬番２ AS 複勝馬番２,D払戻情報データ.複勝払戻２ AS 複勝払戻２,"
    "D払戻情報データ.複勝馬番３ AS 複勝馬番３,D払戻情報データ.複勝払戻３ AS 複勝払戻３,"
    "D払戻情報データ.複勝馬番４ AS 複勝馬番４,D払戻情報データ.複勝払戻４ AS 複勝払戻４,"
    "D払戻情報データ.複勝馬番５ AS 複勝馬番５,D払戻情報データ.複勝払戻５ AS 複勝払戻５,"
    "D払戻情報データ.枠連組合せ１ AS 枠連組合せ１,D払戻情報データ.枠連払戻１ AS 枠連払戻１,"
    "D払戻情報データ.枠連組合せ２ AS 枠連組合せ２,D払戻情報データ.枠連払戻２ AS 枠連払戻２,"
    "D払戻情報データ.枠連組合せ３ AS 枠連組合せ３,D払戻情報データ.枠連払戻３ AS 枠連払戻３,"
    "D払戻情報データ.馬連組合せ１ AS 馬連組合せ１,D払戻情報データ.馬連払戻１ AS 馬連払戻１,"
    "D払戻情報データ.馬連組合せ２ AS 馬連組合せ２,D払戻情報データ.馬連払戻２ AS 馬連払戻２,"
    "D払戻情報データ.馬連組合せ３ AS 馬連組合せ３,D払戻情報データ.馬連払戻３ AS 馬連払戻３,"
    "D払戻情報データ.ワイド組合せ１ AS ワイド組合せ１,D払戻情報データ.ワイド払戻１ AS ワイド払戻１,"
    "D払戻情報データ.ワイド組合せ２ AS ワイド組合せ２,D払戻情報データ.ワイド払戻２ AS ワイド払戻２,"
    "D払戻情報データ.ワイド組合せ３ AS ワイド組合せ３,D払戻情報データ.ワイド払戻３ AS ワイド払戻３,"
    "D払戻情報データ.ワイド組合せ４ AS ワイド組合せ４,D払戻情報データ.ワイド払戻４ AS ワイド払戻４,"
    "D払戻情報データ.ワイド組合せ５ AS ワイド組合せ５,D払戻情報データ.ワイド払戻５ AS ワイド払戻５,"
    "D払戻情報データ.ワイド組合せ６ AS ワイド組合せ６,D払戻情報データ.ワイド払戻６ AS ワイド払戻６,"
    "D払戻情報データ.ワイド組合せ７ AS ワイド組合せ７,D払戻情報データ.ワイド払戻７ AS ワイド払戻７,"
    "D払戻情報データ.馬単組合せ１ AS 馬単組合せ１,D払戻情報データ.馬単払戻１ AS 馬単払戻１,"
    "D払戻情報データ.馬単組合せ２ AS 馬単組合せ２,D払戻情報データ.馬単払戻２ AS 馬単払戻２,"
    "D払戻情報データ.馬単組合せ３ AS 馬単組合せ３,D払戻情報データ.馬単払戻３ AS 馬単払戻３,"
    "D払戻情報データ.馬単組合せ４ AS 馬単組合せ４,D払戻情報データ.馬単払戻４ AS 馬単払戻４,"
    "D払戻情報データ.馬単組合せ５ AS 馬単組合せ５,D払戻情報データ.馬単払戻５ AS 馬単払戻５,"
    "D払戻情報データ.馬単組合せ６ AS 馬単組合せ６,D払戻情報データ.馬単払戻６ AS 馬単払戻６,"
    "D払戻情報データ.３連複組合せ１ AS ３連複組合せ１,D払戻情報データ.３連複払戻１ AS ３連複払戻１,"
    "D払戻情報データ.３連複組合せ２ AS ３連複組合せ２,D払戻情報データ.３連複払戻２ AS ３連複払戻２,"
    "D払戻情報データ.３連複組合せ３ AS ３連複組合せ３,D払戻情報データ.３連複払戻３ AS ３連複払戻３,"
    "D成績データ.異常区分 AS 異常区分,D成績データ.騎手名 AS 成績騎手,D成績データ.着順 AS 着順 ";

// A partner row has no combination payouts; those are in the base list above. The position of a
// column matters, because the partner statement test reads 馬番 and 着順 by index. The blank before 馬名
// belongs to the expected text.
const std::string kPartnerSelect =
    "SELECT D番組データ.レースキー AS レースキー, D番組データ.年月日 AS 開催日, "
    "D競走馬データ.競走成績キー AS 競走成績キー,D競走馬データ.馬番 AS 馬番, D競走馬データ.馬名 AS 馬名,"
    "D成績データ.異常区分 AS 異常区分,D成績データ.騎手名 AS 成績騎手,D成績データ.着順 AS 着順,"
    "D払戻情報データ.単勝馬番１ AS 単勝馬番１,D払戻情報データ.単勝払戻１ AS 単勝払戻１,"
    "D払戻情報データ.単勝馬番２ AS 単勝馬番２,D払戻情報データ.単勝払戻２ AS 単勝払戻２,"
    "D払戻情報データ.単勝馬番３ AS 単勝馬番３,D払戻情報データ.単勝払戻３ AS 単勝払戻３,"
    "D払戻情報データ.複勝馬番１ AS 複勝馬番１,D払戻情報データ.複勝払戻１ AS 複勝払戻１,"
    "D払戻情報データ.複勝馬番２ AS 複勝馬番２,D払戻情報データ.複勝払戻２ AS 複勝払戻２,"
    "D払戻情報データ.複勝馬番３ AS 複勝馬番３,D払戻情報データ.複勝払戻３ AS 複勝払戻３,"
    "D払戻情報データ.複勝馬番４ AS 複勝馬番４,D払戻情報データ.複勝払戻４ AS 複勝払戻４,"
    "D払戻情報データ.複勝馬番５ AS 複勝馬番５,D払戻情報データ.複勝払戻５ AS 複勝払戻５ ";

// The trailing blank is part of the text, so a following " WHERE" or " ORDER BY" leaves two
// blanks. For each extra table the whole text before it is put in brackets and the link is
// appended.
const std::string kCore =
    "((D番組データ INNER JOIN D競走馬データ ON D番組データ.レースキー = D競走馬データ.レースキー) "
    "INNER JOIN D払戻情報データ ON D番組データ.レースキー = D払戻情報データ.レースキー) "
    "INNER JOIN D成績データ ON D競走馬データ.競走成績キー = D成績データ.競走成績キー ";

// Expected for race 05200101 and axis 03. The race key is tested in all four tables, and the axis
// is excluded by number among both the runners and the results.
const std::string kRaceRestriction =
    "D番組データ.レースキー ='05200101' AND D競走馬データ.レースキー = '05200101' AND D競走馬データ.馬番<>'03'"
    " AND D成績データ.レースキー = '05200101' AND D成績データ.馬番<>'03' AND D払戻情報データ.レースキー = '05200101'";

class QueryBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The logger is reached through a global function, so entries left by an earlier test would
    // otherwise turn up in logged().
    errorLogger().reset();
    state.catalog = test::queryTestCatalog();
    state.dbMain = db::Connection::create(dir.file("KVAnalyze.mdb"));
    state.dbMain->Execute("CREATE TABLE お気に入り (名称 CHAR(50), グループ名 CHAR(50), ＷＨＥＲＥ文 MEMO)");
    // Stored favorites use the T table names, which the builders turn into D names. '軸' and '相手'
    // share group G, so asking for the group joins both with OR.
    state.dbMain->Execute("INSERT INTO お気に入り VALUES ('軸', 'G', 'T成績データ.確定単勝オッズ < 5')");
    // The doubled quotes belong to the SQL literal, and the stored text has single ones. In the
    // statements this jockey name is read from D成績データ, although the favorite names T競走馬データ.
    state.dbMain->Execute("INSERT INTO お気に入り VALUES ('相手', 'G', 'T競走馬データ.騎手名 = ''騎手A''')");
    // This favorite needs a table outside the core joins, which makes it show whether a builder
    // adds the link.
    state.dbMain->Execute("INSERT INTO お気に入り VALUES ('指数', 'H', '偏差値データ.偏差値 > 55')");
    test::resetConditions(window);
  }
  std::vector<std::string> logged() const {
    std::vector<std::string> names;
    for (const auto& e : errorLogger().entries()) names.push_back(e.procedure);
    return names;
  }

  // Declared before state so that it is destroyed after it: the directory holds the database file
  // that state has open.
  kv::test::TempDir dir;
  AnalyzerState state;
  AnalysisWindowModel window;
};

// ---- funSqlCreate2 -----------------------------------------------------------

TEST_F(QueryBuilderTest, SingleHorseWithoutAnything) {
  EXPECT_EQ(funSqlCreate2(state, window), kSingleHorseSelect + " FROM " + kCore + " ORDER BY D番組データ.レースキー");
  EXPECT_TRUE(logged().empty());
}

TEST_F(QueryBuilderTest, SingleHorseWithConditions) {
  test::addCondition(window, "距離", "1000,1600");
  // The last argument asks for the previous race, so the test goes to the alias 前走競走馬_1 and brings
  // its link into the FROM part. A range such as "1000,1600" becomes two comparisons, whereas
  // "東京,0" becomes an equality.
  test::addCondition(window, "馬名", "東京,0", 1);
  EXPECT_EQ(funSqlCreate2(state, window),
            kSingleHorseSelect + " FROM (" + kCore + ") " + test::previousRunnerLink(1) +
                " WHERE D番組データ.距離 >= 1000 AND D番組データ.距離 <=1600 AND 前走競走馬_1.馬名 = '東京'"
                " ORDER BY D番組データ.レースキー");
}

TEST_F(QueryBuilderTest, SingleHorseWithKeysSortsByKeysOnly) {
  window.txtKomoku[0] = "開催場所";
  window.txtKomoku[1] = "前走距離";
  // With keys the race key drops out of ORDER BY. The sort uses the table columns, such as 場コード,
  // and not the aliases given in the select list.
  EXPECT_EQ(funSqlCreate2(state, window),
            kSingleHorseSelect + ",D番組データ.場コード AS 開催場所,前走番組_1.距離 AS 前走距離 FROM (" + kCore + ") " +
                test::previousRaceLink(1) + " ORDER BY D番組データ.場コード,前走番組_1.距離");
}

TEST_F(QueryBuilderTest, KeyAlreadySelectedStillSorts) {
  window.txtKomoku[0] = "レースキー";
  // レースキー is in the fixed list already, so it is not selected a second time, but it still decides
  // the order.
  EXPECT_EQ(funSqlCreate2(state, window), kSingleHorseSelect + " FROM " + kCore + " ORDER BY D番組データ.レースキー");
}

TEST_F(QueryBuilderTest, JockeyConditionsReadTheJockeyWhoRode) {
  test::addCondition(window, "騎手名", "騎手A,0");
  // With 2 as the last argument today's value is compared with the one of the previous race, and
  // the first number selects the operator: 1 gives <> here, and 2 gives > in the distance
  // condition of the next test.
  test::addCondition(window, "騎手コード", "1,0,", 2);
  window.txtKomoku[0] = "騎手コード";
  // Today's jockey is read from the results table, both in the conditions and in the key. The past
  // side of the comparison stays on 前走競走馬_1.
  EXPECT_EQ(funSqlCreate2(state, window),
            kSingleHorseSelect + ",D成績データ.騎手コード AS 騎手コード FROM (" + kCore + ") " +
                test::previousRunnerLink(1) +
                " WHERE D成績データ.騎手名 = '騎手A' AND D成績データ.騎手コード <> 前走競走馬_1.騎手コード"
                " ORDER BY D成績データ.騎手コード");
}

TEST_F(QueryBuilderTest, JoinedTwiceIsJoinedOnceAndTwoTablesNest) {
  test::addCondition(window, "偏差値", "50,70");
  test::addCondition(window, "距離", "2,0,", 2);
  window.txtKomoku[0] = "偏差値";
  // The condition and the key both need the index table, yet its link appears once. The
  // previous-race link comes first although its condition was added second, and the second link
  // puts another pair of brackets around everything before it.
  EXPECT_EQ(funSqlCreate2(state, window),
            kSingleHorseSelect + ",偏差値データ.偏差値 AS 偏差値 FROM ((" + kCore + ") " + test::previousRaceLink(1) +
                ") " + test::kIndexLink +
                " WHERE 偏差値データ.偏差値 >= 50 AND 偏差値データ.偏差値 <=70 AND D番組データ.距離 > 前走番組_1.距離"
                " ORDER BY 偏差値データ.偏差値");
}

TEST_F(QueryBuilderTest, TodaysNamesBecomePastNames) {
  test::addExtended(window, "T番組データ.距離 > 1000 AND $T番組データ.クラス = 'A'");
  window.txtFavorite = "軸";
  // T番組データ and $T番組データ both end up as D番組データ. The favorite stands before the extended condition,
  // each in its own brackets.
  EXPECT_EQ(funSqlCreate2(state, window),
            kSingleHorseSelect + " FROM " + kCore +
                " WHERE (D成績データ.確定単勝オッズ < 5) AND (D番組データ.距離 > 1000 AND D番組データ.クラス = 'A')"
                " ORDER BY D番組データ.レースキー");
}

TEST_F(QueryBuilderTest, RaceLevelFavoriteIsRenamedToPastTables) {
  window.txtFavorite = "軸";
  window.chkFavorite = true;
  // An operator and a count, which end up side by side as ">1" in the HAVING clause.
  window.cboHaving = {">", "1"};
  // The favorite now selects races and not runners. The inner query keeps races in which more than
  // one runner meets it, and the outer one returns all runners of those races that the core joins
  // find.
  EXPECT_EQ(funSqlCreate2(state, window),
            kSingleHorseSelect + " FROM " + kCore +
                " WHERE D番組データ.レースキー in (select D番組データ.レースキー FROM "
                "((D番組データ INNER JOIN D競走馬データ ON D番組データ.レースキー = D競走馬データ.レースキー) "
                "LEFT JOIN D払戻情報データ ON D番組データ.レースキー = D払戻情報データ.レースキー) "
                "LEFT JOIN D成績データ ON D競走馬データ.競走成績キー = D成績データ.競走成績キー "
                " WHERE (D成績データ.確定単勝オッズ < 5) group by D番組データ.レースキー"
                " HAVING COUNT(D競走馬データ.馬番) >1) ORDER BY D番組データ.レースキー");
}

TEST_F(QueryBuilderTest, UnknownKeyIsReportedAndTheStatementStillComes) {
  window.txtKomoku[0] = "距離";
  window.txtKomoku[1] = "消えた項目";
  // The unknown key is left out of both the select list and the sort, while the valid one before
  // it keeps its place.
  EXPECT_EQ(funSqlCreate2(state, window), kSingleHorseSelect + ",D番組データ.距離 AS 距離 FROM " + kCore +
                                              " ORDER BY D番組データ.距離");
  EXPECT_EQ(logged(), std::vector<std::string>{"funSqlCreate2"});
}

TEST_F(QueryBuilderTest, BadConditionIsReportedByFunWhereAndLeavesNoWhere) {
  test::addCondition(window, "消えた項目", "1,2");
  // The failure empties the whole WHERE part, so the statement selects without any restriction.
  // The log names funWhere, where the error was caught, and not the calling builder.
  EXPECT_EQ(funSqlCreate2(state, window), kSingleHorseSelect + " FROM " + kCore + " ORDER BY D番組データ.レースキー");
  EXPECT_EQ(logged(), std::vector<std::string>{"funWhere"});
}

// ---- funSqlCreateUma -------------------------------------------------------------

const std::string kPairOrder = " ORDER BY D番組データ.レースキー,D競走馬データ.馬番";

// All three sources are filled at once, the condition, txtJiku and txtFavorite, so that each kind
// shows which of them it reads and which it ignores.
TEST_F(QueryBuilderTest, PairBetBaseByKind) {
  test::addCondition(window, "距離", "1000,1600");
  window.txtJiku = "G";
  window.chkJikuGroup = true;
  window.txtFavorite = "指数";
  const std::string conditions = " WHERE D番組データ.距離 >= 1000 AND D番組データ.距離 <=1600";
  // Kinds 1 and 3: the runners meeting the conditions (the favorite link included).
  const std::string withLink = kPairBetSelect + " FROM (" + kCore + ") " + test::kIndexLink +
                               " WHERE (偏差値データ.偏差値 > 55) AND D番組データ.距離 >= 1000 AND D番組データ.距離 <=1600" +
                               kPairOrder;
  EXPECT_EQ(funSqlCreateUma(state, window, 1), withLink);
  // In BOX and in kind 3 the conditions describe the base runners, hence the same text. In kind 3
  // txtJiku is not used until the partners are fetched.
  EXPECT_EQ(funSqlCreateUma(state, window, 3), withLink);
  // Kind 2: the axis runners of the favorite (group) in txtJiku.
  EXPECT_EQ(funSqlCreateUma(state, window, 2),
            kPairBetSelect + " FROM " + kCore +
                " WHERE ((D成績データ.確定単勝オッズ < 5) OR (D成績データ.騎手名 = '騎手A'))" + kPairOrder);
  // Kind 0 on the analysis window: its favorite link.
  EXPECT_EQ(funSqlCreateUma(state, window, 0),
            kPairBetSelect + " FROM (" + kCore + ") " + test::kIndexLink + " WHERE (偏差値データ.偏差値 > 55)" +
                kPairOrder);
  EXPECT_TRUE(logged().empty());
}

TEST_F(QueryBuilderTest, PairBetBaseAddsKeyColumnsButKeepsRaceOrder) {
  window.txtKomoku[0] = "前走距離";
  // A key adds its column and its link but leaves the order alone. The rows stay sorted by race
  // and runner number, which keeps the runners of a race together, unlike funSqlCreate2, where
  // keys replace the race order.
  EXPECT_EQ(funSqlCreateUma(state, window, 1), kPairBetSelect + ",前走番組_1.距離 AS 前走距離 FROM (" + kCore + ") " +
                                                   test::previousRaceLink(1) + kPairOrder);
}

TEST_F(QueryBuilderTest, PairBetWindowUsesItsFirstFavorite) {
  PairBetWindowModel pair;
  pair.txtFavorite = {"軸", "相手"};
  // The first favorite supplies the base runners and the second is left for the partner statement.
  EXPECT_EQ(funSqlCreateUma(state, pair, 0),
            kPairBetSelect + " FROM " + kCore + " WHERE (D成績データ.確定単勝オッズ < 5)" + kPairOrder);
  pair.txtFavorite[0] = "G";
  // The flag decides how the text is looked up: "G" is now a group name, and its two favorites are
  // joined with OR inside one more pair of brackets.
  pair.chkFavoGroup[0] = true;
  EXPECT_EQ(funSqlCreateUma(state, pair, 0),
            kPairBetSelect + " FROM " + kCore +
                " WHERE ((D成績データ.確定単勝オッズ < 5) OR (D成績データ.騎手名 = '騎手A'))" + kPairOrder);
}

TEST_F(QueryBuilderTest, PairBetFavoriteFailureIsReportedUnderFunSqlCreateUma) {
  // Without the table the lookup of the favorite fails. One error is logged and the statement
  // comes without a WHERE part.
  state.dbMain->Execute("DROP TABLE お気に入り");
  window.txtJiku = "軸";
  EXPECT_EQ(funSqlCreateUma(state, window, 2), kPairBetSelect + " FROM " + kCore + kPairOrder);
  EXPECT_EQ(logged(), std::vector<std::string>{"funSqlCreateUma"});
}

// ---- funSqlCreateUmaRace ---------------------------------------------------------

TEST_F(QueryBuilderTest, PartnersOfKindOneAreTheRestrictionAndABlank) {
  // Kind 1 adds no condition of its own, and the blank that would separate one stays at the end.
  EXPECT_EQ(funSqlCreateUmaRace(state, window, "05200101", "03", 1),
            kPartnerSelect + " FROM " + kCore + " WHERE " + kRaceRestriction + " ");
}

TEST_F(QueryBuilderTest, PartnersByKind) {
  test::addCondition(window, "距離", "1000,1600");
  // The roles are the reverse of the base statement: kind 2 takes its axis from txtJiku and its
  // partners from the conditions, kind 3 the other way round.
  window.txtJiku = "軸";
  // Kind 2: partners meet the conditions.
  EXPECT_EQ(funSqlCreateUmaRace(state, window, "05200101", "03", 2),
            kPartnerSelect + " FROM " + kCore + " WHERE " + kRaceRestriction +
                " AND D番組データ.距離 >= 1000 AND D番組データ.距離 <=1600");
  // Kind 3: partners from the favorite in txtJiku.
  EXPECT_EQ(funSqlCreateUmaRace(state, window, "05200101", "03", 3),
            kPartnerSelect + " FROM " + kCore + " WHERE " + kRaceRestriction + " AND (D成績データ.確定単勝オッズ < 5)");
}

TEST_F(QueryBuilderTest, PartnersWithKeysAreSortedByThem) {
  window.txtKomoku[0] = "開催場所";
  // The two blanks before ORDER BY are the separator of the empty condition part and the one that
  // starts the clause.
  EXPECT_EQ(funSqlCreateUmaRace(state, window, "05200101", "03", 1),
            kPartnerSelect + ",D番組データ.場コード AS 開催場所 FROM " + kCore + " WHERE " + kRaceRestriction +
                "  ORDER BY D番組データ.場コード");
}

TEST_F(QueryBuilderTest, PartnerJoinKeyKeepsOnlyTheRaceKeyTest) {
  test::addCondition(window, "偏差値", "50,70");
  // The number passed in is that of the axis. Testing the index table for it would shut out the
  // partners, so that part of the join key is dropped and the race key test remains.
  EXPECT_EQ(funSqlCreateUmaRace(state, window, "05200101", "03", 2),
            kPartnerSelect + " FROM (" + kCore + ") " + test::kIndexLink + " WHERE " + kRaceRestriction +
                " AND 偏差値データ.レースキー = '05200101' AND 偏差値データ.偏差値 >= 50 AND 偏差値データ.偏差値 <=70");
  // Not referenced: neither joined nor restricted.
  EXPECT_EQ(funSqlCreateUmaRace(state, window, "05200101", "03", 1),
            kPartnerSelect + " FROM " + kCore + " WHERE " + kRaceRestriction + " ");
}

TEST_F(QueryBuilderTest, PartnerValuesAreData) {
  const std::string statement = funSqlCreateUmaRace(state, window, "05'2", "0'3", 1);
  // A quote inside a value is doubled, so it stays within the literal and cannot end it: 05'2
  // becomes '05''2'.
  EXPECT_NE(statement.find("D番組データ.レースキー ='05''2' AND"), std::string::npos) << statement;
  EXPECT_NE(statement.find("D競走馬データ.馬番<>'0''3'"), std::string::npos) << statement;
}

TEST_F(QueryBuilderTest, PairBetWindowPartnersFromItsSecondFavorite) {
  PairBetWindowModel pair;
  pair.txtFavorite = {"軸", "相手"};
  // The condition is that of '相手', the second entry, while '軸' in the first does not appear.
  EXPECT_EQ(funSqlCreateUmaRace(state, pair, "05200101", "03", 0),
            kPartnerSelect + " FROM " + kCore + " WHERE " + kRaceRestriction + " AND (D成績データ.騎手名 = '騎手A')");
}

// ---- shared pieces -----------------------------------------------------------------

TEST(QueryParts, JoinKeyTemplates) {
  EXPECT_EQ(query::fillJoinKey("X.レースキー = '@RKEY' AND X.競走成績キー = '@KKEY' AND X.馬番 = '@UNO'", "05200101",
                               "0520010103000001", "03"),
            "X.レースキー = '05200101' AND X.競走成績キー = '0520010103000001' AND X.馬番 = '03'");
  // A placeholder is filled at its first occurrence, and a second @UNO stays as it is.
  EXPECT_EQ(query::fillJoinKey("X.a = '@UNO' AND X.b = '@UNO'", "k", "kk", "07"), "X.a = '07' AND X.b = '@UNO'");
  // Values are quoted here as well, and empty ones do no harm when the template lacks their
  // placeholders.
  EXPECT_EQ(query::fillJoinKey("X.a = '@RKEY'", "it's", "", ""), "X.a = 'it''s'");
  // Of the terms joined by AND, the one with @RKEY is kept and filled. The @UNO term goes together
  // with its AND.
  EXPECT_EQ(query::raceKeyOnlyJoinKey("X.レースキー = '@RKEY' AND X.馬番 = '@UNO'", "05200101"),
            "X.レースキー = '05200101'");
  // Without a race key term nothing remains, and the result is an empty string.
  EXPECT_EQ(query::raceKeyOnlyJoinKey("X.馬番 = '@UNO'", "05200101"), "");
}

}  // namespace
}  // namespace kv::analyzer
