// Every item of the generated catalog is analysed on the generator's race
// data: as a condition on every run it can be applied to (this run, each
// previous run, each comparison) with the values the condition editor starts
// from, and as an aggregation key (plain and with each run prefix the key
// chooser offers). A catalog item whose Key, Data or Range does not fit the
// tables, or a builder that writes SQL the engine refuses, shows up here as an
// error-log entry. Each analysis is limited to the last race day so the whole
// catalog runs in seconds.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "analyzer/core/conditions/condition_columns.h"
#include "analyzer/core/conditions/condition_display.h"
#include "analyzer/core/conditions/run_prefix.h"
#include "analyzer/core/engine/analysis.h"
#include "analyzer/core/query/query_builder.h"
#include "common/db/recordset.h"
#include "common/log/error_logger.h"
#include "tests/analyzer/editor_type_cases.h"
#include "tests/support/started_analyzer.h"

namespace kv::analyzer {
namespace {

constexpr const char* kDayItem = "開催日";
// The mark-statistics group reads a table the analyzer builds only on request
// ("過去の印別成績作成"); the condition editor lists it only in debug mode.
constexpr const char* kMarkStatisticsGroup = "印別成績";

std::vector<std::string> splitFields(const std::string& text, char separator = ',') {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(separator, start)) != std::string::npos; start = end + 1)
    fields.push_back(text.substr(start, end - start));
  fields.push_back(text.substr(start));
  return fields;
}

std::string joined(const std::vector<std::string>& parts, const char* separator) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i ? separator : "") + parts[i];
  return text;
}

// One condition row of vaSpread3.
struct ConditionRow {
  int item = 0;
  int target = 0;
  std::string value;
};

// The generated app folder after start-up, shared by the tests of this file.
struct Workbench : kv::test::StartedAnalyzer {
  std::string lastDay;  // yyyymmdd of the last past race day

  Workbench() : StartedAnalyzer(KV_RACEGEN_BIN, KV_INIT_STORE_FILE, "--years 1 --races-per-day 4 --seed 1") {
    if (!failure.empty()) return;
    auto day = state.dbMain->openSnapshot("SELECT MAX(年月日) AS 日 FROM D番組データ");
    lastDay = day->text("日");
  }

  const Catalog& catalog() const { return state.catalog; }

  // The first rows of an item's search query (Types 5 and 9): names and codes.
  std::vector<std::pair<std::string, std::string>> searchRows(const std::string& query, std::size_t count) {
    std::vector<std::pair<std::string, std::string>> rows;
    auto rs = state.dbMain->openSnapshot(query);
    for (; !rs->eof() && rows.size() < count; rs->MoveNext())
      rows.emplace_back(db::toText(rs->field(0)), rs->fieldCount() > 1 ? db::toText(rs->field(1)) : "");
    return rows;
  }

  std::string dayAsTyped() const {
    return lastDay.substr(0, 4) + "/" + lastDay.substr(4, 2) + "/" + lastDay.substr(6, 2);
  }

  // An analysis window as start-up and the editor leave it: the day limit,
  // the given rows, then the empty last row; the key in slot 0.
  void fillWindow(AnalysisWindowModel& window, const std::vector<ConditionRow>& rows, const std::string& key) {
    Grid& grid = window.vaSpread3;
    grid.setColumnCount(cond::kColumnCount);
    for (long c = 1; c <= cond::kColumnCount; ++c) grid.setTitle(c, cond::kColumnTitles[c - 1]);
    std::vector<ConditionRow> all;
    const int dayItem = *catalog().itemIndex(kDayItem);
    const bool limitsDay = std::any_of(rows.begin(), rows.end(), [&](const ConditionRow& r) {
      return r.item == dayItem && r.target == 0;
    });
    if (!limitsDay) all.push_back({dayItem, 0, dayAsTyped() + "," + dayAsTyped()});
    all.insert(all.end(), rows.begin(), rows.end());
    grid.setRowCount(static_cast<long>(all.size()) + 1);
    for (std::size_t i = 0; i < all.size(); ++i) {
      const long row = static_cast<long>(i) + 1;
      const ConditionRow& r = all[i];
      grid.setText(cond::kColGroup, row, catalog().strGroup[r.item]);
      grid.setText(cond::kColName, row, catalog().strName[r.item]);
      grid.setText(cond::kColTarget, row, cond::kTargetCaptions[r.target]);
      grid.setText(cond::kColValue, row, r.value);
      grid.setText(cond::kColTargetIndex, row, std::to_string(r.target));
    }
    window.txtKomoku[0] = key;
    window.setAnalysisKind(AnalysisKind::SingleHorse);
  }

