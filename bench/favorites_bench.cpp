// Today's favorites on the 36-race card of generated data: 300 favorites (a
// mix of this-run items, previous runs and items of joined tables) run by
// the viewer's generator, against the floor: the same 300 favorite queries
// each prepared and stepped alone, in the same run.
//
//   favorites_bench [DATA_DIR]   (default $KV_BENCH_DATA, else build/demo/data-20)
//
// Lays out an app folder in a temporary folder (catalog and deviation file
// from DATA_DIR, the initial store from this program's folder), runs the
// analyzer's start-up on it to link the race tables, and measures two mixes
// of 300 favorites: narrow ones (a betting rule's few runners a card: about
// 20 rows per favorite) and broad ones (the editor's whole default ranges:
// more than half of the card per favorite). For each it prints, the best of
// five rounds, the generator's time, the floor's time and their ratio, in
// processor time (the machine may be shared) and in wall-clock time, once
// where the generator's time goes, whether its rows are those written row by
// row, and what storing those rows costs without running any query.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "analyzer/core/conditions/condition_columns.h"
#include "analyzer/core/conditions/where_builder.h"
#include "bench/bench_support.h"
#include "common/catalog/renaming.h"
#include "common/db/access_layer.h"
#include "common/db/raw_sql.h"
#include "common/db/sql_literal.h"
#include "common/log/error_logger.h"
#include "common/ui/scripted_ui.h"
#include "favorites/core/deferred_indexes.h"
#include "favorites/core/favorite_query.h"
#include "favorites/core/favorite_row.h"
#include "favorites/core/match_generation.h"
#include "favorites/core/run_statements.h"
#include "favorites/core/tally_builder.h"
#include "favorites/core/viewer_generator.h"
#include "favorites/core/viewer_startup.h"

namespace {

using namespace kv;
using bench::cpuSeconds;
using bench::seconds;

constexpr int kFavorites = 300;

std::vector<std::string> splitFields(const std::string& text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(',', start)) != std::string::npos; start = end + 1)
    fields.push_back(text.substr(start, end - start));
  fields.push_back(text.substr(start));
  return fields;
}

std::string firstRow(db::Connection& store, const std::string& query, int column) {
  auto rs = store.openSnapshot(query);
  return rs->eof() || column >= rs->fieldCount() ? std::string() : db::toText(rs->field(column));
}

// Every row of T本日のお気に入り in row order: row id, and each value with
// its storage type.
std::string matchRows(db::Connection& store) {
  db::Statement all = store.prepare("SELECT rowid, * FROM T本日のお気に入り ORDER BY rowid");
  std::string text;
  while (all.step()) {
    for (int i = 0; i < all.columnCount(); ++i)
      text += std::to_string(sqlite3_column_type(all.handle(), i)) + ":" + all.columnText(i) + "|";
    text += "\n";
  }
  return text;
}

enum class Mix { Narrow, Broad };

// The value text of a favorite's condition on an item. Narrow, as a betting
// rule picks a few runners of a card: the first code, the lowest tenth of a
// range or list, the first search result (and, added by the caller, one of
// the first three in the forecast). Broad: what the condition editor offers
// (every code, the whole default range), so most runners match.
std::string valueText(analyzer::AnalyzerState& state, int item, const std::string& day, Mix mix) {
  const Catalog& c = state.catalog;
  const std::string& data = c.strData[item];
  const std::vector<std::string> list = splitFields(data);
  const bool narrow = mix == Mix::Narrow;
  const std::size_t tenth = narrow ? list.size() / 10 : list.size() - 1;
  auto lowerTenth = [&](const std::string& from, const std::string& to) {
    char* end = nullptr;
    const double a = std::strtod(from.c_str(), &end), b = std::strtod(to.c_str(), nullptr);
    if (!narrow || end == from.c_str()) return from + "," + to;
    char text[64];
    std::snprintf(text, sizeof text, "%g", a + (b - a) / 10);
    return from + "," + text;
  };
  switch (c.intType[item]) {
    case 0: {
      std::string flags;
      bool ticked = false;
      for (std::size_t i = 0; i < list.size(); ++i) {
        const bool tick = (!narrow || !ticked) && list[i].rfind("99999", 0) != 0;
        ticked |= tick;
        flags += (i ? "," : "") + std::string(tick ? "1" : "0");
      }
      return flags;
    }
    case 1: return data;
    case 2: return list.size() > 1 ? lowerTenth(list[0], list[1]) : data;
    case 8: return (list.size() > 1 ? lowerTenth(list[0], list[1]) : data) + ",0";
    case 3: case 4: return list.front() + "," + list[tenth];
    case 7: return list[list.size() > 1 ? 1 : 0] + "," + list[std::max<std::size_t>(tenth, 1)];
    case 5: return (data.empty() ? std::string("該当なし") : firstRow(*state.dbMain, data, 0)) + ",0";
    case 6: return day + "," + day;
    case 9: return firstRow(*state.dbMain, data, 0) + "," + firstRow(*state.dbMain, data, 1) + ",0,0";
    default: return {};
  }
}

