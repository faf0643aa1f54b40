// The pair-bet analysis on twenty years of generated races (kvracegen
// --years 20), against the floor: the base statement of the same analysis
// stepped alone by a minimal loop that reads every column, on the same
// connection, in the same run (best of three, floor and analysis alternating).
//
//   pair_bet_bench [DATA_DIR [--box-only | --flow-only]]
//   (DATA_DIR: default $KV_BENCH_DATA, else build/demo/data-20; --box-only and
//   --flow-only run that analysis once, for a profiler)
//
// Prints:
//   - BOX (kind 1) of the three most favoured runners of every race, no keys,
//     runner list limited to 2000 rows: time / floor of its base statement
//     (and the same with the unlimited runner list, for information)
//   - flow (kind 2) with the favourite of every race as axis (favorite
//     "一番人気") and every other runner as partner: time / floor of its base
//     statement, with the number of axis runners and whether the partner
//     statement was prepared once and re-bound

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "analyzer/core/conditions/condition_columns.h"
#include "analyzer/core/engine/analysis.h"
#include "analyzer/core/pairbet/partner_statement.h"
#include "analyzer/core/query/query_builder.h"
#include "bench/bench_data.h"
#include "common/catalog/catalog_reader.h"
#include "common/db/access_layer.h"
#include "common/log/error_logger.h"
#include "common/store/store_tables.h"
#include "common/ui/scripted_ui.h"

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
namespace ka = kv::analyzer;

