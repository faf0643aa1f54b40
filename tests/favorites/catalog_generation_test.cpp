// Every catalog item of the generated catalog, used as a favorite condition
// on this run and on the previous run, is applied to the generated race data
// in today mode and in past-date mode. A join, a renaming or a WHERE text the
// engine refuses shows up as a failed favorite with its error entries. The
// same app folder then runs the batch command KVFavorites --generate.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "analyzer/core/conditions/condition_columns.h"
#include "analyzer/core/conditions/where_builder.h"
#include "analyzer/core/marks/mark_statistics.h"
#include "common/catalog/renaming.h"
#include "common/db/sql_literal.h"
#include "common/log/error_logger.h"
#include "common/ui/scripted_ui.h"
#include "common/db/transaction.h"
#include "favorites/core/favorite_row.h"
#include "favorites/core/match_generation.h"
#include "favorites/core/run_statements.h"
#include "favorites/core/viewer_generator.h"
#include "favorites/core/viewer_startup.h"
#include "tests/support/started_analyzer.h"

namespace kv::favorites {
namespace {

std::vector<std::string> splitFields(const std::string& text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(',', start)) != std::string::npos; start = end + 1)
    fields.push_back(text.substr(start, end - start));
  fields.push_back(text.substr(start));
  return fields;
}

struct Workbench : kv::test::StartedAnalyzer {
  std::string lastPastDay;  // yyyymmdd
  int favoriteCount = 0;

  Workbench() : StartedAnalyzer(KV_RACEGEN_BIN, KV_INIT_STORE_FILE, "--years 2 --races-per-day 4 --seed 1") {
    if (!failure.empty()) return;
    lastPastDay = state.dbMain->openSnapshot("SELECT MAX(年月日) AS 日 FROM D番組データ")->text("日");
    // The 印別成績 items read tables the analyzer builds on request.
    for (const bool today : {true, false}) {
      if (!analyzer::marks::subMarkBunseki(state, ui, today).ok) {
        failure = "mark statistics failed";
        return;
      }
    }
    storeFavorites();
  }

  const Catalog& catalog() const { return state.catalog; }

  std::string firstSearchRow(const std::string& query, int column) {
    auto rs = state.dbMain->openSnapshot(query);
    return rs->eof() || column >= rs->fieldCount() ? std::string() : db::toText(rs->field(column));
  }

  // The value text the condition editor writes when the user takes the
  // offered values.
  std::string offeredValue(int item) {
    const Catalog& c = catalog();
    const std::string& data = c.strData[item];
    const std::vector<std::string> list = splitFields(data);
    switch (c.intType[item]) {
      case 0: {
        std::string flags;
        for (std::size_t i = 0; i < list.size(); ++i)
          flags += (i ? "," : "") + std::string(list[i].substr(0, list[i].find(':')) == "99999" ? "0" : "1");
        return flags;
      }
      case 1: case 2: return data;
      case 8: return data + ",0";
      case 3: case 4: return list.front() + "," + list.back();
      case 7: return list[list.size() > 1 ? 1 : 0] + "," + list.back();
      case 5: return (data.empty() ? std::string("該当なし") : firstSearchRow(data, 0)) + ",0";
      case 6: {
        const std::string day = lastPastDay.substr(0, 4) + "/" + lastPastDay.substr(4, 2) + "/" + lastPastDay.substr(6, 2);
        return day + "," + day;
      }
      case 9: return firstSearchRow(data, 0) + "," + firstSearchRow(data, 1) + ",0,0";
      default: return {};
    }
  }

  // The WHERE text a favorite of one condition row stores: the analyzer's
  // WHERE text (with its "$" marks) renamed into today's tables.
  std::string favoriteWhere(int item, int target) {
    analyzer::AnalysisWindowModel window;
    Grid& grid = window.vaSpread3;
    grid.setColumnCount(analyzer::cond::kColumnCount);
    grid.setRowCount(2);
    grid.setText(analyzer::cond::kColGroup, 1, catalog().strGroup[item]);
    grid.setText(analyzer::cond::kColName, 1, catalog().strName[item]);
    grid.setText(analyzer::cond::kColTarget, 1, analyzer::cond::kTargetCaptions[target]);
    grid.setText(analyzer::cond::kColValue, 1, offeredValue(item));
    grid.setText(analyzer::cond::kColTargetIndex, 1, std::to_string(target));
    return funDataToThis(catalog(), analyzer::funWhere(state, window, false));
  }

  void storeFavorites() {
    for (int item = 0; item < catalog().intJoukenCount; ++item) {
      for (const int target : {0, 1}) {
        const std::string where = favoriteWhere(item, target);
        if (where.empty()) continue;
        const std::string name = catalog().strName[item] + analyzer::cond::kTargetCaptions[target];
        state.dbMain->Execute("INSERT INTO お気に入り (名称, グループ名, 表示, ＷＨＥＲＥ文, 作者名) VALUES (" +
                              kv::sqlQuoted(name) + ", 'カタログ', True, " + kv::sqlQuoted(where) +
                              ", 'テスト')");
        ++favoriteCount;
      }
    }
  }

