#pragma once
// What the benchmarks share: where the race data is, timing, the floor's
// plain scan, and an analyzer started on a throwaway app folder.

#include <cstddef>
#include <functional>
#include <string>

#include "analyzer/core/analyzer_state.h"
#include "common/db/connection.h"
#include "common/ui/scripted_ui.h"

namespace kv::bench {

// Twenty years of generated races: the first argument, else $KV_BENCH_DATA,
// else build/demo/data-20 (what `scripts/run --years 20` generates).
std::string benchDataDir(int argc, char** argv);

// Wall-clock seconds of `work`.
double seconds(const std::function<void()>& work);
// Processor time of this process so far, and of `work`: on a shared machine
// other programs' load counts against neither side of a ratio.
double processorSeconds();
double cpuSeconds(const std::function<void()>& work);

// The floor of a statement: prepared, every row stepped and every column
// read as what it holds. Returns the row count.
std::size_t stepEveryColumn(db::Connection& db, const std::string& sql);

// Best-of-three times of a floor and of the code measured against it, and
// of the same code with every scan kept on one connection when that was
// measured too.
struct Ratio {
  double floor = 1e9, measured = 1e9, oneConnection = 1e9;
  void print(const char* what, double limit) const;
};

class BenchAnalyzer;
// Floor (`sql` stepped with every column read) and `measured` alternating,
// best of three each, so both see the same caches; with alsoOneConnection
// `measured` also runs with the analyzer's scans on one connection.
Ratio compareToFloor(BenchAnalyzer& b, const std::string& sql, const std::function<void()>& measured,
                     bool alsoOneConnection = false);

// An analyzer as the user starts it, on an app folder of its own in the
// temporary folder: the catalog and KVHensaD.mdb from `data`, the initial
// store from this program's folder, VELK.INI naming `data`, then start-up
// (store, links, schema) without windows. Throws std::runtime_error when
// start-up fails. The folder goes with the object.
class BenchAnalyzer {
 public:
  explicit BenchAnalyzer(const std::string& data);
  ~BenchAnalyzer();
  BenchAnalyzer(const BenchAnalyzer&) = delete;
  BenchAnalyzer& operator=(const BenchAnalyzer&) = delete;

  analyzer::AnalyzerState state;
  ScriptedUi ui;

 private:
  std::string root_;
};

}  // namespace kv::bench
