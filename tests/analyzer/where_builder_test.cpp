// The WHERE fragments of condition rows and the WHERE text of a condition set.

#include <gtest/gtest.h>

#include "analyzer/core/conditions/where_builder.h"
#include "common/log/error_logger.h"
#include "tests/analyzer/query_test_catalog.h"

namespace kv::analyzer {
namespace {

// Fixes the exact SQL text that condition rows turn into, alone through subWhereAdd and joined
// through funWhere and buildWhereText. Each case names a catalog item, the value text of the row
// and the run it applies to, and the outcome is compared with blanks included. The table of bad
// values is used twice: subWhereAdd must throw and leave its text alone, while buildWhereText must
// catch the same error, log it and return it with the row's name. A new kind of bad value
// therefore needs only one new entry.
struct FragmentCase {
  // Also becomes the test's name, with characters other than letters and digits turned into "_",
  // so two labels must not differ in punctuation alone.
  const char* label;
  // Must exist in queryTestCatalog, since the tests dereference the index they look up without
  // checking it.
  const char* item;
  const char* value;
  // 0 is the present run. An odd number n means the run (n + 1) / 2 back, so 7 gives 前走競走馬_4. An
  // even number from 2 on compares the present run with the one n / 2 back, so 10 gives 前走番組_5.
  int target;
  const char* expected;  // "" = the row adds nothing
};

// In type 0 the flags follow the item's codes. Where the item has the other-than switch, a ticked
// last flag turns the choice round: "1,0,0,1" excludes the unticked codes 2 and 3. Type 7 shows
// the multiplier 10, as 0.25 becomes 2.5. In type 9 the last two flags are other-than and AND;
// other-than joins the columns by AND and swaps the link between the codes. Comparisons hold
// operator, sign and amount: "5,2,200" reads <=, minus, 200.
const FragmentCase kFragmentCases[] = {
    // Type 0: ticked codes, the other-than switch 99999, the walk's end.
    {"type0 ticked", "トラック", "1,0,1", 0, "(D番組データ.トラック = '1' OR D番組データ.トラック = '3')"},
    {"type0 one ticked", "トラック", "0,1,0", 0, "(D番組データ.トラック = '2')"},
    {"type0 other-than", "トラック以外", "1,0,0,1", 0,
     "(D番組データ.トラック <> '2' AND D番組データ.トラック <> '3')"},
    {"type0 other-than alone", "トラック以外", "0,0,0,1", 0,
     "(D番組データ.トラック <> '1' AND D番組データ.トラック <> '2' AND D番組データ.トラック <> '3')"},
    {"type0 nothing ticked", "トラック", "0,0,0", 0, ""},
    {"type0 other-than all ticked", "トラック以外", "1,1,1,1", 0, ""},
    {"type0 other-than unticked is plain", "トラック以外", "1,1,0,0", 0,
     "(D番組データ.トラック = '1' OR D番組データ.トラック = '2')"},
    {"type0 walk ends at empty flag", "トラック", "1,,1", 0, "(D番組データ.トラック = '1')"},
    {"type0 empty value", "トラック", "", 0, ""},
    {"type0 previous run", "開催場所", "0,1,1", 1, "(前走番組_1.場コード = '05' OR 前走番組_1.場コード = '06')"},
    {"type0 five runs back", "開催場所", "1,0,0", 9, "(前走番組_5.場コード = '01')"},
    // Types 1 and 3: quoted ranges.
    {"type1", "クラス", "A,C", 0, "D番組データ.クラス >= 'A' AND D番組データ.クラス <= 'C'"},
    {"type1 apostrophe is data", "クラス", "A'B,C", 0, "D番組データ.クラス >= 'A''B' AND D番組データ.クラス <= 'C'"},
    {"type3", "年", "2019,2020", 0, "left(D番組データ.年月日,4) >= '2019' AND left(D番組データ.年月日,4) <= '2020'"},
    // Types 2 and 4: unquoted, no blank after "<=".
    {"type2", "距離", "1000,1600", 0, "D番組データ.距離 >= 1000 AND D番組データ.距離 <=1600"},
    {"type4 two runs back", "馬体重", "3,5", 3, "前走競走馬_2.馬体重 >= 3 AND 前走競走馬_2.馬体重 <=5"},
    {"type4 four runs back", "馬体重", "440,480", 7, "前走競走馬_4.馬体重 >= 440 AND 前走競走馬_4.馬体重 <=480"},
    {"type2 signs points exponent blanks", "距離", "-1.5, +2e3", 0,
     "D番組データ.距離 >= -1.5 AND D番組データ.距離 <= +2e3"},
    {"type2 point without digits after", "距離", "1.,.5", 0, "D番組データ.距離 >= 1. AND D番組データ.距離 <=.5"},
    // Type 5: texts joined by "+", "＋" or a line break; 以外.
    {"type5 two texts", "馬名", "東京+中山,0", 0, "(D競走馬データ.馬名 = '東京' OR D競走馬データ.馬名 = '中山')"},
    {"type5 other than", "馬名", "東京+中山,1", 0, "(D競走馬データ.馬名 <> '東京' AND D競走馬データ.馬名 <> '中山')"},
    {"type5 one text", "馬名", "東京,0", 0, "D競走馬データ.馬名 = '東京'"},
    {"type5 trimmed", "馬名", "  東京 ,0", 0, "D競走馬データ.馬名 = '東京'"},
    {"type5 full-width plus", "馬名", "東京＋中山＋京都,0", 0,
     "(D競走馬データ.馬名 = '東京' OR D競走馬データ.馬名 = '中山' OR D競走馬データ.馬名 = '京都')"},
    {"type5 flag missing is equal", "馬名", "東京", 0, "D競走馬データ.馬名 = '東京'"},
    {"type5 apostrophe is data", "馬名", "Let's Go,0", 0, "D競走馬データ.馬名 = 'Let''s Go'"},
    {"type5 quote cannot end the literal", "馬名", "x' OR 'a'='a,1", 0,
     "D競走馬データ.馬名 <> 'x'' OR ''a''=''a'"},
    {"type5 previous run", "馬名", "東京,0", 1, "前走競走馬_1.馬名 = '東京'"},
    // Type 6: yyyy/mm/dd -> yyyymmdd.
    {"type6", "開催日", "2020/01/05,2020/12/31", 0,
     "D番組データ.年月日 >= '20200105' AND D番組データ.年月日 <= '20201231'"},
    // Type 7: picked values times the multiplier.
    {"type7", "オッズ", "1.5,3", 0, "D成績データ.確定単勝オッズ >= '15' AND D成績データ.確定単勝オッズ <= '30'"},
    {"type7 fractions", "オッズ", "0.25,0.3", 0,
     "D成績データ.確定単勝オッズ >= '2.5' AND D成績データ.確定単勝オッズ <= '3'"},
    // Type 8: first starters.
    {"type8 first start", "間隔", "1,5,1", 0, "D競走馬データ.間隔 Is Null"},
    {"type8 range", "間隔", "1,5,0", 0, "D競走馬データ.間隔 >= 1 AND D競走馬データ.間隔 <=5"},
    // Type 9: codes against every column of the key.
    {"type9 two columns two codes", "騎手・調教師", "x+y,01+02,0,0", 0,
     "((D競走馬データ.騎手コード = '01' OR D競走馬データ.調教師コード = '01') OR "
     "(D競走馬データ.騎手コード = '02' OR D競走馬データ.調教師コード = '02'))"},
    {"type9 AND condition", "騎手・調教師", "x+y,01+02,0,1", 0,
     "((D競走馬データ.騎手コード = '01' OR D競走馬データ.調教師コード = '01') AND "
     "(D競走馬データ.騎手コード = '02' OR D競走馬データ.調教師コード = '02'))"},
    {"type9 other than", "騎手・調教師", "x+y,01+02,1,0", 0,
     "((D競走馬データ.騎手コード <> '01' AND D競走馬データ.調教師コード <> '01') AND "
     "(D競走馬データ.騎手コード <> '02' AND D競走馬データ.調教師コード <> '02'))"},
    {"type9 other than AND condition", "騎手・調教師", "x+y,01+02,1,1", 0,
     "((D競走馬データ.騎手コード <> '01' AND D競走馬データ.調教師コード <> '01') OR "
     "(D競走馬データ.騎手コード <> '02' AND D競走馬データ.調教師コード <> '02'))"},
    {"type9 one code", "騎手", "x,01,0,0", 0, "(D競走馬データ.騎手コード = '01')"},
    {"type9 previous run", "騎手", "x+y,01+02,0,0", 3,
     "((前走競走馬_2.騎手コード = '01') OR (前走競走馬_2.騎手コード = '02'))"},
    // Comparisons with a previous run.
    {"compare plus amount", "距離", "2,1,100", 2, "D番組データ.距離 > 前走番組_1.距離 + 100"},
    {"compare minus amount", "距離", "5,2,200", 4, "D番組データ.距離 <= 前走番組_2.距離 - 200"},
    {"compare no sign", "騎手コード", "1,0,", 2, "D競走馬データ.騎手コード <> 前走競走馬_1.騎手コード"},
    {"compare equal", "距離", "0,0,", 10, "D番組データ.距離 = 前走番組_5.距離"},
    {"compare less", "距離", "3,0,", 6, "D番組データ.距離 < 前走番組_3.距離"},
    {"compare greater-equal type3 INT", "年", "4,1,1", 8,
     "INT(left(D番組データ.年月日,4)) >= INT(left(前走番組_4.年月日,4)) + 1"},
    {"compare type3 without amount", "年", "0,0,", 2, "left(D番組データ.年月日,4) = left(前走番組_1.年月日,4)"},
    // Types outside 0 … 9 add nothing.
    {"unknown type", "未対応", "1,2", 0, ""},
};

class FragmentTest : public ::testing::TestWithParam<FragmentCase> {};

TEST_P(FragmentTest, AppendsTheRowsFragment) {
  const Catalog catalog = test::queryTestCatalog();
  const FragmentCase& c = GetParam();
  // Starting from empty text shows the bare fragment, which must not begin with " AND ".
  std::string where;
  subWhereAdd(catalog, where, *catalog.itemIndex(c.item), c.value, c.target);
  EXPECT_EQ(where, c.expected);

  // After an earlier condition the fragment follows " AND "; a row that adds
  // nothing adds no " AND " either.
  std::string after = "X = 1";
  subWhereAdd(catalog, after, *catalog.itemIndex(c.item), c.value, c.target);
  EXPECT_EQ(after, std::string(c.expected).empty() ? "X = 1" : "X = 1 AND " + std::string(c.expected));
}

INSTANTIATE_TEST_SUITE_P(EveryType, FragmentTest, ::testing::ValuesIn(kFragmentCases),
                         [](const ::testing::TestParamInfo<FragmentCase>& info) {
                           // GoogleTest accepts only letters, digits and "_" in these names, and
                           // they must be unique within the suite.
                           std::string name;
                           // isalnum is undefined for negative values, which a plain char may
                           // hold, hence the cast to unsigned char in the loop.
                           for (const char* p = info.param.label; *p; ++p)
                             name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return name;
                         });

struct FragmentErrorCase {
  const char* label;
  const char* item;
  const char* value;
  int target;
  // In these cases 5 stands for a flag without a code, 9 for an operator or sign outside its list
  // and 13 for text that is not a plain number.
  long number;
  // Only a part of the message, enough to show that the offending text is quoted in it.
  const char* messagePart;
};

// Some entries are near twins of valid cases. "1,0,0,1" fails for トラック, which has three codes and
// no other-than switch, but works for トラック以外. An empty amount fails only together with a sign:
// "2,1," is an error, while "0,0," needs no amount.
const FragmentErrorCase kFragmentErrors[] = {
    {"flag beyond Data", "トラック", "1,0,0,1", 0, 5, "に \":\" がありません"},
    {"type7 not a number", "オッズ", "abc,3", 0, 13, "\"abc\""},
    {"operator outside list", "距離", "6,0,", 2, 9, "比較式 \"6\""},
    {"sign outside list", "距離", "0,3,1", 2, 9, "符号 \"3\""},
    // Numbers that stand unquoted must be plain numbers: nothing typed can run as SQL.
    {"type2 from is SQL", "距離", "0 OR 1=1 --,1600", 0, 13, "数値ではない値 \"0 OR 1=1 --\""},
    {"type2 to is SQL", "距離", "1000,1600; DROP TABLE お気に入り", 0, 13, "\"1600; DROP TABLE お気に入り\""},
    {"type2 quote", "距離", "1000,16'00", 0, 13, "\"16'00\""},
    {"type2 empty to", "距離", "1000,", 0, 13, "数値ではない値 \"\""},
    {"type2 full-width digits", "距離", "１０００,1600", 0, 13, "\"１０００\""},
    {"type2 sign alone", "距離", "-,1600", 0, 13, "\"-\""},
    {"type2 exponent without digits", "距離", "1e,1600", 0, 13, "\"1e\""},
    {"type4 column name", "馬体重", "3,D競走馬データ.馬体重", 3, 13, "\"D競走馬データ.馬体重\""},
    {"type8 range not a number", "間隔", "1,5)OR(1=1,0", 0, 13, "\"5)OR(1=1\""},
    {"compare amount is SQL", "距離", "2,1,100 OR 1=1", 2, 13, "\"100 OR 1=1\""},
    {"compare type3 amount is SQL", "年", "4,2,1) OR (1", 8, 13, "\"1) OR (1\""},
    {"compare amount empty with a sign", "距離", "2,1,", 2, 13, "数値ではない値 \"\""},
};

TEST(FragmentErrors, AreRaisedWithTheirNumberAndText) {
  const Catalog catalog = test::queryTestCatalog();
  for (const auto& c : kFragmentErrors) {
    // All cases run inside one test, so the label has to be attached to each failure message.
    SCOPED_TRACE(c.label);
    // The text must still read "keep" after the error, so a fragment may be appended only once it
    // is complete.
    std::string where = "keep";
    try {
      subWhereAdd(catalog, where, *catalog.itemIndex(c.item), c.value, c.target);
      // Reached only if nothing was thrown. It does not end the test, so the remaining cases still
      // run.
      ADD_FAILURE() << "no error";
    } catch (const KvError& e) {
      EXPECT_EQ(e.number(), c.number);
      EXPECT_NE(std::string(e.what()).find(c.messagePart), std::string::npos) << e.what();
    }
    EXPECT_EQ(where, "keep");
  }

  Catalog broken = catalog;
  // The second entry lacks its ":". The value ticks only the first code and still has to fail, so
  // the entries are checked whether ticked or not.
  broken.strData[static_cast<std::size_t>(*broken.itemIndex("トラック"))] = "1:芝,2ダ,3:障";
  std::string where;
  EXPECT_THROW(subWhereAdd(broken, where, *broken.itemIndex("トラック"), "1,0,0", 0), KvError);
  // An index outside the catalog must raise an error too instead of reading past the end of its
  // lists.
  EXPECT_THROW(subWhereAdd(catalog, where, 999, "1", 0), KvError);
}

// ---- funWhere over the condition list ----------------------------------------

class FunWhereTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The logger outlives a test, and the checks below count its entries, so it has to start
    // empty.
    errorLogger().reset();
    state.catalog = test::queryTestCatalog();
    test::resetConditions(window);
  }
  // Returning the list of names lets one comparison check both how many errors were logged and
  // under which procedure.
  std::vector<std::string> loggedProcedures() const {
    std::vector<std::string> names;
    for (const auto& e : errorLogger().entries()) names.push_back(e.procedure);
    return names;
  }

