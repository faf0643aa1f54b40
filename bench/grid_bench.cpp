// Grid at the size of the longest runner list: 1,000,000 rows of 15 list
// columns (dates, course names, horse names, race and result keys, odds,
// weights, payouts), filled one appended row at a time as the list builders
// do, then sorted and read back. Prints the bytes a cell takes, counted by the
// grid and as the process's resident memory grew.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "bench/million_row_list.h"
#include "common/grid/grid.h"

namespace {

using kv::bench::filledList;
using kv::bench::listData;
constexpr long kRows = kv::bench::kListRows;
constexpr long kCols = kv::bench::kListColumns;

long residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4096;
}

// The floor: the same values produced and dropped, so that the fill's ratio
// to it shows what the grid itself costs.
void BM_ProduceValuesOnly(benchmark::State& state) {
  const kv::bench::ListData& d = listData();
  for (auto _ : state) {
    std::size_t sink = 0;
    for (long row = 1; row <= kRows; ++row) {
      const long race = row / 14;
      const long finish = row % 14 + 1;
      const std::string& raceKey = d.raceKeys[static_cast<std::size_t>(race % 70000)];
      const std::string resultKey = raceKey + std::to_string(100 + finish);
      sink += d.dates[static_cast<std::size_t>(race / 35 % 2000)].size() + resultKey.size() +
              d.horses[static_cast<std::size_t>((row * 7919) % 60000)].size() +
              d.jockeys[static_cast<std::size_t>((row * 31) % 300)].size();
      benchmark::DoNotOptimize(sink);
    }
  }
}
BENCHMARK(BM_ProduceValuesOnly)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_FillMillionRowList(benchmark::State& state) {
  listData();  // built outside the measurement
  double gridBytesPerCell = 0, residentBytesPerCell = 0;
  for (auto _ : state) {
    const long before = residentBytes();
    std::unique_ptr<kv::Grid> g = filledList();
    const long after = residentBytes();
    gridBytesPerCell = static_cast<double>(g->memoryBytes()) / (kRows * kCols);
    residentBytesPerCell = static_cast<double>(after - before) / (kRows * kCols);
    benchmark::DoNotOptimize(g->text(5, kRows));
    state.PauseTiming();
    g.reset();
    state.ResumeTiming();
  }
  state.counters["grid_bytes_per_cell"] = gridBytesPerCell;
  state.counters["rss_bytes_per_cell"] = residentBytesPerCell;
  state.counters["grid_MB"] = gridBytesPerCell * kRows * kCols / 1e6;
  std::printf("grid: %.2f bytes per cell by its own count, %.2f by resident memory (%.0f MB for %ld x %ld)\n",
              gridBytesPerCell, residentBytesPerCell, gridBytesPerCell * kRows * kCols / 1e6, kRows, kCols);
}
BENCHMARK(BM_FillMillionRowList)->Unit(benchmark::kMillisecond)->Iterations(2);

// A header click: the whole list by one column, alternately up and down.
void sortBench(benchmark::State& state, long keyColumn) {
  std::unique_ptr<kv::Grid> g = filledList();
  int order = 1;
  for (auto _ : state) {
    const kv::RowSortKey key{keyColumn, static_cast<kv::SortOrder>(order)};
    g->sortRows(kv::CellBlock{1, 1, g->columnCount(), g->rowCount()}, {&key, 1});
    order = 3 - order;
  }
}
void BM_SortByOdds(benchmark::State& state) { sortBench(state, 11); }
void BM_SortByHorseName(benchmark::State& state) { sortBench(state, 5); }
BENCHMARK(BM_SortByOdds)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SortByHorseName)->Unit(benchmark::kMillisecond)->Iterations(2);

// An export: every shown text once.
void BM_ReadEveryText(benchmark::State& state) {
  std::unique_ptr<kv::Grid> g = filledList();
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (long row = 0; row <= g->rowCount(); ++row)
      for (long col = 1; col <= g->columnCount(); ++col) bytes += g->text(col, row).size();
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ReadEveryText)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
