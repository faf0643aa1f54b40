// The analyzer's start-up with INIT= absent from the catalog: the store is
// compacted, the race tables relinked and the schema brought up to date on
// every start. Measured on a store linked to twenty years of generated races
// (as the first start leaves it) and on the same store holding 300
// favorites, each against the floor of copying the store file once, in the
// same run.
//
//   startup_bench [DATA_DIR]   (default $KV_BENCH_DATA, else build/demo/data-20)
//
// Prints, the best of five rounds each, the start-up's wall-clock time, the
// copy's and their ratio, with the store's size. No target: the figure is
// there to watch.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "analyzer/core/startup/startup.h"
#include "bench/bench_support.h"
#include "common/db/connection.h"
#include "common/db/sql_literal.h"
#include "common/text/cp932.h"

namespace {

using namespace kv;
namespace fs = std::filesystem;

constexpr int kRounds = 5;
constexpr int kFavorites = 300;

// The app folder's catalog without its INIT= line, so that every start
// initialises the store.
void dropInitLine(const std::string& catalogPath) {
  std::string text = readFileBytes(catalogPath);
  const std::size_t at = text.find("\nINIT=");
  if (at == std::string::npos) return;
  const std::size_t end = text.find('\n', at + 1);
  text.erase(at + 1, end == std::string::npos ? std::string::npos : end - at);
  writeFileBytes(catalogPath, text);
}

// One start as the user starts the analyzer; false (with the reason on
// standard error) when it fails or skips the initialisation.
bool startOnce() {
  analyzer::AnalyzerState state;
  ScriptedUi ui;
  ui.baseSettingsAnswers = {std::string("bench"), std::string("bench")};
  ui.onMessage = [](const MessageBox&) {};
  analyzer::Startup startup(state, ui);
  const analyzer::StartupResult result = startup.Main();
  if (!result.ok) std::fprintf(stderr, "start-up failed: %s\n", result.failure.c_str());
  else if (!result.initialised) std::fprintf(stderr, "start-up skipped the initialisation\n");
  return result.ok && result.initialised;
}

bool measure(const char* what, const std::string& store) {
  const std::string copy = store + ".bench-copy";
  double bestStart = 1e9, bestCopy = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    bestCopy = std::min(bestCopy, bench::seconds([&] {
                          fs::copy_file(store, copy, fs::copy_options::overwrite_existing);
                        }));
    fs::remove(copy);
    bool ok = true;
    bestStart = std::min(bestStart, bench::seconds([&] { ok = startOnce(); }));
    if (!ok) return false;
  }
  std::printf("%-26s store %8.1f KiB  start-up %8.1f ms  copy %6.2f ms  ratio %7.1f\n", what,
              static_cast<double>(fs::file_size(store)) / 1024, bestStart * 1000, bestCopy * 1000, bestStart / bestCopy);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string store;
  try {
    // The first start makes the store from the initial one and links it.
    bench::BenchAnalyzer session(bench::benchDataDir(argc, argv));
    store = session.state.catalog.strDBName;
    dropInitLine(session.state.catalog.strAppPath + "/KVAnalyze.ini");
    std::printf("start-up with INIT= absent (compaction + relink + upgrade), best of %d\n", kRounds);
    session.state.dbMain.reset();
    if (!measure("20-year store", store)) return 1;

    // 300 favorites of a betting rule's size (a condition on two items).
    {
      const auto connection = db::Connection::open(store);
      db::Connection& favorites = *connection;
      favorites.BeginTrans();
      for (int i = 1; i <= kFavorites; ++i)
        favorites.Execute("INSERT INTO お気に入り (名称, グループ名, 表示, ＷＨＥＲＥ文, 作者名) VALUES (" +
                          sqlQuoted("bench " + std::to_string(i)) + ", 'bench', True, " +
                          sqlQuoted("(T競走馬データ.基準人気順位 Between 1 And " + std::to_string(1 + i % 5) +
                                    ") AND (T番組データ.距離 Between 1000 And " + std::to_string(1200 + 10 * i) + ")") +
                          ", 'bench')");
      favorites.CommitTrans();
    }
    if (!measure("store with 300 favorites", store)) return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "startup_bench: %s\n", e.what());
    return 1;
  }
  return 0;
}