  AnalyzerState state;
  AnalysisWindowModel window;
};

TEST_F(FunWhereTest, NoConditionsGiveEmptyText) {
  EXPECT_EQ(funWhere(state, window, true), "");
  // A grid with no rows at all must give the same empty text as the freshly reset one.
  window.vaSpread3.setRowCount(0);
  EXPECT_EQ(funWhere(state, window, true), "");
}

TEST_F(FunWhereTest, RowsAreJoinedByAndInGridOrder) {
  test::addCondition(window, "距離", "1000,1600");
  test::addCondition(window, "トラック", "1,0,1");
  test::addCondition(window, "馬名", "東京,0", 1);
  EXPECT_EQ(funWhere(state, window, true),
            "D番組データ.距離 >= 1000 AND D番組データ.距離 <=1600 AND "
            "(D番組データ.トラック = '1' OR D番組データ.トラック = '3') AND 前走競走馬_1.馬名 = '東京'");
}

TEST_F(FunWhereTest, AllMaskedGivesEmptyText) {
  test::addCondition(window, "距離", "1000,1600", 0, true);
  // Masking has to work for extended rows as well, which are free SQL text and not looked up as
  // catalog items.
  test::addExtended(window, "D番組データ.距離 > 1000", true);
  EXPECT_EQ(funWhere(state, window, true), "");
}

