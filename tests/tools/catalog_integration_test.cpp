// The default catalog against the generated data, through the suite's own
// database layer and renaming routines: a store linked to every table of
// every link list, every item's Key (this run and the five previous runs,
// with the joins it names) selected over the past core tables, the same in
// today's tables and back in past-date mode, every search query and every
// label lookup of the catalog.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/catalog/catalog_reader.h"
#include "common/catalog/renaming.h"
#include "common/db/access_layer.h"
#include "common/log/error_logger.h"
#include "generated_folder.h"

namespace kv::racegen::test {
namespace {

using ::testing::IsEmpty;

// FROM of the analysis queries over the past tables.
const char* const kPastCore =
    "((D番組データ INNER JOIN D競走馬データ ON D番組データ.レースキー = D競走馬データ.レースキー) "
    "INNER JOIN D払戻情報データ ON D番組データ.レースキー = D払戻情報データ.レースキー) "
    "INNER JOIN D成績データ ON D競走馬データ.競走成績キー = D成績データ.競走成績キー ";
// FROM of the today's favorites query.
const char* const kTodayCore =
    "((T番組データ INNER JOIN T競走馬データ ON T番組データ.レースキー = T競走馬データ.レースキー) "
    "LEFT JOIN T払戻情報データ ON T番組データ.レースキー = T払戻情報データ.レースキー) "
    "LEFT JOIN T成績データ ON T競走馬データ.競走成績キー = T成績データ.競走成績キー ";

// The whole suite shares one temporary folder, one parsed catalog and one linked store with an
// open connection, all built once because linking every table is repeated work. The static helpers
// turn a catalog key into expressions, choose the joins those need and run the statement. A test
// that writes to the store changes it for the tests after it.
class CatalogOverData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The folder comes first, since both the log file and the store are placed in it.
    dir = new kv::test::TempDir;
    errorLogger().reset();
    // The log is pointed into the folder before the catalog is read, so what the readers and the
    // database layer report from here on belongs to this suite.
    errorLogger().LogFileName = dir->file("kv.log");
    const GeneratedFolder& data = GeneratedFolder::get();
    catalog = new Catalog;
    subIniGetAll(*catalog, data.file(kCatalogFile));
    store = dir->file("KVAnalyze.mdb");
    // The store is closed again at once, because TBLink takes it by its path; the lasting
    // connection is opened only when all links exist.
    db::DBOpc(store)->Close();
    // Link lists keep index 0 unused, so linking starts at 1 and a list of size 6 gives five
    // links.
    auto linkAll = [&](const std::vector<std::string>& tables, const std::string& source) {
      for (std::size_t i = 1; i < tables.size(); ++i) db::TBLink(store, source, tables[i]);
    };
    linkAll(catalog->strThisLink, data.file(kThisFile));
    linkAll(catalog->strDataLink, data.file(kDataFile));
    linkAll(catalog->strCodeLink, data.file(kCodeFile));
    linkAll(catalog->strKetoLink, data.file(kKetoFile));
    linkAll(catalog->strHensaLink, data.file(kHensaFile));
    // The handle sits on the heap so that TearDownTestSuite can end it at a chosen moment, before
    // the folder goes, instead of at program exit.
    connection = new db::ConnectionPtr(db::DBOpn(store));
    // The mark-statistics tables the analyzer builds in the store.
    for (const char* table : {"過去の印別成績", "本日の印別成績"})
      (*connection)->Execute(std::string("CREATE TABLE ") + table +
                             " (レースキー CHAR(8), 馬番 CHAR(2), 競走成績キー CHAR(16), 馬名 CHAR(18), 基準勝率 SINGLE,"
                             " 総合勝率 SINGLE, 総合勝率差 SINGLE, 直前総合勝率 SINGLE, 総合勝率順位 INTEGER,"
                             " 直前総合勝率順位 INTEGER)");
  }
  static void TearDownTestSuite() {
    // The connection is released before the folder that contains its store is removed. The logger
    // is reset last, as its file name points into that folder.
    delete connection;
    delete catalog;
    delete dir;
    errorLogger().reset();
  }
  void SetUp() override { ASSERT_TRUE(*connection) << "the store did not open"; }

