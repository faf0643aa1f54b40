// The past mark statistics (subMarkBunseki for 過去の印別成績) on twenty years
// of generated races (kvracegen --years 20), against the floor measured in
// the same run on the same connection:
//   the runner query stepped alone (every column read), plus
//   inserting the same number of 54-column rows (four texts, fifty numbers,
//   primary key レースキー, 馬番) through one prepared statement in one
//   transaction.
//
//   mark_stats_bench [DATA_DIR] [RUNS]
//   (DATA_DIR: default $KV_BENCH_DATA, else build/demo/data-20; RUNS: default 3)
//
// Prints each run, the best of each measurement and the ratio (target <= 2),
// and the ratio of the runs that replace the table an earlier run built.

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "analyzer/core/marks/mark_runner_query.h"
#include "analyzer/core/marks/mark_statistics.h"
#include "bench/bench_support.h"
#include "common/log/error_logger.h"

namespace {

using kv::bench::seconds;

// A fresh table of four texts and fifty numbers (not timed).
void createFloorTable(kv::db::Connection& db) {
  db.Execute("DROP TABLE IF EXISTS 床の印別成績");
  std::string create =
      "CREATE TABLE 床の印別成績 (レースキー CHAR(8),馬番 CHAR(2),競走成績キー CHAR(16),馬名 CHAR(18),";
  for (int c = 0; c < 50; ++c) create += "率" + std::to_string(c) + " SINGLE,";
  db.Execute(create + "CONSTRAINT PRIKEY PRIMARY KEY (レースキー,馬番))");
}

// rows rows in key order through one prepared statement, one transaction.
void insertRows(kv::db::Connection& db, long rows) {
  std::string insert = "INSERT INTO 床の印別成績 VALUES (?,?,?,?";
  for (int c = 0; c < 50; ++c) insert += ",?";
  db.BeginTrans();
  kv::db::Statement statement = db.prepare(insert + ")");
  sqlite3_stmt* s = statement.handle();
  char raceKey[24], number[24], resultKey[48];
  const char* name = "ベンチマークホース";
  for (long i = 0; i < rows; ++i) {
    std::snprintf(raceKey, sizeof raceKey, "%08ld", i / 16);
    std::snprintf(number, sizeof number, "%02ld", i % 16 + 1);
    std::snprintf(resultKey, sizeof resultKey, "%08ld%08ld", i, i / 16);
    sqlite3_bind_text(s, 1, raceKey, 8, SQLITE_STATIC);
    sqlite3_bind_text(s, 2, number, 2, SQLITE_STATIC);
    sqlite3_bind_text(s, 3, resultKey, 16, SQLITE_STATIC);
    sqlite3_bind_text(s, 4, name, -1, SQLITE_STATIC);
    for (int c = 0; c < 50; ++c) sqlite3_bind_double(s, 5 + c, 10.0 + 0.1 * static_cast<double>((i + c) % 97));
    statement.step();
    sqlite3_reset(s);
  }
  db.CommitTrans();
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  kv::bench::BenchAnalyzer bench(kv::bench::benchDataDir(argc, argv));
  kv::analyzer::AnalyzerState& state = bench.state;
  kv::ScriptedUi& ui = bench.ui;
  kv::db::Connection& db = *state.dbMain;

  const std::string query = kv::analyzer::marks::markRunnerQuery(state.catalog, false);
  double queryBest = 1e9, insertBest = 1e9, markBest = 1e9, replacingBest = 1e9;
  long runners = 0, written = 0;
  for (int run = 0; run < runs; ++run) {
    const double q = seconds([&] { runners = static_cast<long>(kv::bench::stepEveryColumn(db, query)); });
    kv::analyzer::marks::MarkRunResult result;
    const double m = seconds([&] { result = kv::analyzer::marks::subMarkBunseki(state, ui, false); });
    queryBest = std::min(queryBest, q);
    markBest = std::min(markBest, m);
    if (run > 0) replacingBest = std::min(replacingBest, m);
    if (!result.ok) {
      std::fprintf(stderr, "subMarkBunseki failed: %s\n",
                   kv::errorLogger().lastError() ? kv::errorLogger().lastError()->description.c_str() : "?");
      return 1;
    }
    written = result.written;
    createFloorTable(db);
    const double i = seconds([&] { insertRows(db, runners); });
    insertBest = std::min(insertBest, i);
    db.Execute("DROP TABLE 床の印別成績");
    std::printf("run %d: query %.3f s, insert %.3f s, mark statistics %.3f s (%s)\n", run + 1, q, i, m,
                run == 0 ? "new table" : "replacing the table");
  }
  const double floor = queryBest + insertBest;
  std::printf("runners %ld, rows written %ld\n", runners, written);
  std::printf("floor: runner query stepped alone     %7.3f s\n", queryBest);
  std::printf("floor: %ld 54-column rows inserted  %7.3f s\n", runners, insertBest);
  std::printf("past mark statistics (subMarkBunseki) %7.3f s\n", markBest);
  std::printf("ratio %.3f (target <= 2.00)\n", markBest / floor);
  if (runs > 1)
    std::printf("ratio when replacing an earlier table %.3f (%.3f s)\n", replacingBest / floor, replacingBest);
  return 0;
}