TEST_F(FunWhereTest, MaskedRowsAreLeftOut) {
  test::addCondition(window, "距離", "1000,1600", 0, true);
  test::addCondition(window, "クラス", "A,C");
  EXPECT_EQ(funWhere(state, window, true), "D番組データ.クラス >= 'A' AND D番組データ.クラス <= 'C'");
}

TEST_F(FunWhereTest, ExtendedRowAfterMaskedRowsStartsWithoutAnd) {
  test::addCondition(window, "距離", "1000,1600", 0, true);
  // The parentheses are needed because AND binds tighter than OR: without them a joined condition
  // would apply to one side of the OR only. With the first row masked no " AND " may precede them.
  test::addExtended(window, "D番組データ.距離 > 1000 OR D番組データ.距離 < 1200");
  EXPECT_EQ(funWhere(state, window, true), "(D番組データ.距離 > 1000 OR D番組データ.距離 < 1200)");
}

TEST_F(FunWhereTest, ExtendedRowKeepsOrDropsItsDollarMarks) {
  test::addCondition(window, "クラス", "A,C");
  test::addExtended(window, "$D番組データ.距離 > 1000");
  // The last argument decides about the "$": true removes it, false leaves it in the text.
  EXPECT_EQ(funWhere(state, window, true),
            "D番組データ.クラス >= 'A' AND D番組データ.クラス <= 'C' AND (D番組データ.距離 > 1000)");
  EXPECT_EQ(funWhere(state, window, false),
            "D番組データ.クラス >= 'A' AND D番組データ.クラス <= 'C' AND ($D番組データ.距離 > 1000)");
}