  // Runs a statement and reads its first row; "" when it ran, else the errors logged.
  static std::string run(const std::string& sql) {
    // The log is shared by all tests, so its length is noted first and only entries beyond it are
    // blamed on this statement. Notices count too: "" means that nothing at all was logged while
    // the statement was opened.
    const std::size_t before = errorLogger().entries().size();
    auto rs = db::TBOpr(**connection, sql);
    std::string problems;
    for (std::size_t i = before; i < errorLogger().entries().size(); ++i)
      problems += errorLogger().entries()[i].error.description + "\n";
    // A missing record set yields a non-empty text even when nothing was logged, so a silent
    // failure cannot pass for success.
    if (!rs) return problems.empty() ? "no record set for " + sql : problems + sql;
    if (!rs->eof()) rs->field(0);
    return problems;
  }

  // Adds the catalog joins named by the select or WHERE text, as the
  // analysis builders do.
  static std::string pastFrom(const std::string& select, const std::string& where = "") {
    // The growing FROM text goes into each funJoinAdd call and comes back from it, so joins pile
    // up in catalog order. Join arrays count from 1, unlike the items, which count from 0.
    std::string from = kPastCore;
    for (int j = 1; j <= catalog->intJoinCount; ++j)
      from = funJoinAdd(from, select, where, catalog->strJoinTable[j], catalog->strJoinLink[j]);
    return from;
  }

  // The today's favorites generator's joins: found by the select or WHERE
  // text, converted to today's names after their first "AS".
  static std::string todayFrom(const std::string& select, const std::string& where = "") {
    std::string from = kTodayCore;
    for (int j = 1; j <= catalog->intJoinCount; ++j) {
      const std::string& table = catalog->strJoinTable[j];
      // The texts already hold today's names while the catalog lists its joins once for both sets.
      // This works because a renamed table is listed by the part that its past and today's names
      // share.
      if (select.find(table) == std::string::npos && where.find(table) == std::string::npos) continue;
      const std::string& link = catalog->strJoinLink[j];
      // In a link of the form "JOIN table AS alias ON condition", the part up to AS must stay as
      // it is, since previous runs are read from the past tables even for today's runners. Only
      // the condition after it is renamed, so that it refers to today's runner. A link without AS
      // is renamed whole.
      std::size_t as = link.find("AS");
      if (as == std::string::npos) as = link.find("as");
      const std::string clause = as == std::string::npos
                                     ? funDataToThis(*catalog, link)
                                     : link.substr(0, as + 2) + funDataToThis(*catalog, link.substr(as + 2));
      // Each addition wraps what is there in parentheses, so two joins give "((core) first)
      // second", the nesting the core texts use as well. A clause already present is not added
      // again, as a repeated table or alias would make its columns ambiguous.
      if (from.find(clause) == std::string::npos) from = "(" + from + ") " + clause;
    }
    return from;
  }

  static std::string lastPastDate() {
    // Read straight from the data file, not through the linked store, so the date used for
    // past-date mode does not depend on the links under test.
    return Sqlite(GeneratedFolder::get().file(kDataFile)).scalar("SELECT MAX(年月日) FROM D番組データ");
  }

  // The item's expressions: its Key for this run and the five previous
  // runs, and a this-run-minus-previous-run comparison.
  static std::vector<std::pair<std::string, std::string>> expressions(int item) {
    // Each key yields seven expressions: this run, five previous runs and one comparison. A type 9
    // key "A&B" is tried as A, as B and as the whole, which makes 21.
    std::vector<std::pair<std::string, std::string>> list;
    std::vector<std::string> keys;
    const std::string& key = catalog->strKey[item];
    if (catalog->intType[item] == 9) {
      // Cuts the key at every "&". The loop adds the parts before each one, and the push after it
      // adds the last part, which has no "&" behind it.
      std::size_t start = 0;
      for (std::size_t amp; (amp = key.find('&', start)) != std::string::npos; start = amp + 1)
        keys.push_back(key.substr(start, amp - start));
      keys.push_back(key.substr(start));
    }
    keys.push_back(key);
    for (const auto& k : keys) {
      list.push_back({"今走", k});
      // The odd targets 1 to 9 reach the five previous runs, while the comparison below uses
      // target 2 for the run just before.
      for (int run : {1, 3, 5, 7, 9}) list.push_back({"対象" + std::to_string(run), funZensou(*catalog, k, run)});
      list.push_back({"前走と比較", k + " - " + funZensou(*catalog, k, 2)});
    }
    return list;
  }

  // Static because gtest makes a new fixture object for each test, while these must outlive them
  // all.
  static kv::test::TempDir* dir;
  static Catalog* catalog;
  static std::string store;
  static db::ConnectionPtr* connection;
};

kv::test::TempDir* CatalogOverData::dir = nullptr;
Catalog* CatalogOverData::catalog = nullptr;
std::string CatalogOverData::store;
db::ConnectionPtr* CatalogOverData::connection = nullptr;