double seconds(const std::function<void()>& work) {
  const auto start = Clock::now();
  work();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The floor: every column of every row read as what it holds; the row count.
std::size_t floorScan(kv::db::Connection& db, const std::string& sql) {
  kv::db::Statement statement = db.prepare(sql);
  sqlite3_stmt* s = statement.handle();
  const int columns = sqlite3_column_count(s);
  std::size_t rows = 0, bytes = 0;
  while (sqlite3_step(s) == SQLITE_ROW) {
    ++rows;
    for (int c = 0; c < columns; ++c) {
      switch (sqlite3_column_type(s, c)) {
        case SQLITE_INTEGER: bytes += static_cast<std::size_t>(sqlite3_column_int64(s, c) & 1); break;
        case SQLITE_FLOAT: bytes += sqlite3_column_double(s, c) > 0; break;
        case SQLITE_NULL: break;
        default:
          sqlite3_column_text(s, c);
          bytes += static_cast<std::size_t>(sqlite3_column_bytes(s, c));
      }
    }
  }
  return rows + (bytes == static_cast<std::size_t>(-1) ? 1 : 0);
}

struct Bench {
  ka::AnalyzerState state;
  kv::ScriptedUi ui;
  std::string dataDir;

  explicit Bench(std::string data) : dataDir(std::move(data)) {
    kv::subIniGetAll(state.catalog, dataDir + "/KVAnalyze.ini");
    const std::string folder = (fs::temp_directory_path() / "kv-pair-bet-bench").string();
    fs::remove_all(folder);
    fs::create_directories(folder);
    const std::string storePath = folder + "/KVAnalyze.mdb";
    {
      auto store = kv::db::Connection::create(storePath);
      for (const std::string& sql : kv::store::initialStoreStatements()) store->Execute(sql);
      store->Execute(kv::store::kCreateResultDisplaySettings);
      for (const std::string& sql : kv::store::resultDisplaySettingsDefaultRows()) store->Execute(sql);
      store->Execute(kv::store::kCreateListDisplaySettings);
      store->Execute(
          "INSERT INTO お気に入り (名称, グループ名, ＷＨＥＲＥ文) VALUES ('一番人気', 'ベンチ', "
          "'D成績データ.確定単勝人気順位 = 1')");
    }
    const auto link = [&](const std::vector<std::string>& tables, const std::string& file) {
      for (std::size_t i = 1; i < tables.size(); ++i) kv::db::TBLink(storePath, dataDir + "/" + file, tables[i]);
    };
    link(state.catalog.strDataLink, "velk_data.mdb");
    link(state.catalog.strCodeLink, "velk_code.mdb");
    link(state.catalog.strKetoLink, "velk_keto.mdb");
    link(state.catalog.strHensaLink, "KVHensaD.mdb");
    state.dbMain = kv::db::Connection::open(storePath);
    ui.onMessage = [](const kv::MessageBox&) {};
  }

  // An analysis window of the kind with one extended condition.
  ka::AnalysisWindowModel window(int kind, const std::string& where, bool limited) {
    ka::AnalysisWindowModel w;
    w.vaSpread3.setColumnCount(ka::cond::kColumnCount);
    w.vaSpread3.setRowCount(2);
    w.vaSpread3.setText(ka::cond::kColName, 1, ka::cond::kExtendedName);
    w.vaSpread3.setText(ka::cond::kColValue, 1, where);
    w.chkSeigen = limited;
    w.setAnalysisKind(kind);
    if (kind == 2) w.txtJiku = "一番人気";
    return w;
  }

  bool analyse(ka::AnalysisWindowModel& w, int kind) {
    state.intBunsekiMode = kind;
    return ka::subBunseki(state, w, ui, true);
  }
};

struct Ratio {
  double floor = 1e9, engine = 1e9;
  void print(const char* what, double limit) const {
    std::printf("%-60s floor %7.3f s  analysis %7.3f s  ratio %.3f (target <= %.2f)\n", what, floor, engine,
                engine / floor, limit);
  }
};

Ratio compare(Bench& b, const std::string& sql, const std::function<void()>& analysis) {
  Ratio r;
  for (int run = 0; run < 3; ++run) {
    r.floor = std::min(r.floor, seconds([&] { floorScan(*b.state.dbMain, sql); }));
    r.engine = std::min(r.engine, seconds(analysis));
  }
  return r;
}

std::string cell(const kv::Grid& grid, const char* title, long row) {
  for (long c = 1; c <= grid.columnCount(); ++c)
    if (grid.title(c) == title) return grid.text(c, row);
  return "?";
}

void printRows(const kv::Grid& grid) {
  for (long r = 1; r <= grid.rowCount(); ++r)
    std::printf("  %-14s races %s  tickets %s  hits %s  return %s\n", cell(grid, "馬券種類", r).c_str(),
                cell(grid, "レース数", r).c_str(), cell(grid, "購入点数", r).c_str(), cell(grid, "的中件数", r).c_str(),
                cell(grid, "回収率", r).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string data = benchDataDir(argc, argv);
  if (!fs::exists(data + "/velk_data.mdb")) {
    std::fprintf(stderr, "no race data in %s (kvracegen --years 20 --seed 1 --out DIR)\n", data.c_str());
    return 2;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Bench b(data);

  const std::string topThree = "D成績データ.確定単勝人気順位 <= 3";
  const std::string everyRunner = "D番組データ.レースキー <> ''";
  const std::string only = argc > 2 ? argv[2] : "";
  if (only == "--box-only" || only == "--flow-only") {
    const int kind = only == "--box-only" ? 1 : 2;
    auto w = b.window(kind, kind == 1 ? topThree : everyRunner, true);
    std::printf("%s: %.3f s\n", only.c_str(), seconds([&] { b.analyse(w, kind); }));
    return 0;
  }

  // 1. BOX of the three most favoured runners of every race, no keys.
  auto box = b.window(1, topThree, true);
  const std::string boxSql = ka::funSqlCreateUma(b.state, box, 1);
  {
    auto probe = b.window(1, topThree, true);
    if (!b.analyse(probe, 1)) std::printf("BOX analysis failed\n");
    std::printf("BOX rows of the result:\n");
    printRows(probe.vaSpread2);
  }
  compare(b, boxSql, [&] {
    auto w = b.window(1, topThree, true);
    b.analyse(w, 1);
  }).print("BOX, top three of every race, no keys, list of 2000", 1.3);
  compare(b, boxSql, [&] {
    auto w = b.window(1, topThree, false);
    b.analyse(w, 1);
  }).print("BOX, the same with the whole runner list", 1.3);

  // 2. Flow (kind 2): the favourite as axis, every other runner as partner.
  auto flow = b.window(2, everyRunner, true);
  const std::string flowSql = ka::funSqlCreateUma(b.state, flow, 2);
  const std::size_t axes = floorScan(*b.state.dbMain, flowSql);
  const ka::PartnerStatement partners(*b.state.dbMain, [&](std::string_view race, std::string_view horse) {
    return ka::funSqlCreateUmaRace(b.state, flow, race, horse, 2);
  });
  std::printf("flow: %zu axis runners (one partner statement each), partner statement %s\n", axes,
              partners.reused() ? "prepared once and re-bound" : "built per axis");
  {
    auto probe = b.window(2, everyRunner, true);
    if (!b.analyse(probe, 2)) std::printf("flow analysis failed\n");
    std::printf("flow rows of the result:\n");
    printRows(probe.vaSpread2);
  }
  compare(b, flowSql, [&] {
    auto w = b.window(2, everyRunner, true);
    b.analyse(w, 2);
  }).print("flow (kind 2), favourite as axis, no keys, list of 2000", 4.0);

  if (!kv::errorLogger().entries().empty())
    std::printf("log entries: %zu, last: %s %s\n", kv::errorLogger().entries().size(),
                kv::errorLogger().entries().back().procedure.c_str(),
                kv::errorLogger().entries().back().error.description.c_str());
  return 0;
}