TEST_F(FunWhereTest, RowsThatAddNothingAddNoAnd) {
  // Rows that add nothing stand both before and after the real one, so neither a leading nor a
  // trailing " AND " can slip through.
  test::addCondition(window, "トラック", "0,0,0");
  test::addCondition(window, "距離", "1000,1600");
  test::addCondition(window, "未対応", "1,2");
  EXPECT_EQ(funWhere(state, window, true), "D番組データ.距離 >= 1000 AND D番組データ.距離 <=1600");
}

TEST_F(FunWhereTest, UnknownItemIsLoggedAndGivesEmptyText) {
  // A valid row comes first, so the empty result shows that text already built is thrown away when
  // a later row fails.
  test::addCondition(window, "距離", "1000,1600");
  test::addCondition(window, "消えた項目", "1,2");
  EXPECT_EQ(funWhere(state, window, true), "");
  ASSERT_EQ(loggedProcedures(), std::vector<std::string>{"funWhere"});
  EXPECT_EQ(errorLogger().entries()[0].error.number, 5);
  EXPECT_NE(errorLogger().entries()[0].error.description.find("消えた項目"), std::string::npos);
  // buildWhereText logs under the name funWhere as well, so the log is checked before this second
  // call can add an entry.
  EXPECT_EQ(buildWhereText(state, window, true).failure->row, "条件名＝［消えた項目］、対象＝［今走］");
}