std::string favoriteWhere(analyzer::AnalyzerState& state, int item, int target, const std::string& day, Mix mix) {
  analyzer::AnalysisWindowModel window;
  Grid& grid = window.vaSpread3;
  grid.setColumnCount(analyzer::cond::kColumnCount);
  grid.setRowCount(2);
  grid.setText(analyzer::cond::kColGroup, 1, state.catalog.strGroup[item]);
  grid.setText(analyzer::cond::kColName, 1, state.catalog.strName[item]);
  grid.setText(analyzer::cond::kColTarget, 1, analyzer::cond::kTargetCaptions[target]);
  grid.setText(analyzer::cond::kColValue, 1, valueText(state, item, day, mix));
  grid.setText(analyzer::cond::kColTargetIndex, 1, std::to_string(target));
  return funDataToThis(state.catalog, analyzer::funWhere(state, window, false));
}

// Runs the stored favorites: the floor and the generator in turn, best of
// five rounds, then once in parts. Prints the times and ratios.
bool measure(ScriptedUi& ui) {
  favorites::ViewerSession viewer;
  if (!favorites::openViewerStore(viewer, ui, "1.0.0").ok) {
    std::fprintf(stderr, "viewer start-up failed\n");
    return false;
  }
  const std::vector<favorites::FavoriteRow> rows =
      favorites::readFavorites(*viewer.store, favorites::favoritesStatement(false), false);
  const favorites::FavoriteQueryBuilder builder(viewer.catalog, {});

  // Best of five rounds, floor and generator in turn; processor time and
  // wall-clock time each.
  double best = 1e30, bestFloor = 1e30, bestWall = 1e30, bestFloorWall = 1e30, bestStoring = 1e30;
  long written = 0, stepped = 0;
  for (int round = 0; round < 5; ++round) {
    // The floor: each favorite's query prepared and stepped alone, on a
    // connection of its own so no translation is cached from a previous round.
    auto floorDb = db::DBOpn(viewer.catalog.strDBName, true);
    stepped = 0;
    double floorCpu = 0;
    bestFloorWall = std::min(bestFloorWall, seconds([&] {
                               floorCpu = cpuSeconds([&] {
                                 for (const auto& favorite : rows) {
                                   db::Statement statement = floorDb->prepare(builder.query(favorite.whereText));
                                   while (statement.step()) ++stepped;
                                 }
                               });
                             }));
    bestFloor = std::min(bestFloor, floorCpu);
    floorDb->Close();

    favorites::ViewerSession session;
    favorites::openViewerStore(session, ui, "1.0.0");
    favorites::GenerationProgress progress;
    double cpu = 0;
    const double wall =
        seconds([&] { cpu = cpuSeconds([&] { progress = favorites::generateForViewer(session, ui); }); });
    bestWall = std::min(bestWall, wall);
    best = std::min(best, cpu);
    written = 0;
    for (const auto& favorite : progress.favorites) {
      if (favorite.failed) std::fprintf(stderr, "failed: %s\n", favorite.name.c_str());
      written += favorite.rows;
    }
  }
  // Where the generator's time goes, once: deletion, matches, tally, commit.
  {
    favorites::ViewerSession session;
    favorites::openViewerStore(session, ui, "1.0.0");
    db::Connection& store = *session.store;
    struct QuietPolicy : favorites::GenerationPolicy {
      bool beginFavorite(const std::string&) override { return true; }
      void runnerWritten(const favorites::WrittenRace&) override {}
      bool watchesRunners() const override { return false; }
      bool skipsFailedFavorite() const override { return true; }
    } policy;
    // The previous run's rows and tally, as a whole run deletes them.
    const auto deleteOldRows = [&] {
      store.Execute(favorites::viewerDeleteStatement("", {}));
      store.Execute("delete from Tお気に入り該当馬");
    };
    favorites::GenerationProgress progress;
    store.BeginTrans();
    const double deletion = cpuSeconds(deleteOldRows);
    const double matches = cpuSeconds([&] {
      favorites::writeMatches(store, session.catalog, {}, false, rows, policy, progress);
    });
    const double tally = cpuSeconds([&] { favorites::rebuildTally(store); });
    const double commit = cpuSeconds([&] { store.CommitTrans(); });
    std::printf("breakdown (processor time): deletion %.3f s, matches %.3f s, tally %.3f s, commit %.3f s\n", deletion,
                matches, tally, commit);

    // The rows against those the favorites give written row by row (rolled
    // back): row ids, values and storage types.
    const std::string written = matchRows(store);
    store.BeginTrans();
    store.Execute(favorites::viewerDeleteStatement("", {}));
    favorites::GenerationProgress rowByRow;
    favorites::writeMatches(store, session.catalog, {}, false, rows, policy, rowByRow,
                            favorites::MatchWriting::RowByRow);
    const bool same = matchRows(store) == written;
    store.Rollback();
    std::printf("  rows the same as written row by row: %s\n", same ? "yes" : "NO");

    // What storing these rows costs by itself: the run's writing steps
    // (deleting the old rows, inserting with the index set aside, the tally,
    // the commit) with the rows taken from a copy instead of the queries.
    db::executeRaw(store.handle(), "CREATE TEMP TABLE kept AS SELECT * FROM main.\"T本日のお気に入り\" ORDER BY rowid");
    for (int round = 0; round < 5; ++round) {
      bestStoring = std::min(bestStoring, cpuSeconds([&] {
                               store.BeginTrans();
                               deleteOldRows();
                               {
                                 favorites::DeferredIndexes indexes(store, "T本日のお気に入り");
                                 db::executeRaw(store.handle(),
                                                "INSERT INTO main.\"T本日のお気に入り\" SELECT * FROM temp.kept");
                                 indexes.restore();
                               }
                               favorites::rebuildTally(store);
                               store.CommitTrans();
                             }));
    }
    db::executeRaw(store.handle(), "DROP TABLE temp.kept");
  }
  std::printf("  %ld rows written\n", written);
  std::printf("  processor time: generator %.3f s, floor (the queries stepped alone, %ld rows) %.3f s, ratio %.2f "
              "(target <= 1.5)\n",
              best, stepped, bestFloor, best / bestFloor);
  std::printf("  wall clock:     generator %.3f s, floor %.3f s, ratio %.2f\n", bestWall, bestFloorWall,
              bestWall / bestFloorWall);
  std::printf("  storing alone (the same rows from a copy, no queries): %.3f s processor, %.2f x the floor\n",
              bestStoring, bestStoring / bestFloor);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The analyzer stores the favorites; the viewer then starts on the same
  // app folder.
  bench::BenchAnalyzer analyzerSession(bench::benchDataDir(argc, argv));
  analyzer::AnalyzerState& state = analyzerSession.state;
  ScriptedUi& ui = analyzerSession.ui;
  const std::string lastDay = firstRow(*state.dbMain, "SELECT MAX(年月日) FROM D番組データ", 0);
  const std::string day = lastDay.substr(0, 4) + "/" + lastDay.substr(4, 2) + "/" + lastDay.substr(6, 2);
  const std::string races = firstRow(*state.dbMain, "SELECT count(*) FROM T番組データ", 0);

  const int popularity = *state.catalog.itemIndex("基準人気順位");
  analyzer::AnalysisWindowModel popularWindow;
  popularWindow.vaSpread3.setColumnCount(analyzer::cond::kColumnCount);
  popularWindow.vaSpread3.setRowCount(2);
  popularWindow.vaSpread3.setText(analyzer::cond::kColName, 1, state.catalog.strName[popularity]);
  popularWindow.vaSpread3.setText(analyzer::cond::kColValue, 1, "1,3");
  popularWindow.vaSpread3.setText(analyzer::cond::kColTargetIndex, 1, "0");
  const std::string popularWhere = funDataToThis(state.catalog, analyzer::funWhere(state, popularWindow, false));

  for (const Mix mix : {Mix::Narrow, Mix::Broad}) {
    // The mix: every item on this run, the previous run, two and three runs
    // back, in turn, until there are 300 favorites.
    const Catalog& c = state.catalog;
    state.dbMain->Execute("DELETE FROM お気に入り");
    int stored = 0, joined = 0, previous = 0;
    for (const int target : {0, 1, 3, 5}) {
      for (int item = 0; item < c.intJoukenCount && stored < kFavorites; ++item) {
        if (c.strGroup[item] == "印別成績") continue;
        std::string where = favoriteWhere(state, item, target, day, mix);
        if (where.empty()) continue;
        // A narrow favorite also asks for one of the first three in the
        // service's forecast, as betting rules commonly do.
        if (mix == Mix::Narrow) where += " AND " + popularWhere;
        const std::string name = c.strName[item] + analyzer::cond::kTargetCaptions[target];
        state.dbMain->Execute("INSERT INTO お気に入り (名称, グループ名, 表示, ＷＨＥＲＥ文, 作者名) VALUES (" +
                              kv::sqlQuoted(name) + ", 'bench', True, " + kv::sqlQuoted(where) +
                              ", 'bench')");
        ++stored;
        previous += target != 0;
        bool usesJoin = false;
        for (int j = 1; j <= c.intJoinCount; ++j) usesJoin |= where.find(c.strJoinTable[j]) != std::string::npos;
        joined += usesJoin;
      }
    }
    std::printf("%s favorites: %d (%d previous runs, %d with joined tables) on %s races\n",
                mix == Mix::Narrow ? "narrow" : "broad", stored, previous, joined, races.c_str());
    if (!measure(ui)) return 1;
  }
  return 0;
}
