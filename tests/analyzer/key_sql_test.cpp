// Aggregation keys as ORDER BY and select columns; run prefixes.

#include <gtest/gtest.h>

#include "analyzer/core/conditions/key_sql.h"
#include "analyzer/core/conditions/run_prefix.h"
#include "common/errors.h"
#include "tests/analyzer/query_test_catalog.h"

namespace kv::analyzer {
namespace {

// Splits key texts such as 前走距離 into a run target and an item name, then builds ORDER BY and
// select columns from them and compares the SQL exactly. Targets 1 to 10 come in pairs per run
// back: the odd one means that run's value, the even one the comparison with it, and 0 means no
// prefix. 前走比較距離 therefore has to give target 2 and 距離, not target 1 and 比較距離. In the later tests
// the keys enter through the window's slots, the catalog supplies the columns, and subKeySql
// extends a select text that already holds its base columns.
TEST(SplitRunPrefix, TestsComparisonPrefixesFirst) {
  const struct {
    const char* text;
    int target;
    const char* item;
  } cases[] = {
      {"距離", 0, "距離"},           {"前走距離", 1, "距離"},       {"前走比較距離", 2, "距離"},
      {"２走前距離", 3, "距離"},     {"２走前比較距離", 4, "距離"}, {"３走前馬体重", 5, "馬体重"},
      {"３走前比較年", 6, "年"},     {"４走前距離", 7, "距離"},     {"４走前比較距離", 8, "距離"},
      {"５走前距離", 9, "距離"},     {"５走前比較距離", 10, "距離"}, {"前走", 1, ""},
      {"走前距離", 0, "走前距離"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto split = cond::splitRunPrefix(c.text);
    EXPECT_EQ(split.target, c.target);
    EXPECT_EQ(split.item, c.item);
    // Prefix and item joined again must give the original text. This also covers 前走 alone, with an
    // empty item, and 走前距離, which has no run number and stays whole.
    EXPECT_EQ(std::string(cond::runPrefixOf(c.target)) + split.item, c.text);
  }
  // The caption names only the run, so a value and its comparison share it.
  EXPECT_EQ(cond::runCaptionOf(1), "前走");
  EXPECT_EQ(cond::runCaptionOf(2), "前走");
  EXPECT_EQ(cond::runCaptionOf(10), "５走前");
  EXPECT_EQ(cond::runCaptionOf(0), "");
}

// The select text starts with two columns and a trailing space; added columns bring their own
// leading comma. orderBy starts empty.
class KeySqlTest : public ::testing::Test {
 protected:
  Catalog catalog = test::queryTestCatalog();
  AnalysisWindowModel window;
  std::string orderBy;
  std::string select = "SELECT D番組データ.レースキー AS レースキー, D競走馬データ.馬番 AS 馬番 ";
};

TEST_F(KeySqlTest, NoKeysChangeNothing) {
  subKeySql(catalog, window, orderBy, select);
  EXPECT_EQ(orderBy, "");
  EXPECT_EQ(select, "SELECT D番組データ.レースキー AS レースキー, D競走馬データ.馬番 AS 馬番 ");
}

TEST_F(KeySqlTest, EveryKindOfPrefix) {
  window.txtKomoku[0] = "開催場所";
  window.txtKomoku[1] = "前走距離";
  window.txtKomoku[2] = "２走前比較距離";
  window.txtKomoku[3] = "５走前馬体重";
  subKeySql(catalog, window, orderBy, select);
  // Sorting uses the column expressions, while the select list names them by key text. A
  // comparison becomes a difference: ２走前比較距離 is the current 距離 minus that of 前走番組_2, where the
  // number in the alias is the run.
  EXPECT_EQ(orderBy,
            " ORDER BY D番組データ.場コード,前走番組_1.距離,D番組データ.距離 - 前走番組_2.距離,前走競走馬_5.馬体重");
  EXPECT_EQ(select,
            "SELECT D番組データ.レースキー AS レースキー, D競走馬データ.馬番 AS 馬番 "
            ",D番組データ.場コード AS 開催場所,前走番組_1.距離 AS 前走距離"
            ",D番組データ.距離 - 前走番組_2.距離 AS ２走前比較距離,前走競走馬_5.馬体重 AS ５走前馬体重");
}

TEST_F(KeySqlTest, RunningTwiceAddsEachColumnOnce) {
  window.txtKomoku[0] = "開催場所";
  window.txtKomoku[1] = "距離";
  subKeySql(catalog, window, orderBy, select);
  const std::string once = select;
  // Only the select text is carried into the second call; the sort text starts empty again, so it
  // must come out complete although no column is added.
  std::string secondOrder;
  subKeySql(catalog, window, secondOrder, select);
  EXPECT_EQ(select, once);
  EXPECT_EQ(secondOrder, " ORDER BY D番組データ.場コード,D番組データ.距離");
}

TEST_F(KeySqlTest, ColumnAlreadySelectedStillSorts) {
  window.txtKomoku[0] = "レースキー";
  subKeySql(catalog, window, orderBy, select);
  EXPECT_EQ(orderBy, " ORDER BY D番組データ.レースキー");
  EXPECT_EQ(select, "SELECT D番組データ.レースキー AS レースキー, D競走馬データ.馬番 AS 馬番 ");
}

// The key slot's text names its result column. Catalog item names come from
// a file: one that is no plain name stands in brackets, so it stays a name.
TEST_F(KeySqlTest, CatalogNamesThatAreNoPlainNamesAreQuotedAsNames) {
  // The names fail as plain names for different reasons: a leading digit, blanks with comment
  // dashes, an SQL keyword, and a closing bracket.
  test::addItem(catalog, "成績", "3着内率", "D成績データ.着順", 2, "1,3", "0");
  test::addItem(catalog, "成績", "体重 -- 上位", "D競走馬データ.馬体重", 2, "1,3", "0");
  test::addItem(catalog, "成績", "order", "D成績データ.着順", 2, "1,3", "0");
  test::addItem(catalog, "成績", "a]b", "D成績データ.着順", 2, "1,3", "0");
  window.txtKomoku[0] = "3着内率";
  // The prefix is split off to find the item, but the bracketed column name is the whole key text.
  window.txtKomoku[1] = "前走体重 -- 上位";
  window.txtKomoku[2] = "order";
  subKeySql(catalog, window, orderBy, select);
  EXPECT_EQ(select,
            "SELECT D番組データ.レースキー AS レースキー, D競走馬データ.馬番 AS 馬番 "
            ",D成績データ.着順 AS [3着内率],前走競走馬_1.馬体重 AS [前走体重 -- 上位],D成績データ.着順 AS [order]");

  // A closing bracket would end the quoting early, so this name is rejected instead of being
  // written.
  window.txtKomoku[3] = "a]b";
  EXPECT_THROW(subKeySql(catalog, window, orderBy, select), KvError);
}

TEST_F(KeySqlTest, UnknownKeyIsAnError) {
  window.txtKomoku[0] = "距離";
  window.txtKomoku[1] = "前走消えた項目";
  // Number and text of the error are both checked, hence the catch block. The message quotes the
  // whole key, prefix included, and the valid first key does not prevent the error.
  try {
    subKeySql(catalog, window, orderBy, select);
    ADD_FAILURE() << "accepted";
  } catch (const KvError& e) {
    EXPECT_EQ(e.number(), 5);
    EXPECT_NE(std::string(e.what()).find("\"前走消えた項目\""), std::string::npos);
  }
}

}  // namespace
}  // namespace kv::analyzer
