// The analysis statement's plan on race tables linked into the store, with
// the keys and statistics twenty years of races have: every join goes
// through an index and the race-key order comes from the race table's key,
// not from a temporary sort.

#include <gtest/gtest.h>

#include "analyzer/core/query/query_builder.h"
#include "common/db/access_layer.h"
#include "tests/analyzer/race_fixture.h"

namespace kv::analyzer::enginetest {
namespace {

// Run in this order on an empty file. ANALYZE creates sqlite_stat1, a table SQLite does not let a
// CREATE TABLE make; its rows are then replaced by fixed figures, so the planner sees a full
// database while the tables stay empty. The first figure is the row count, the next ones the
// average rows sharing the first, then the first two index columns: 980197 14 1 means 14 runners a
// race and one per race and 馬番.
constexpr const char* kRaceTables[] = {
    "CREATE TABLE D番組データ (レースキー CHAR(8), 年月日 CHAR(8), 場コード CHAR(2), レース番号 CHAR(2), 距離 LONG, "
    "CONSTRAINT PrimaryKey PRIMARY KEY (レースキー))",
    "CREATE INDEX D番組データ_年月日 ON D番組データ (年月日)",
    "CREATE TABLE D競走馬データ (レースキー CHAR(8), 馬番 CHAR(2), 競走成績キー CHAR(16), 馬名 CHAR(18), "
    "騎手コード CHAR(5), 騎手名 CHAR(12), ローテーション LONG, 斤量 SINGLE, "
    "CONSTRAINT PrimaryKey PRIMARY KEY (レースキー, 馬番))",
    "CREATE UNIQUE INDEX D競走馬データ_競走成績キー ON D競走馬データ (競走成績キー)",
    "CREATE TABLE D払戻情報データ (レースキー CHAR(8), 単勝馬番１ CHAR(2), 単勝馬番２ CHAR(2), 単勝馬番３ CHAR(2), "
    "単勝払戻１ LONG, 単勝払戻２ LONG, 単勝払戻３ LONG, 複勝馬番１ CHAR(2), 複勝馬番２ CHAR(2), 複勝馬番３ CHAR(2), "
    "複勝馬番４ CHAR(2), 複勝馬番５ CHAR(2), 複勝払戻１ LONG, 複勝払戻２ LONG, 複勝払戻３ LONG, 複勝払戻４ LONG, "
    "複勝払戻５ LONG, CONSTRAINT PrimaryKey PRIMARY KEY (レースキー))",
    "CREATE TABLE D成績データ (競走成績キー CHAR(16), レースキー CHAR(8), 馬番 CHAR(2), 着順 SHORT, 異常区分 CHAR(1), "
    "騎手名 CHAR(12), 確定単勝オッズ DOUBLE, 確定複勝オッズ DOUBLE, CONSTRAINT PrimaryKey PRIMARY KEY (競走成績キー))",
    "CREATE INDEX D成績データ_レースキー ON D成績データ (レースキー)",
    "ANALYZE",
    "DELETE FROM sqlite_stat1",
    // Twenty years: 71,772 races of 980,197 runners, about 14 a race, 36 a day.
    "INSERT INTO sqlite_stat1 VALUES ('D番組データ', 'sqlite_autoindex_D番組データ_1', '71772 1')",
    "INSERT INTO sqlite_stat1 VALUES ('D番組データ', 'D番組データ_年月日', '71772 36')",
    "INSERT INTO sqlite_stat1 VALUES ('D競走馬データ', 'sqlite_autoindex_D競走馬データ_1', '980197 14 1')",
    "INSERT INTO sqlite_stat1 VALUES ('D競走馬データ', 'D競走馬データ_競走成績キー', '980197 1')",
    "INSERT INTO sqlite_stat1 VALUES ('D払戻情報データ', 'sqlite_autoindex_D払戻情報データ_1', '71772 1')",
    "INSERT INTO sqlite_stat1 VALUES ('D成績データ', 'sqlite_autoindex_D成績データ_1', '980197 1')",
    "INSERT INTO sqlite_stat1 VALUES ('D成績データ', 'D成績データ_レースキー', '980197 14')",
};

// SetUp builds the race file, links its tables into a new store and opens that store; planOf then
// asks the engine for a plan and planLineOf picks the line of one table.
class AnalysisPlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string races = f.dir.file("velk_data.mdb");
    {
      // SQLite reads the statistics when a connection loads the schema, so the source is closed by
      // this block and the figures count for the connections opened later.
      auto source = db::Connection::create(races);
      for (const char* sql : kRaceTables) source->Execute(sql);
    }
    const std::string storePath = f.dir.file("store.mdb");
    db::Connection::create(storePath)->Close();
    for (const char* table : {"D番組データ", "D競走馬データ", "D払戻情報データ", "D成績データ"})
      db::TBLink(storePath, races, table);
    f.state.dbMain = db::Connection::open(storePath);
  }