  struct Outcome {
    bool analysed = false;
    std::string statement;
    std::vector<std::string> errors;  // error-log entries written by the analysis
  };

  Outcome analyse(const std::vector<ConditionRow>& rows, const std::string& key = "") {
    AnalysisWindowModel window;
    fillWindow(window, rows, key);
    Outcome outcome;
    {
      LogSubscription errors = errorLogger().subscribe([&](const ErrorLogger::Entry& entry) {
        if (!entry.notice)
          outcome.errors.push_back(entry.procedure + " " + std::to_string(entry.error.number) + ": " +
                                   entry.error.description);
      });
      outcome.analysed = subBunseki(state, window, ui, true);
    }
    if (!outcome.errors.empty()) outcome.statement = funSqlCreate2(state, window);
    return outcome;
  }
};

class CatalogConsistencyTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { bench = new Workbench; }
  static void TearDownTestSuite() {
    delete bench;
    bench = nullptr;
  }
  void SetUp() override { ASSERT_EQ(bench->failure, "") << "no generated app folder"; }

  // The items a user can pick: every catalog item but the mark-statistics
  // group, which needs a table built on request.
  static std::vector<int> offeredItems() {
    std::vector<int> items;
    const Catalog& c = bench->catalog();
    for (int i = 0; i < c.intJoukenCount; ++i)
      if (c.intDebug != 0 || c.strGroup[i] != kMarkStatisticsGroup) items.push_back(i);
    return items;
  }

  // The value texts of a plain condition row (対象 0, 1, 3, 5, 7, 9) as the
  // editor writes them when the user takes the offered values, plus the
  // switches each Type has (other-than, first start, AND).
  static std::vector<std::string> plainValues(int item, std::string& problem) {
    const Catalog& c = bench->catalog();
    const std::string& data = c.strData[item];
    const std::vector<std::string> list = splitFields(data);
    switch (c.intType[item]) {
      case 0: {
        std::vector<std::string> all, negated;
        bool hasOtherThan = false;
        for (std::size_t i = 0; i < list.size(); ++i) {
          const bool otherThan = list[i].substr(0, list[i].find(':')) == "99999";
          hasOtherThan |= otherThan;
          all.push_back(otherThan ? "0" : "1");
          negated.push_back(otherThan || i == 0 ? "1" : "0");
        }
        if (hasOtherThan) return {joined(all, ","), joined(negated, ",")};
        return {joined(all, ",")};
      }
      case 1:
      case 2:
        return {data};
      case 8:
        return {data + ",0", data + ",1"};
      case 3:
      case 4:
        return {list.front() + "," + list.back()};
      case 7:
        if (list.size() < 2) problem = "Type 7 without values";
        return {list[list.size() > 1 ? 1 : 0] + "," + list.back()};
      case 5: {
        std::string name = "該当なし";
        if (!data.empty()) {
          const auto rows = bench->searchRows(data, 1);
          if (rows.empty()) problem = "search query gives no row: " + data;
          else name = rows[0].first;
        }
        return {name + "+O'Hara,0", name + ",1"};
      }
      case 6:
        return {bench->dayAsTyped() + "," + bench->dayAsTyped()};
      case 9: {
        const auto rows = bench->searchRows(data, 2);
        if (rows.size() < 2 || rows[1].second.empty()) {
          problem = "search query gives no two name/code rows: " + data;
          return {};
        }
        const std::string names = rows[0].first + "+" + rows[1].first;
        const std::string codes = rows[0].second + "+" + rows[1].second;
        return {names + "," + codes + ",0,0", rows[0].first + "," + rows[0].second + ",1,0",
                names + "," + codes + ",1,1"};
      }
      default:
        problem = "Type outside 0-9";
        return {};
    }
  }

  static std::string describe(int item, const std::string& what, const Workbench::Outcome& outcome) {
    std::ostringstream text;
    text << bench->catalog().strName[item] << " " << what << "\n";
    for (const auto& e : outcome.errors) text << "    " << e << "\n";
    text << "    SQL: " << outcome.statement << "\n";
    return text.str();
  }

  static Workbench* bench;
};

