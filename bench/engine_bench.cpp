// The analysis engine on twenty years of generated races (kvracegen --years
// 20), against the floor: the same statement text stepped by a minimal loop
// that reads every column, on the same connection, in the same run.
//
//   engine_bench [DATA_DIR [--tuned | --floor-settings | --list-only]]
//   (DATA_DIR: default $KV_BENCH_DATA, else build/demo/data-20)
//   --tuned: every measurement on a connection with a larger page cache and
//            memory-mapped files (sizes from KV_BENCH_CACHE_KIB, KV_BENCH_MMAP_BYTES)
//   --floor-settings: the floor alone on connections tuned four ways
//   --list-only: one unlimited runner list (for a profiler)
//
// Prints, each the best of three runs:
//   - subBunseki without keys over all runs (list limited to 2000) / floor,
//     and the same with the scan kept on one connection
//   - subBunseki with the keys 開催場所 and a range-kind-3 distance / its
//     floor, and the same on one connection
//   - the runner list without the limit / floor, and the peak resident memory
//   - the layout list of 2000 runs with a ten-column layout, in seconds
// with the connection as the database layer opens it, and the floor again
// with a larger page cache and a memory map on the linked race files.

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "analyzer/core/engine/analysis.h"
#include "analyzer/core/list/list_view.h"
#include "analyzer/core/query/query_builder.h"
#include "bench/bench_support.h"
#include "common/log/error_logger.h"

namespace {

using kv::bench::seconds;

long statusKiB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + std::string(field).size(), nullptr, 10);
  return 0;
}

// Lets the peak resident size start again from the present one.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

struct Bench : kv::bench::BenchAnalyzer {
  using BenchAnalyzer::BenchAnalyzer;

  kv::analyzer::AnalysisWindowModel window(bool limited) {
    kv::analyzer::AnalysisWindowModel w;
    w.vaSpread3.setColumnCount(7);
    w.vaSpread3.setRowCount(1);
    w.chkSeigen = limited;
    // A condition every run meets, so the command has something to analyse.
    w.vaSpread3.setRowCount(2);
    w.vaSpread3.setText(3, 1, "【拡張】");
    w.vaSpread3.setText(6, 1, "D番組データ.レースキー <> ''");
    return w;
  }

  bool analyse(kv::analyzer::AnalysisWindowModel& w) { return kv::analyzer::subBunseki(state, w, ui, true); }
};

// A larger page cache and a memory map on every schema of the connection
// (the store and each attached race file).
// Sizes from KV_BENCH_CACHE_KIB and KV_BENCH_MMAP_BYTES when set.
long long envNumber(const char* name, long long fallback) {
  const char* value = std::getenv(name);
  return value ? std::atoll(value) : fallback;
}

void tuneConnection(kv::db::Connection& db) {
  const long long cacheKiB = envNumber("KV_BENCH_CACHE_KIB", 65536);
  const long long mmapBytes = envNumber("KV_BENCH_MMAP_BYTES", 1073741824);
  sqlite3_stmt* s = nullptr;
  sqlite3_prepare_v2(db.handle(), "SELECT name FROM pragma_database_list", -1, &s, nullptr);
  std::vector<std::string> schemas;
  while (sqlite3_step(s) == SQLITE_ROW) schemas.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
  sqlite3_finalize(s);
  for (const std::string& schema : schemas) {
    if (schema == "temp") continue;
    const std::string pragma = "PRAGMA \"" + schema + "\".";
    sqlite3_exec(db.handle(), (pragma + "cache_size = -" + std::to_string(cacheKiB)).c_str(), nullptr, nullptr, nullptr);
    sqlite3_exec(db.handle(), (pragma + "mmap_size = " + std::to_string(mmapBytes)).c_str(), nullptr, nullptr, nullptr);
  }
}

using kv::bench::Ratio;

Ratio compare(Bench& b, const std::string& sql, const std::function<void()>& engine, bool alsoOneConnection = false) {
  return kv::bench::compareToFloor(b, sql, engine, alsoOneConnection);
}