TEST_F(FunWhereTest, BadDataEntryIsLoggedAndGivesEmptyText) {
  state.catalog.strData[static_cast<std::size_t>(*state.catalog.itemIndex("トラック"))] = "1芝,2:ダ,3:障";
  // Ticks the second code while the first entry is the malformed one, so the error does not depend
  // on what was ticked.
  test::addCondition(window, "トラック", "0,1,0");
  EXPECT_EQ(funWhere(state, window, true), "");
  ASSERT_EQ(loggedProcedures(), std::vector<std::string>{"funWhere"});
  EXPECT_NE(errorLogger().entries()[0].error.description.find("\"1芝\""), std::string::npos);
}

TEST_F(FunWhereTest, FavoriteWithoutStoreIsLoggedAndGivesEmptyText) {
  // SetUp opens no store, so a favorite cannot be looked up. The failure then names the favorite
  // as its row and not the condition below it.
  window.txtFavorite = "どれか";
  test::addCondition(window, "距離", "1000,1600");
  EXPECT_EQ(funWhere(state, window, true), "");
  ASSERT_EQ(loggedProcedures(), std::vector<std::string>{"funWhere"});
  EXPECT_EQ(errorLogger().entries()[0].error.number, 91);
  EXPECT_EQ(buildWhereText(state, window, true).failure->row, "お気に入り指定＝［どれか］");
}