  // Runs the viewer's generator; the failed favorites with the error
  // entries of the run, "" when none failed.
  std::string generate(DateMode mode, long& rows) {
    ViewerSession viewer;
    ScriptedUi viewerUi;
    const ViewerStartup started = openViewerStore(viewer, viewerUi, "1.0.0");
    if (!started.ok) return "viewer start-up failed: " + started.failure;
    viewer.settings.dateMode = mode;
    viewer.settings.cboYmd = lastPastDay.substr(0, 4) + "/" + lastPastDay.substr(4, 2) + "/" + lastPastDay.substr(6, 2);
    const std::size_t before = errorLogger().entries().size();
    const GenerationProgress progress = generateForViewer(viewer, viewerUi);
    std::ostringstream failures;
    rows = 0;
    for (const FavoriteCount& favorite : progress.favorites) {
      rows += favorite.rows;
      if (favorite.failed) failures << "failed: " << favorite.name << "\n";
    }
    const auto& entries = errorLogger().entries();
    for (std::size_t i = before; i < entries.size(); ++i)
      if (!entries[i].notice) failures << "  " << entries[i].procedure << ": " << entries[i].error.description << "\n";
    if (static_cast<int>(progress.favorites.size()) != favoriteCount)
      failures << "ran " << progress.favorites.size() << " of " << favoriteCount << " favorites\n";
    return failures.str();
  }
};

class CatalogGenerationTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { bench = new Workbench; }
  static void TearDownTestSuite() {
    delete bench;
    bench = nullptr;
  }
  void SetUp() override { ASSERT_EQ(bench->failure, ""); }
  static Workbench* bench;
};

Workbench* CatalogGenerationTest::bench = nullptr;

TEST_F(CatalogGenerationTest, EveryItemThisRunAndPreviousRunInTodayMode) {
  EXPECT_GT(bench->favoriteCount, 100);
  long rows = 0;
  EXPECT_EQ(bench->generate(DateMode::Today, rows), "");
  EXPECT_GT(rows, 0);
}

TEST_F(CatalogGenerationTest, EveryItemThisRunAndPreviousRunInPastDateMode) {
  long rows = 0;
  EXPECT_EQ(bench->generate(DateMode::PastDate, rows), "");
  EXPECT_GT(rows, 0);
  // Every row is of the chosen past day.
  auto dates = bench->state.dbMain->openSnapshot("SELECT DISTINCT 年月日 AS 日 FROM T本日のお気に入り");
  ASSERT_FALSE(dates->eof());
  EXPECT_EQ(dates->text("日"), bench->lastPastDay);
  dates->MoveNext();
  EXPECT_TRUE(dates->eof());
}

// Every catalog item's favorite, written by one statement each, gives what
// writing it row by row gives: the same rows with the same row ids, values
// and storage types, in both date modes.
TEST_F(CatalogGenerationTest, OneStatementPerFavoriteWritesWhatRowByRowWrites) {
  ViewerSession viewer;
  ScriptedUi viewerUi;
  ASSERT_TRUE(openViewerStore(viewer, viewerUi, "1.0.0").ok);
  db::Connection& store = *viewer.store;
  const std::vector<FavoriteRow> favorites = readFavorites(store, favoritesStatement(false), false);
  struct Quiet : GenerationPolicy {
    bool beginFavorite(const std::string&) override { return true; }
    void runnerWritten(const WrittenRace&) override {}
    bool skipsFailedFavorite() const override { return true; }
  } policy;
  for (const DateMode mode : {DateMode::Today, DateMode::PastDate}) {
    QueryScope scope;
    scope.dateMode = mode;
    const std::string& day = bench->lastPastDay;
    scope.chosenDate = day.substr(0, 4) + "/" + day.substr(4, 2) + "/" + day.substr(6, 2);
    auto written = [&](MatchWriting writing) {
      db::Transaction transaction(store);
      store.Execute("DELETE FROM T本日のお気に入り");
      GenerationProgress progress;
      writeMatches(store, viewer.catalog, scope, false, favorites, policy, progress, writing);
      std::string rows;
      db::Statement all = store.prepare("SELECT rowid, * FROM T本日のお気に入り ORDER BY rowid");
      while (all.step()) {
        for (int i = 0; i < all.columnCount(); ++i)
          rows += std::to_string(sqlite3_column_type(all.handle(), i)) + ":" + all.columnText(i) + "|";
        rows += "\n";
      }
      transaction.rollback();
      return rows;
    };
    const std::string rowByRow = written(MatchWriting::RowByRow);
    EXPECT_GT(std::count(rowByRow.begin(), rowByRow.end(), '\n'), 1000);
    EXPECT_TRUE(written(MatchWriting::OneStatement) == rowByRow) << (mode == DateMode::Today ? "today" : "past date");
  }
}

// The batch command on the same app folder: one line per favorite and the
// total; a bad date is refused before anything runs.
TEST_F(CatalogGenerationTest, BatchGeneratePrintsRowsPerFavorite) {
  auto run = [&](const std::string& args, std::string& out) {
    kv::test::ProgramRun r = bench->folder.run(KV_FAVORITES_BIN, args);
    out = r.out;
    return r.exitCode;
  };
  std::string out;
  EXPECT_EQ(run("--generate", out), 0);
  std::istringstream lines(out);
  std::string line;
  int favorites = 0;
  long total = -1, sum = 0;
  while (std::getline(lines, line)) {
    const std::size_t tab = line.rfind('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const std::string count = line.substr(tab + 1);
    if (line.starts_with("合計\t")) {
      total = std::stol(count);
    } else {
      ASSERT_NE(count, "エラー") << line;
      sum += std::stol(count);
      ++favorites;
    }
  }
  EXPECT_EQ(favorites, bench->favoriteCount);
  EXPECT_EQ(total, sum);
  EXPECT_GT(total, 0);

  const std::string day = bench->lastPastDay;
  EXPECT_EQ(run("--generate --date " + day.substr(0, 4) + "/" + day.substr(4, 2) + "/" + day.substr(6, 2) +
                    " --chokunasi",
                out),
            3)
      << "no no-late-info copies: nothing written";
  EXPECT_EQ(run("--generate --date 2024-12-21", out), 2);
}

}  // namespace
}  // namespace kv::favorites