Workbench* CatalogConsistencyTest::bench = nullptr;

TEST_F(CatalogConsistencyTest, TheDayLimitAloneFindsRuns) {
  const auto outcome = bench->analyse({});
  EXPECT_TRUE(outcome.errors.empty()) << joined(outcome.errors, "\n");
  EXPECT_TRUE(outcome.analysed) << "the last race day " << bench->lastDay << " has runs";
  EXPECT_GT(offeredItems().size(), 50u);
}

// The check itself: an item whose Key names a column the tables lack is
// caught both as a condition and as a key.
TEST_F(CatalogConsistencyTest, AnItemTheTablesDoNotFitIsCaught) {
  Catalog& c = bench->state.catalog;
  const int item = *c.itemIndex("距離");
  const std::string key = c.strKey[item];
  c.strKey[item] = "D番組データ.ない列";
  const auto asCondition = bench->analyse({{item, 0, c.strData[item]}});
  const auto asKey = bench->analyse({}, "前走距離");
  c.strKey[item] = key;
  EXPECT_FALSE(asCondition.errors.empty());
  EXPECT_FALSE(asKey.errors.empty());
  EXPECT_NE(asKey.statement.find("過去番組_1.ない列"), std::string::npos) << asKey.statement;
}

// The rows the condition editor writes read back as their display texts and
// analyse without an error.
TEST_F(CatalogConsistencyTest, TheEditorsRowsReadBackAndAnalyse) {
  for (const auto& c : test::kEditorTypeCases) {
    SCOPED_TRACE(std::string(c.item) + " " + c.value);
    const auto item = bench->catalog().itemIndex(c.item);
    ASSERT_TRUE(item);
    std::string display;
    subJoukenDisp(bench->catalog(), display, *item, c.value, c.target);
    EXPECT_EQ(display, c.display);
    const auto outcome = bench->analyse({{*item, c.target, c.value}});
    EXPECT_TRUE(outcome.errors.empty()) << describe(*item, c.value, outcome);
  }
}

TEST_F(CatalogConsistencyTest, EveryItemAsAConditionOnEveryTarget) {
  std::string failures;
  int analyses = 0, withResults = 0, thisRunWithResults = 0;
  for (const int item : offeredItems()) {
    std::string problem;
    const std::vector<std::string> values = plainValues(item, problem);
    if (!problem.empty()) failures += bench->catalog().strName[item] + ": " + problem + "\n";
    for (int target = 0; target < cond::kTargetCount; ++target) {
      const std::vector<std::string> targetValues =
          cond::isComparisonTarget(target) ? std::vector<std::string>{"0,0,", "4,2,10"} : values;
      for (const std::string& value : targetValues) {
        const auto outcome = bench->analyse({{item, target, value}});
        ++analyses;
        withResults += outcome.analysed;
        if (target == 0) thisRunWithResults += outcome.analysed;
        if (!outcome.errors.empty())
          failures += describe(item, std::string(cond::kTargetCaptions[target]) + " 「" + value + "」", outcome);
      }
    }
  }
  EXPECT_EQ(failures, "");
  EXPECT_GT(withResults, analyses / 3) << "most conditions find runs on the day";
  EXPECT_GT(thisRunWithResults, 0);
}

TEST_F(CatalogConsistencyTest, EveryItemAsAKeyPlainAndForEveryRun) {
  std::string failures;
  int analyses = 0, withResults = 0;
  const Catalog& c = bench->catalog();
  for (const int item : offeredItems()) {
    // The key chooser offers the comparison prefixes for the numeric list
    // and range Types only.
    const int type = c.intType[item];
    const bool comparable = type == 2 || type == 4 || type == 7;
    for (int target = 0; target < cond::kTargetCount; ++target) {
      if (cond::isComparisonTarget(target) && !comparable) continue;
      const std::string key = std::string(cond::runPrefixOf(target)) + c.strName[item];
      const auto outcome = bench->analyse({}, key);
      ++analyses;
      withResults += outcome.analysed;
      if (!outcome.errors.empty()) failures += describe(item, "key 「" + key + "」", outcome);
    }
  }
  EXPECT_EQ(failures, "");
  EXPECT_EQ(withResults, analyses) << "the day limit alone finds runs, so every key groups them";
}

}  // namespace
}  // namespace kv::analyzer
