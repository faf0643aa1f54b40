// Scans split over two connections against the same analyses on one
// connection, on three generated years: every grid the analysis fills (the
// results, the runner list, the history) must come out cell for cell the
// same, for a table of conditions, keys and analysis kinds. Also the range
// text a split statement is given.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyzer/core/conditions/condition_columns.h"
#include "analyzer/core/engine/analysis.h"
#include "analyzer/core/engine/scan_rows.h"
#include "tests/support/started_analyzer.h"

namespace kv::analyzer {
namespace {

struct Key {
  const char* item;
  const char* range;
};

struct SplitCase {
  const char* name;
  int kind;  // 0 single horse, 1 … 3 the pair kinds
  std::vector<const char*> conditions;  // extended SQL rows
  std::vector<Key> keys;
};

const std::vector<SplitCase> kCases = {
    {"every run, no keys", 0, {"D番組データ.レースキー <> ''"}, {}},
    {"favourites, no keys", 0, {"D成績データ.確定単勝人気順位 <= 3"}, {}},
    {"two keys, distance in ranges", 0, {"D番組データ.レースキー <> ''"},
     {{"開催場所", ""}, {"距離", "3,1200,1400,1600,1800,2000,2200,2400"}}},
    {"one text key with many equal rows", 0, {"D成績データ.確定単勝人気順位 <= 5"}, {{"騎手名", ""}}},
    {"numeric key first, course second", 0, {"D番組データ.レースキー <> ''"}, {{"頭数", ""}, {"開催場所", ""}}},
    {"BOX of the three favourites, no keys", 1, {"D成績データ.確定単勝人気順位 <= 3"}, {}},
    {"BOX of the three favourites by course", 1, {"D成績データ.確定単勝人気順位 <= 3"}, {{"開催場所", ""}}},
};

// Three generated years (seed 7), started once for the whole table.
class SplitScanTest : public ::testing::TestWithParam<SplitCase> {
 protected:
  static void SetUpTestSuite() {
    races_ = new test::StartedAnalyzer(KV_RACEGEN_BIN, KV_INIT_STORE_FILE, "--years 3 --seed 7");
  }
  static void TearDownTestSuite() {
    delete races_;
    races_ = nullptr;
  }
  static test::StartedAnalyzer* races_;
};

test::StartedAnalyzer* SplitScanTest::races_ = nullptr;

AnalysisWindowModel windowFor(const SplitCase& c) {
  AnalysisWindowModel window;
  window.setAnalysisKind(static_cast<AnalysisKind>(c.kind));
  window.vaSpread3.setColumnCount(cond::kColumnCount);
  window.vaSpread3.setRowCount(static_cast<long>(c.conditions.size()) + 1);
  long row = 1;
  for (const char* condition : c.conditions) {
    window.vaSpread3.setText(cond::kColName, row, cond::kExtendedName);
    window.vaSpread3.setText(cond::kColValue, row++, condition);
  }
  for (std::size_t i = 0; i < c.keys.size(); ++i) {
    window.txtKomoku[i] = c.keys[i].item;
    window.txtRange[i] = c.keys[i].range;
  }
  window.chkSeigen = true;
  return window;
}

// Every cell of a grid as shown, row by row.
std::vector<std::string> cells(const Grid& grid) {
  std::vector<std::string> rows;
  for (long r = 0; r <= grid.rowCount(); ++r) {
    std::string line;
    for (long c = 0; c <= grid.columnCount(); ++c) line += grid.text(c, r) + "\t";
    rows.push_back(line);
  }
  return rows;
}

struct Shown {
  std::vector<std::string> results, runners, history, historyConditions;
};

Shown analyse(test::StartedAnalyzer& a, const SplitCase& c) {
  AnalysisWindowModel window = windowFor(c);
  EXPECT_TRUE(subBunseki(a.state, window, a.ui, true)) << c.name;
  return {cells(window.vaSpread2), cells(window.vaSpread4), cells(window.vaSpread5), cells(window.vaSpread6)};
}

TEST_P(SplitScanTest, TwoConnectionsShowWhatOneShows) {
  ASSERT_EQ(races_->failure, "");
  test::StartedAnalyzer& a = *races_;
  const SplitCase& c = GetParam();

  a.state.scanConnections = 1;
  const Shown one = analyse(a, c);
  a.state.scanConnections = 2;
  a.state.scanSplitMinRaces = 2;
  a.state.scanReader.reset();
  const Shown two = analyse(a, c);
  EXPECT_NE(a.state.scanReader, nullptr) << "the scan was not split";

  ASSERT_GT(one.results.size(), 1u);
  EXPECT_EQ(two.results, one.results);
  EXPECT_EQ(two.runners, one.runners);
  EXPECT_EQ(two.history, one.history);
  EXPECT_EQ(two.historyConditions, one.historyConditions);
  EXPECT_TRUE(errorLogger().entries().empty() ||
              errorLogger().entries().back().procedure.rfind("subKekka", 0) != 0)
      << errorLogger().entries().back().error.description;
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitScanTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SplitCase>& info) {
                           return "case" + std::to_string(info.index);
                         });

TEST(RaceRangeText, JoinsTheTopLevelWhereOrBecomesIt) {
  struct Case {
    const char* statement;
    const char* from;
    const char* to;
    const char* expected;
  };
  const Case cases[] = {
      {"SELECT a FROM t ORDER BY D番組データ.レースキー", "", "0612", 
       "SELECT a FROM t WHERE D番組データ.レースキー<'0612' ORDER BY D番組データ.レースキー"},
      {"SELECT a FROM t WHERE x = 1 OR y = 2 ORDER BY D番組データ.レースキー,D競走馬データ.馬番", "0612", "",
       "SELECT a FROM t WHERE (x = 1 OR y = 2) AND D番組データ.レースキー>='0612' ORDER BY "
       "D番組データ.レースキー,D競走馬データ.馬番"},
      // WHERE and ORDER BY inside subqueries, quotes and brackets are not the statement's own.
      {"SELECT (SELECT b FROM u WHERE c ORDER BY d) AS [ WHERE ] FROM t WHERE n = ' ORDER BY ' ORDER BY k", "A'B",
       "C", "SELECT (SELECT b FROM u WHERE c ORDER BY d) AS [ WHERE ] FROM t WHERE (n = ' ORDER BY ') AND "
       "D番組データ.レースキー>='A''B' AND D番組データ.レースキー<'C' ORDER BY k"},
  };
  for (const Case& c : cases) EXPECT_EQ(withRaceRange(c.statement, c.from, c.to), c.expected) << c.statement;
}

}  // namespace
}  // namespace kv::analyzer
