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
//     runner list limited to 2000 rows: time / floor of its base statement,
//     and the same with the scan kept on one connection (and with the
//     unlimited runner list, for information)
//   - flow (kind 2) with the favourite of every race as axis (favorite
//     "一番人気") and every other runner as partner: time / floor of its base
//     statement, with the number of axis runners and whether the partner
//     statement was prepared once and re-bound

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "analyzer/core/conditions/condition_columns.h"
#include "analyzer/core/engine/analysis.h"
#include "analyzer/core/pairbet/partner_statement.h"
#include "analyzer/core/query/query_builder.h"
#include "bench/bench_support.h"
#include "common/log/error_logger.h"

namespace {

using kv::bench::seconds;
namespace ka = kv::analyzer;

struct Bench : kv::bench::BenchAnalyzer {
  explicit Bench(const std::string& data) : BenchAnalyzer(data) {
    state.dbMain->Execute(
        "INSERT INTO お気に入り (名称, グループ名, ＷＨＥＲＥ文) VALUES ('一番人気', 'ベンチ', "
        "'D成績データ.確定単勝人気順位 = 1')");
  }

  // An analysis window of the kind with one extended condition.
  ka::AnalysisWindowModel window(int kind, const std::string& where, bool limited) {
    ka::AnalysisWindowModel w;
    w.vaSpread3.setColumnCount(ka::cond::kColumnCount);
    w.vaSpread3.setRowCount(2);
    w.vaSpread3.setText(ka::cond::kColName, 1, ka::cond::kExtendedName);
    w.vaSpread3.setText(ka::cond::kColValue, 1, where);
    w.chkSeigen = limited;
    w.setAnalysisKind(static_cast<ka::AnalysisKind>(kind));
    if (kind == 2) w.txtJiku = "一番人気";
    return w;
  }

  bool analyse(ka::AnalysisWindowModel& w) { return ka::subBunseki(state, w, ui, true); }
};

using kv::bench::Ratio;

Ratio compare(Bench& b, const std::string& sql, const std::function<void()>& analysis, bool alsoOneConnection = false) {
  return kv::bench::compareToFloor(b, sql, analysis, alsoOneConnection);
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
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Bench b(kv::bench::benchDataDir(argc, argv));

  const std::string topThree = "D成績データ.確定単勝人気順位 <= 3";
  const std::string everyRunner = "D番組データ.レースキー <> ''";
  const std::string only = argc > 2 ? argv[2] : "";
  if (only == "--box-only" || only == "--flow-only") {
    const int kind = only == "--box-only" ? 1 : 2;
    auto w = b.window(kind, kind == 1 ? topThree : everyRunner, true);
    std::printf("%s: %.3f s\n", only.c_str(), seconds([&] { b.analyse(w); }));
    return 0;
  }

  // 1. BOX of the three most favoured runners of every race, no keys.
  auto box = b.window(1, topThree, true);
  const std::string boxSql = ka::funSqlCreateUma(b.state, box, 1);
  {
    auto probe = b.window(1, topThree, true);
    if (!b.analyse(probe)) std::printf("BOX analysis failed\n");
    std::printf("BOX rows of the result:\n");
    printRows(probe.vaSpread2);
  }
  compare(b, boxSql, [&] {
    auto w = b.window(1, topThree, true);
    b.analyse(w);
  }, true).print("BOX, top three of every race, no keys, list of 2000", 0.8);
  compare(b, boxSql, [&] {
    auto w = b.window(1, topThree, false);
    b.analyse(w);
  }).print("BOX, the same with the whole runner list", 1.3);

  // 2. Flow (kind 2): the favourite as axis, every other runner as partner.
  auto flow = b.window(2, everyRunner, true);
  const std::string flowSql = ka::funSqlCreateUma(b.state, flow, 2);
  const std::size_t axes = kv::bench::stepEveryColumn(*b.state.dbMain, flowSql);
  const ka::PartnerStatement partners(*b.state.dbMain, [&](std::string_view race, std::string_view horse) {
    return ka::funSqlCreateUmaRace(b.state, flow, race, horse, 2);
  });
  std::printf("flow: %zu axis runners (one partner statement each), partner statement %s\n", axes,
              partners.reused() ? "prepared once and re-bound" : "built per axis");
  {
    auto probe = b.window(2, everyRunner, true);
    if (!b.analyse(probe)) std::printf("flow analysis failed\n");
    std::printf("flow rows of the result:\n");
    printRows(probe.vaSpread2);
  }
  compare(b, flowSql, [&] {
    auto w = b.window(2, everyRunner, true);
    b.analyse(w);
  }).print("flow (kind 2), favourite as axis, no keys, list of 2000", 4.0);

  if (!kv::errorLogger().entries().empty())
    std::printf("log entries: %zu, last: %s %s\n", kv::errorLogger().entries().size(),
                kv::errorLogger().entries().back().procedure.c_str(),
                kv::errorLogger().entries().back().error.description.c_str());
  return 0;
}