// Proves that run() can fail. Without it, the many comparisons with "" below would mean little.
// The second statement uses kPastCore directly, since pastFrom would be the one to supply the
// join.
TEST_F(CatalogOverData, AStatementThatFailsIsReported) {
  EXPECT_NE(run("SELECT D番組データ.存在しない列 AS 値 FROM " + pastFrom("")), "");
  EXPECT_NE(run("SELECT 過去成績_1.着順 AS 値 FROM " + std::string(kPastCore)), "") << "an alias without its join";
}

TEST_F(CatalogOverData, EveryTableOfEveryLinkListAnswers) {
  for (const auto* list : {&catalog->strThisLink, &catalog->strDataLink, &catalog->strCodeLink, &catalog->strKetoLink,
                           &catalog->strHensaLink})
    for (std::size_t i = 1; i < list->size(); ++i) {
      // The count must be above zero, so a link to an empty table fails here just as a broken link
      // does.
      auto rs = db::TBOpr(**connection, "SELECT COUNT(*) AS n FROM " + (*list)[i]);
      ASSERT_TRUE(rs) << (*list)[i];
      EXPECT_GT(std::stol(rs->text("n")), 0) << (*list)[i];
    }
}

TEST_F(CatalogOverData, EveryKeySelectsOverThePastTables) {
  for (int item = 0; item < catalog->intJoukenCount; ++item)
    for (const auto& [target, expression] : expressions(item)) {
      // The select text is handed to pastFrom as well, because the joins are chosen from the names
      // that occur in it.
      const std::string select = "SELECT " + expression + " AS 値";
      EXPECT_EQ(run(select + " FROM " + pastFrom(select)), "") << catalog->strName[item] << " " << target;
    }
}

TEST_F(CatalogOverData, EveryKeyAsAConditionOfTheAnalysisQuery) {
  // The WHERE text names the joined tables; the select list does not.
  for (int item = 0; item < catalog->intJoukenCount; ++item)
    for (const auto& [target, expression] : expressions(item)) {
      const std::string select = "SELECT D番組データ.レースキー AS レースキー, D競走馬データ.馬番 AS 馬番";
      // IS NOT NULL fits an expression of any type, so each key can serve as a condition without a
      // sample value for it.
      const std::string where = expression + " IS NOT NULL";
      EXPECT_EQ(run(select + " FROM " + pastFrom(select, where) + " WHERE " + where), "")
          << catalog->strName[item] << " " << target;
    }
}

TEST_F(CatalogOverData, EveryKeySelectsOverTodaysTablesAndBackInPastDateMode) {
  const std::string last = lastPastDate();
  for (int item = 0; item < catalog->intJoukenCount; ++item)
    for (const auto& [target, expression] : expressions(item)) {
      // Favorites keep their WHERE texts in today's names.
      const std::string where = funDataToThis(*catalog, expression) + " IS NOT NULL";
      // T直前情報データ is not part of kTodayCore, so naming it here makes todayFrom add its join for
      // every item, next to those the item itself needs.
      const std::string select = "SELECT T番組データ.年月日 AS 年月日, T直前情報データ.直前オッズ指数 AS 直前オッズ指数";
      const std::string from = select + " FROM " + todayFrom(select, where) + " WHERE ";
      EXPECT_EQ(run(from + where), "") << catalog->strName[item] << " " << target << " today";
      // A past date evaluated by the same favorite: the whole text renamed back.
      const std::string pastDate = from + "T番組データ.年月日='" + last +
                                   "' AND " + where;
      // Here the finished statement is renamed, joins included. Clauses that already read past
      // tables must come through unchanged, while T番組データ and the other today's names turn back
      // into past ones.
      EXPECT_EQ(run(funThisToData(*catalog, pastDate)), "") << catalog->strName[item] << " " << target << " past date";
    }
}