void addTenColumnLayout(kv::db::Connection& db) {
  const char* items[] = {"開催場所", "Ｒ", "馬番", "馬名", "着順", "人気", "確定単勝オッズ", "騎手名", "距離", "斤量"};
  db.Execute("DELETE FROM 一覧表示設定 WHERE 設定名='ベンチ'");
  int order = 0;
  for (const char* item : items)
    db.Execute("INSERT INTO 一覧表示設定 VALUES ('ベンチ','" + std::string(item) + "'," + std::to_string(order++) + ",8)");
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Bench b(kv::bench::benchDataDir(argc, argv));
  kv::db::Connection& db = *b.state.dbMain;
  const bool tunedFromStart = argc > 2 && std::string(argv[2]) == "--tuned";
  if (tunedFromStart) {
    tuneConnection(db);
    std::printf("connection tuned from the start: cache %lld KiB, mmap %lld bytes on every schema\n",
                envNumber("KV_BENCH_CACHE_KIB", 65536), envNumber("KV_BENCH_MMAP_BYTES", 1073741824));
  }
  if (argc > 2 && std::string(argv[2]) == "--floor-settings") {  // the floor on differently tuned connections
    auto plainWindow = b.window(true);
    const std::string sql = kv::analyzer::funSqlCreate2(b.state, plainWindow);
    struct Setting {
      const char* name;
      long long cacheKiB, mmapBytes;
      double best = 1e9;
      kv::db::ConnectionPtr db;
    };
    std::vector<Setting> settings = {{"as opened (main 16 MiB, attached default)", 0, 0, 1e9, nullptr},
                                     {"cache 64 MiB on every schema", 65536, 0, 1e9, nullptr},
                                     {"mmap 1 GiB on every schema", 0, 1073741824, 1e9, nullptr},
                                     {"cache 64 MiB + mmap 1 GiB", 65536, 1073741824, 1e9, nullptr}};
    for (Setting& setting : settings) {
      setting.db = kv::db::Connection::open(b.state.catalog.strDBName);
      if (setting.cacheKiB || setting.mmapBytes) {
        setenv("KV_BENCH_CACHE_KIB", std::to_string(setting.cacheKiB ? setting.cacheKiB : 2000).c_str(), 1);
        setenv("KV_BENCH_MMAP_BYTES", std::to_string(setting.mmapBytes).c_str(), 1);
        tuneConnection(*setting.db);
      }
    }
    for (int run = 0; run < 3; ++run)
      for (Setting& setting : settings)
        setting.best = std::min(setting.best, seconds([&] { kv::bench::stepEveryColumn(*setting.db, sql); }));
    for (const Setting& setting : settings) std::printf("floor %-44s %.3f s\n", setting.name, setting.best);
    return 0;
  }
  if (argc > 2 && std::string(argv[2]) == "--list-only") {  // one unlimited runner list, for a profiler
    if (std::getenv("KV_BENCH_CACHE_KIB")) tuneConnection(db);
    auto w = b.window(false);
    std::printf("runner list: %.3f s\n", seconds([&] { b.analyse(w); }));
    return 0;
  }

  // 1. No keys, all runs, list limited.
  auto plain = b.window(true);
  const std::string allRuns = kv::analyzer::funSqlCreate2(b.state, plain);
  std::size_t runs = 0;
  {
    auto probe = b.window(true);
    b.analyse(probe);
    runs = static_cast<std::size_t>(probe.vaSpread2.number(1, 1).value_or(0));
  }
  std::printf("runs analysed: %zu\nplan of the statement without keys:\n", runs);
  {
    kv::db::Statement plan = db.prepare("EXPLAIN QUERY PLAN " + allRuns);
    while (plan.step()) std::printf("  %s\n", plan.columnText(plan.columnCount() - 1).c_str());
  }
  compare(b, allRuns, [&] {
    auto w = b.window(true);
    b.analyse(w);
  }, true).print("subBunseki, no keys, list of 2000", 0.6);

  // 2. Two keys: the course and a distance in given ranges.
  auto keyed = b.window(true);
  keyed.txtKomoku[0] = "開催場所";
  keyed.txtKomoku[1] = "距離";
  keyed.txtRange[1] = "3,1200,1400,1600,1800,2000,2200,2400";
  const std::string keyedSql = kv::analyzer::funSqlCreate2(b.state, keyed);
  compare(b, keyedSql, [&] {
    auto w = keyed;
    b.analyse(w);
  }, true).print("subBunseki, keys 開催場所 + 距離 (kind 3)", 0.7);

  // 3. The runner list without the limit, and the memory it takes.
  long peakKiB = 0;
  {
    Ratio r;
    for (int run = 0; run < 3; ++run) {
      r.floor = std::min(r.floor, seconds([&] { kv::bench::stepEveryColumn(db, allRuns); }));
      resetPeak();
      const long before = statusKiB("VmRSS:");
      auto w = b.window(false);
      r.measured = std::min(r.measured, seconds([&] { b.analyse(w); }));
      std::printf("  runner list rows %ld, resident before %ld MiB, peak during %ld MiB, grid %.1f MiB\n",
                  w.vaSpread4.rowCount(), before / 1024, statusKiB("VmHWM:") / 1024,
                  static_cast<double>(w.vaSpread4.memoryBytes()) / 1048576.0);
      peakKiB = std::max(peakKiB, statusKiB("VmHWM:"));
    }
    r.print("runner list, no limit", 1.5);
    std::printf("%-52s %ld MiB (target <= 350 MB)\n", "peak resident memory of the process", peakKiB / 1024);
  }

  // 4. The layout list of 2000 runs, ten columns.
  addTenColumnLayout(db);
  {
    auto w = b.window(true);
    b.analyse(w);
    double best = 1e9;
    for (int run = 0; run < 3; ++run) {
      w.vaSpread1.setRowCount(0);
      w.layoutBuiltFor.clear();
      best = std::min(best, seconds([&] { kv::analyzer::showListLayout(b.state, w, b.ui, "ベンチ"); }));
    }
    std::printf("%-52s %.3f s for %ld rows x %ld columns (target <= 0.3 s)\n", "layout list, ten columns",
                best, w.vaSpread1.rowCount(), w.vaSpread1.columnCount());
  }

  // 5. The floor with a larger page cache and memory-mapped race files.
  if (!tunedFromStart) {
    double before = 1e9, after = 1e9;
    for (int run = 0; run < 3; ++run) before = std::min(before, seconds([&] { kv::bench::stepEveryColumn(db, allRuns); }));
    tuneConnection(db);
    for (int run = 0; run < 3; ++run) after = std::min(after, seconds([&] { kv::bench::stepEveryColumn(db, allRuns); }));
    std::printf("%-52s %.3f s -> %.3f s (cache %lld KiB, mmap %lld bytes on every schema)\n", "floor, connection tuned",
                before, after, envNumber("KV_BENCH_CACHE_KIB", 65536), envNumber("KV_BENCH_MMAP_BYTES", 1073741824));
    compare(b, allRuns, [&] {
      auto w = b.window(true);
      b.analyse(w);
    }).print("subBunseki, no keys, tuned connection", 1.15);
  }

  if (!kv::errorLogger().entries().empty())
    std::printf("log entries: %zu, last: %s %s\n", kv::errorLogger().entries().size(),
                kv::errorLogger().entries().back().procedure.c_str(),
                kv::errorLogger().entries().back().error.description.c_str());
  return 0;
}
