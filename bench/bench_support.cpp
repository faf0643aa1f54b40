/*
 * Gives the benchmarks a comparable pair of times: a bare SQLite loop as the floor and the
 * analyzer's own work on top of it. A BenchAnalyzer builds a temporary folder, points the
 * environment at it and runs the real start-up, after which its open connection serves both sides.
 * compareToFloor alternates the two and keeps the best time of each, and Ratio prints them.
 */
#include "bench/bench_support.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <stdexcept>

#include "analyzer/core/startup/startup.h"
#include "common/text/cp932.h"

namespace kv::bench {

namespace fs = std::filesystem;

std::string benchDataDir(int argc, char** argv) {
  if (argc > 1) return argv[1];
  if (const char* env = std::getenv("KV_BENCH_DATA")) return env;
  return "build/demo/data-20";
}

// The steady clock never steps back, so a change of the system time can't distort the result.
double seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double processorSeconds() {
  timespec now{};
  // This clock adds up the time of all threads in the process, so work spread over two threads
  // counts in full and can exceed the wall-clock time.
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

double cpuSeconds(const std::function<void()>& work) {
  const double start = processorSeconds();
  work();
  return processorSeconds() - start;
}

std::size_t stepEveryColumn(db::Connection& db, const std::string& sql) {
  db::Statement statement = db.prepare(sql);
  sqlite3_stmt* s = statement.handle();
  const int columns = sqlite3_column_count(s);
  std::size_t rows = 0, sink = 0;
  while (sqlite3_step(s) == SQLITE_ROW) {
    ++rows;
    for (int c = 0; c < columns; ++c) {
      // The type is asked before any read, since SQLite leaves it undefined after a conversion.
      // Reading each value as its stored type keeps conversions out of the floor.
      switch (sqlite3_column_type(s, c)) {
        case SQLITE_INTEGER: sink += static_cast<std::size_t>(sqlite3_column_int64(s, c) & 1); break;
        case SQLITE_FLOAT: sink += sqlite3_column_double(s, c) > 0; break;
        case SQLITE_NULL: break;
        default:
          // Blobs land here as well as text. The text call comes first so that the byte count
          // refers to the UTF-8 form.
          sqlite3_column_text(s, c);
          sink += static_cast<std::size_t>(sqlite3_column_bytes(s, c));
      }
    }
  }
  // Keeps the reads from being optimised away.
  return rows + (sink == static_cast<std::size_t>(-1) ? 1 : 0);
}

namespace {

std::string executableFolder() {
  std::error_code ec;
  return fs::read_symlink("/proc/self/exe", ec).parent_path().string();
}

}  // namespace

BenchAnalyzer::BenchAnalyzer(const std::string& data) {
  // Tested before anything is created, so a wrong path leaves no temporary folder behind.
  if (!fs::exists(data + "/velk_data.mdb"))
    throw std::runtime_error("no race data in " + data + " (kvracegen --years 20 --seed 1 --out DIR)");
  std::string pattern = (fs::temp_directory_path() / "kvbench-XXXXXX").string();
  // mkdtemp replaces the six X's in place, which is why the pattern must be a writable string.
  root_ = ::mkdtemp(pattern.data());
  const std::string app = root_ + "/app", win = root_ + "/win";
  fs::create_directories(app);
  fs::create_directories(win);
  fs::copy_file(data + "/KVAnalyze.ini", app + "/KVAnalyze.ini");
  fs::copy_file(data + "/KVHensaD.mdb", app + "/KVHensaD.mdb");
  fs::copy_file(executableFolder() + "/KVAnalyze_init.mdb", app + "/KVAnalyze_init.mdb");
  // The race data is not copied but named here by DBDir. The file and both environment variables
  // must be in place before start-up runs.
  writeFileBytes(win + "/VELK.INI", "[main]\r\nDBDir=" + data + "/\r\n[FILENAME]\r\nLOGDAT=KV.log\r\nLOGMAX=1000\r\n");
  ::setenv("KV_APPDIR", app.c_str(), 1);
  ::setenv("KV_WINDIR", win.c_str(), 1);

  ui.baseSettingsAnswers = {std::string("bench"), std::string("bench")};
  // Drops message boxes, keeping them out of the benchmark's output.
  ui.onMessage = [](const MessageBox&) {};
  analyzer::Startup startup(state, ui);
  const analyzer::StartupResult started = startup.Main();
  if (!started.ok) throw std::runtime_error("start-up failed on " + data + ": " + started.failure);
}

BenchAnalyzer::~BenchAnalyzer() {
  // Gives up the connection before the folder holding its store is deleted.
  state.dbMain.reset();
  std::error_code ec;
  // The error code form reports a failed removal without throwing, which a destructor must not do.
  fs::remove_all(root_, ec);
}

void Ratio::print(const char* what, double limit) const {
  std::printf("%-60s floor %7.3f s  measured %7.3f s  ratio %.3f (target <= %.2f)", what, floor, measured,
              measured / floor, limit);
  // 1e9 is the starting value, so anything below it means this variant was timed. The limit is
  // only printed: floor 2 s and measured 1.2 s show ratio 0.600, whatever the target.
  if (oneConnection < 1e9) std::printf("  one connection %.3f s (%.3f)", oneConnection, oneConnection / floor);
  std::printf("\n");
}

Ratio compareToFloor(BenchAnalyzer& b, const std::string& sql, const std::function<void()>& measured,
                     bool alsoOneConnection) {
  Ratio r;
  for (int run = 0; run < 3; ++run) {
    r.floor = std::min(r.floor, seconds([&] { stepEveryColumn(*b.state.dbMain, sql); }));
    r.measured = std::min(r.measured, seconds(measured));
    if (alsoOneConnection) {
      // Holds for this one timing; the setting goes to 2 afterwards, so the next round's main
      // measurement is not held to one connection.
      b.state.scanConnections = 1;
      r.oneConnection = std::min(r.oneConnection, seconds(measured));
      b.state.scanConnections = 2;
    }
  }
  return r;
}

}  // namespace kv::bench
