// Grid at the size of the longest runner list: 1,000,000 rows of 15 list
// columns (dates, course names, horse names, race and result keys, odds,
// weights, payouts), filled one appended row at a time as the list builders
// do, then sorted and read back. Prints the bytes a cell takes, counted by the
// grid and as the process's resident memory grew.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/grid/grid.h"

namespace {

constexpr long kRows = 1000000;
constexpr long kCols = 15;

long residentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4096;
}

// Distinct values in the proportions twenty years of races have.
struct ListData {
  std::vector<std::string> dates, courses, races, horseNumbers, horses, jockeys, raceKeys;

  ListData() {
    std::mt19937 random(1234);
    for (int d = 0; d < 2000; ++d) dates.push_back(std::to_string(20040000 + (d / 100) * 10000 + (d % 12 + 1) * 100 + d % 28 + 1));
    courses = {"札幌", "函館", "福島", "新潟", "東京", "中山", "中京", "京都", "阪神", "小倉"};
    for (int r = 1; r <= 12; ++r) races.push_back(std::to_string(r) + "R");
    for (int n = 1; n <= 18; ++n) horseNumbers.push_back(std::to_string(n));
    const char* kana[] = {"ア", "イ", "ウ", "エ", "オ", "カ", "キ", "ク", "ケ", "コ", "サ", "シ", "ス", "セ", "ソ", "タ",
                          "チ", "ツ", "テ", "ト", "ナ", "ニ", "ヌ", "ネ", "ノ", "ハ", "ヒ", "フ", "ヘ", "ホ", "マ", "ミ"};
    for (int h = 0; h < 60000; ++h) {
      std::string name;
      const int length = 4 + static_cast<int>(random() % 6);
      for (int k = 0; k < length; ++k) name += kana[random() % 32];
      horses.push_back(name);
    }
    const char* kanji[] = {"武", "豊", "岡", "部", "幸", "雄", "横", "山", "典", "弘", "蛯", "名", "正", "義", "田", "中"};
    for (int j = 0; j < 300; ++j) jockeys.push_back(std::string(kanji[j % 16]) + kanji[(j / 16) % 16] + kanji[(j * 7) % 16]);
    for (int r = 0; r < 70000; ++r) {
      char key[24];
      std::snprintf(key, sizeof key, "%02d%02d%02d%02d%02d%06d", r % 10 + 1, r / 3500 + 4, r % 5 + 1, r % 8 + 1,
                    r % 12 + 1, r);
      raceKeys.push_back(key);
    }
  }
};

const ListData& listData() {
  static const ListData data;
  return data;
}

void setTitles(kv::Grid& g) {
  const char* titles[kCols] = {"開催日", "開催場所", "Ｒ",     "馬番",   "馬名", "着順", "単配当", "複配当",
                               "レースキー", "競走成績キー", "単勝オッズ", "斤量", "距離", "騎手名", "馬体重"};
  g.MaxCols(kCols);
  for (long c = 1; c <= kCols; ++c) g.SetText(c, 0, titles[c - 1]);
}

// Writes row `row` of the list as the list builders do: kinds set per cell,
// values as numbers or label texts.
void writeRow(kv::Grid& g, long row) {
  const ListData& d = listData();
  const long race = row / 14;
  const long finish = row % 14 + 1;
  g.setText(1, row, d.dates[static_cast<std::size_t>(race / 35 % 2000)]);
  g.setText(2, row, d.courses[static_cast<std::size_t>(race % 10)]);
  g.setText(3, row, d.races[static_cast<std::size_t>(race % 12)]);
  g.setText(4, row, d.horseNumbers[static_cast<std::size_t>(row % 18)]);
  g.setText(5, row, d.horses[static_cast<std::size_t>((row * 7919) % 60000)]);
  g.setInteger(6, row, static_cast<double>(finish));
  g.setInteger(7, row, finish == 1 ? 150.0 + (row * 37) % 5000 : 0.0);
  g.setInteger(8, row, finish <= 3 ? 110.0 + (row * 13) % 900 : 0.0);
  const std::string& raceKey = d.raceKeys[static_cast<std::size_t>(race % 70000)];
  g.setText(9, row, raceKey);
  g.setText(10, row, raceKey + std::to_string(100 + finish));
  g.setNumber(11, row, 1.0 + static_cast<double>((row * 131) % 9990) / 10.0, 1);
  g.setNumber(12, row, 50.0 + static_cast<double>(row % 21) / 2.0, 1);
  g.setInteger(13, row, 1000.0 + static_cast<double>(race % 27) * 100.0);
  g.setText(14, row, d.jockeys[static_cast<std::size_t>((row * 31) % 300)]);
  g.setInteger(15, row, 400.0 + static_cast<double>(row % 150));
}

// The floor: the same values produced and dropped, so that the fill's ratio
// to it shows what the grid itself costs.
void BM_ProduceValuesOnly(benchmark::State& state) {
  const ListData& d = listData();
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

std::unique_ptr<kv::Grid> filledList() {
  auto g = std::make_unique<kv::Grid>();
  setTitles(*g);
  for (long row = 1; row <= kRows; ++row) {
    g->MaxRows(row);
    writeRow(*g, row);
  }
  return g;
}

void BM_FillMillionRowList(benchmark::State& state) {
  listData();  // built outside the measurement
  double gridBytesPerCell = 0, residentBytesPerCell = 0;
  for (auto _ : state) {
    const long before = residentBytes();
    std::unique_ptr<kv::Grid> g = filledList();
    const long after = residentBytes();
    gridBytesPerCell = static_cast<double>(g->memoryBytes()) / (kRows * kCols);
    residentBytesPerCell = static_cast<double>(after - before) / (kRows * kCols);
    benchmark::DoNotOptimize(g->GetText(5, kRows));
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
    g->Row(1);
    g->Col(1);
    g->Row2(g->MaxRows());
    g->Col2(g->MaxCols());
    g->SortBy(0);
    g->SortKey(1, keyColumn);
    g->SortKeyOrder(1, order);
    g->Action(kv::Grid::kActionSort);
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
    for (long row = 0; row <= g->MaxRows(); ++row)
      for (long col = 1; col <= g->MaxCols(); ++col) bytes += g->GetText(col, row).size();
    benchmark::DoNotOptimize(bytes);
  }
}
BENCHMARK(BM_ReadEveryText)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