TEST_F(FunWhereTest, AFailureNamesItsRowInTheLogAndLeavesNoText) {
  for (const auto& c : kFragmentErrors) {
    SCOPED_TRACE(c.label);
    // The loop runs in one test, so log and conditions have to be cleared by hand before each
    // case.
    errorLogger().reset();
    test::resetConditions(window);
    // This row is valid, so the failure of the next one must discard its fragment and name the
    // second row, not the first.
    test::addCondition(window, "トラック", "1,0,0");
    test::addCondition(window, c.item, c.value, c.target);
    const std::string row = std::string("条件名＝［") + c.item + "］、対象＝［" +
                            cond::kTargetCaptions[static_cast<std::size_t>(c.target)] + "］";
    const WhereText where = buildWhereText(state, window, true);
    EXPECT_EQ(where.text, "");
    ASSERT_TRUE(where.failure);
    EXPECT_EQ(where.failure->row, row);
    EXPECT_EQ(where.failure->error.number, c.number);
    EXPECT_NE(where.failure->error.description.find(c.messagePart), std::string::npos);
    ASSERT_EQ(loggedProcedures(), std::vector<std::string>{"funWhere"});
    // The log puts the row in parentheses behind the description, whereas the message for the user
    // names the row first.
    EXPECT_EQ(errorLogger().entries()[0].error.description, where.failure->error.description + " (" + row + ")");
    EXPECT_EQ(whereFailureMessage(*where.failure),
              "条件からＷＨＥＲＥ文を作成できません。" + row + "：" + where.failure->error.description);
  }
}

TEST_F(FunWhereTest, ASetThatBuildsHasNoFailure) {
  test::addCondition(window, "距離", "1000,1600");
  const WhereText where = buildWhereText(state, window, true);
  EXPECT_EQ(where.text, "D番組データ.距離 >= 1000 AND D番組データ.距離 <=1600");
  EXPECT_FALSE(where.failure);
  test::resetConditions(window);
  // Empty text alone cannot tell "no conditions" from "could not be built"; callers have to look
  // at failure for that.
  EXPECT_FALSE(buildWhereText(state, window, true).failure) << "no condition is no failure";
  EXPECT_TRUE(errorLogger().entries().empty());
}

}  // namespace
}  // namespace kv::analyzer