TEST_F(CatalogOverData, PreviousRunsStayPastTablesInEveryRenaming) {
  // 前走 着順 of today's runners: through the viewer's joins and through a
  // whole-statement renaming as the aggregated favorites make it.
  const int item = catalog->colName.at("着順");
  const std::string previous = funZensou(*catalog, catalog->strKey[item], 1);
  // The expression already refers to a previous run, so this renaming has to leave its alias
  // alone.
  const std::string select = "SELECT COUNT(" + funDataToThis(*catalog, previous) + ") AS n";
  auto viewer = db::TBOpr(**connection, select + " FROM " + todayFrom(select));
  ASSERT_TRUE(viewer);
  // Running without an error is not enough. COUNT of a column skips nulls, so the number is above
  // zero only if at least one of today's runners really found its previous result.
  EXPECT_GT(std::stol(viewer->text("n")), 0);
  const std::string pastSelect = "SELECT COUNT(" + previous + ") AS n";
  // Only the race and runner tables are joined. The INNER JOINs of kPastCore, once renamed, would
  // drop every runner of today that has no payout or result row yet.
  std::string from = "D番組データ INNER JOIN D競走馬データ ON D番組データ.レースキー = D競走馬データ.レースキー ";
  for (int j = 1; j <= catalog->intJoinCount; ++j)
    from = funJoinAdd(from, pastSelect, "", catalog->strJoinTable[j], catalog->strJoinLink[j]);
  const std::string whole = funDataToThis(*catalog, pastSelect + " FROM " + from);
  auto aggregated = db::TBOpr(**connection, whole);
  ASSERT_TRUE(aggregated) << whole;
  EXPECT_GT(std::stol(aggregated->text("n")), 0) << whole;
}

TEST_F(CatalogOverData, TheMarkStatisticsInputsReadInBothDirections) {
  std::string select = "SELECT D番組データ.レースキー AS レースキー, D番組データ.年月日 AS 開催日, "
                       "D競走馬データ.競走成績キー AS 競走成績キー,D競走馬データ.馬番 AS 馬番,D競走馬データ.馬名 AS 馬名";
  // Keys are fetched with at(), which throws for an unknown name, so renaming or removing one of
  // these items in the catalog fails the test.
  for (const char* name : {"基準オッズ", "QPT印", "QPT最大差", "情報印", "情報指数", "ゴール順位", "ゴール差",
                           "騎手期待単勝率", "騎手期待連対率", "騎手期待3着内率", "直前オッズ印", "直前オッズ指数",
                           "直前パドック印", "直前パドック指数"})
    select += "," + catalog->strKey[catalog->colName.at(name)] + " AS " + name;
  std::string from = "D番組データ INNER JOIN D競走馬データ ON D番組データ.レースキー = D競走馬データ.レースキー ";
  for (int j = 1; j <= catalog->intJoinCount; ++j)
    from = funJoinAdd(from, select, "", catalog->strJoinTable[j], catalog->strJoinLink[j]);
  const std::string past = select + " FROM " + from + " ORDER BY D競走馬データ.レースキー,D競走馬データ.馬番";
  EXPECT_EQ(run(past), "");
  // Select list, joins and ORDER BY are renamed in one pass, so the item names used as aliases
  // must survive it too; the loop below reads a column by such a name.
  const std::string today = funDataToThis(*catalog, past);
  EXPECT_EQ(run(today), "");
  auto rs = db::TBOpr(**connection, today);
  ASSERT_TRUE(rs);
  int withLateInformation = 0, without = 0;
  // The conditional yields one of the two counters itself, and ++ raises it. Both must end above
  // zero: runners without the figure have to stay in the result with an empty text, not be dropped
  // by the join.
  for (; !rs->eof(); rs->MoveNext()) (rs->text("直前パドック指数").empty() ? without : withLateInformation)++;
  EXPECT_GT(withLateInformation, 0);
  EXPECT_GT(without, 0) << "later races of today have no just-before-race information yet";
}