  // The plan's detail lines, one a line.
  std::string planOf(const std::string& statement) {
    // EXPLAIN QUERY PLAN reports the plan without running the statement; the readable detail is
    // its last column.
    auto plan = f.state.dbMain->openSnapshot("EXPLAIN QUERY PLAN " + statement);
    std::string text;
    for (; !plan->eof(); plan->MoveNext()) text += db::toText(plan->field(plan->fieldCount() - 1)) + "\n";
    return text;
  }

  RaceFixture f;
};

// The plan line of a race table ("SCAN kvlink1.D番組データ USING …" names the
// attached source's schema), without the schema.
std::string planLineOf(const std::string& plan, const std::string& table) {
  std::size_t start = 0;
  while (start < plan.size()) {
    const std::size_t end = plan.find('\n', start);
    std::string line = plan.substr(start, end - start);
    start = end + 1;
    // A line without a dot, such as USE TEMP B-TREE FOR ORDER BY, names no linked table.
    const std::size_t dot = line.find('.');
    if (dot == std::string::npos) continue;
    const std::size_t blank = line.find(' ');
    // In SCAN kvlink1.D番組データ the blank is at 4 and the dot at 12, so 8 characters from position 5
    // go: kvlink1 and its dot.
    line.erase(blank + 1, dot - blank);
    // The blanks keep an index name such as sqlite_autoindex_D番組データ_1 from counting as the table;
    // the second test takes a line that ends with the table name.
    if (line.find(" " + table + " ") != std::string::npos || line.ends_with(" " + table)) return line;
  }
  return {};
}

TEST_F(AnalysisPlanTest, AllRunsAreReadInRaceKeyOrderThroughTheKeys) {
  const std::string plan = planOf(funSqlCreate2(f.state, f.window));
  SCOPED_TRACE(plan);
  EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos);
  // Walking the races by their key index already yields the wanted order, so no sort is needed;
  // the other tables are then looked up per race or runner.
  EXPECT_EQ(planLineOf(plan, "D番組データ"), "SCAN D番組データ USING INDEX sqlite_autoindex_D番組データ_1");
  EXPECT_EQ(planLineOf(plan, "D競走馬データ"),
            "SEARCH D競走馬データ USING INDEX sqlite_autoindex_D競走馬データ_1 (レースキー=?)");
  EXPECT_EQ(planLineOf(plan, "D払戻情報データ"),
            "SEARCH D払戻情報データ USING INDEX sqlite_autoindex_D払戻情報データ_1 (レースキー=?)");
  EXPECT_EQ(planLineOf(plan, "D成績データ"),
            "SEARCH D成績データ USING INDEX sqlite_autoindex_D成績データ_1 (競走成績キー=?)");
}

TEST_F(AnalysisPlanTest, AKeyedAnalysisJoinsThroughTheKeysAndSortsByItsKeys) {
  f.window.txtKomoku[0] = "開催場所";
  f.window.txtKomoku[1] = "距離";
  const std::string plan = planOf(funSqlCreate2(f.state, f.window));
  SCOPED_TRACE(plan);
  for (const char* table : {"D競走馬データ", "D払戻情報データ", "D成績データ"})
    EXPECT_EQ(planLineOf(plan, table).rfind("SEARCH ", 0), 0u) << table;
  // The order now follows the two chosen keys, which no race-key index supplies, so the sort
  // forbidden above is expected here.
  EXPECT_NE(plan.find("USE TEMP B-TREE FOR ORDER BY"), std::string::npos);
}

}  // namespace
}  // namespace kv::analyzer::enginetest