TEST_F(CatalogOverData, JoinKeyTemplatesNarrowToTheRunnerAndTheRace) {
  auto runner = db::TBOpr(**connection,
                          "SELECT D競走馬データ.レースキー AS k, D競走馬データ.競走成績キー AS kk, D競走馬データ.馬番 AS u FROM " +
                              std::string(kPastCore) + " WHERE D成績データ.着順 = 1");
  ASSERT_TRUE(runner && !runner->eof());
  // The mark-statistics tables are created empty, so a row for this very runner is inserted below
  // to give a template over 過去の印別成績 something to match. It stays in the shared store.
  const std::string k = runner->text("k"), kk = runner->text("kk"), u = runner->text("u");
  (*connection)->Execute("INSERT INTO 過去の印別成績 (レースキー, 馬番, 競走成績キー) VALUES ('" + k + "', '" + u + "', '" +
                         kk + "')");
  int templates = 0;
  for (int j = 1; j <= catalog->intJoinCount; ++j) {
    const std::string& key = catalog->strJoinKey[j];
    if (key.empty()) continue;
    ++templates;
    const std::string from = pastFrom(key);  // the template names its table, so the join is added
    // A listed runner: every placeholder filled.
    std::string filled = key;
    // Replaces the first occurrence of each placeholder and skips those the template lacks. With
    // race key 12345678 and number 03, "a='@RKEY' AND b='@UNO'" becomes "a='12345678' AND b='03'".
    for (auto [placeholder, value] : {std::pair{"@RKEY", k}, std::pair{"@KKEY", kk}, std::pair{"@UNO", u}})
      if (auto at = filled.find(placeholder); at != std::string::npos) filled.replace(at, std::string(placeholder).size(), value);
    auto one = db::TBOpr(**connection, "SELECT COUNT(*) AS n FROM " + from + " WHERE D番組データ.レースキー = '" + k +
                                            "' AND D競走馬データ.馬番 = '" + u + "' AND " + filled);
    ASSERT_TRUE(one) << filled;
    // Exactly one: the filled template may neither lose the runner nor multiply it through the
    // join.
    EXPECT_EQ(one->text("n"), "1") << filled;
    // A partner statement: the text up to @RKEY, the race key and a quote.
    const std::size_t at = key.find("@RKEY");
    // Everything before @RKEY is kept as it stands, so a template must name the race key ahead of
    // its other placeholders. From "a='@RKEY' AND b='@UNO'" there remains "a='", to which the key
    // and a closing quote are added.
    ASSERT_NE(at, std::string::npos) << key;
    const std::string race = key.substr(0, at) + k + "'";
    auto all = db::TBOpr(**connection, "SELECT COUNT(*) AS n FROM " + from + " WHERE D番組データ.レースキー = '" + k +
                                            "' AND " + race);
    ASSERT_TRUE(all) << race;
    EXPECT_GE(std::stol(all->text("n")), 1) << race;
  }
  // Keeps the loop from passing with nothing checked, and asks for a look at this test when a
  // template is added.
  EXPECT_EQ(templates, 3);
}

TEST_F(CatalogOverData, EverySearchQueryRuns) {
  int searches = 0;
  for (int item = 0; item < catalog->intJoukenCount; ++item) {
    const int type = catalog->intType[item];
    // Data holds a query only for types 5 and 9, and a type 5 item may leave it empty.
    if ((type != 5 && type != 9) || catalog->strData[item].empty()) continue;
    ++searches;
    auto rs = db::TBOpr(**connection, catalog->strData[item]);
    ASSERT_TRUE(rs) << catalog->strName[item];
    EXPECT_FALSE(rs->eof()) << catalog->strName[item];
    if (type == 9) { EXPECT_GE(rs->fieldCount(), 2) << catalog->strName[item] << ": names, then codes"; }
  }
  EXPECT_GE(searches, 5);
  auto jockeys = db::TBOpr(**connection, catalog->strData[catalog->colName.at("騎手")]);
  ASSERT_TRUE(jockeys);
  // The column's presence is checked before its text is compared, so a missing 登録 is told apart
  // from data without retired jockeys.
  ASSERT_GE(jockeys->fieldIndex("登録"), 0);
  int retired = 0;
  for (; !jockeys->eof(); jockeys->MoveNext()) retired += jockeys->text("登録") == "抹消";
  EXPECT_GT(retired, 0);
}

TEST_F(CatalogOverData, LabelLookupsOfTheRangesFindNames) {
  for (int item = 0; item < catalog->intJoukenCount; ++item) {
    const std::string& range = catalog->strRange[item];
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    if (range.rfind("4,", 0) != 0) continue;
    // For "4,5,SELECT ..." the second comma is at index 3, the width is the text between, 5, and
    // the statement starts at index 4. Later commas belong to the statement.
    const std::size_t second = range.find(',', 2);
    const int width = std::stoi(range.substr(2, second - 2));
    std::string statement = range.substr(second + 1);
    // A stored value of the key, cut to the width, looked up.
    auto value = db::TBOpr(**connection, "SELECT " + catalog->strKey[item] + " AS v FROM " +
                                             pastFrom("SELECT " + catalog->strKey[item]));
    ASSERT_TRUE(value && !value->eof()) << catalog->strName[item];
    // The 5 is the length of "@DATA". The first stored value is cut to the width before the
    // lookup, so a longer key finds its name by its leading characters.
    statement.replace(statement.find("@DATA"), 5, value->text("v").substr(0, width));
    auto name = db::TBOpr(**connection, statement);
    ASSERT_TRUE(name) << statement;
    EXPECT_FALSE(name->eof()) << statement;
  }
}

}  // namespace
}  // namespace kv::racegen::test
