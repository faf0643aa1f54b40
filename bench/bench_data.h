#pragma once
// Where a benchmark finds twenty years of generated races: its first
// argument, else $KV_BENCH_DATA, else build/demo/data-20 (what
// `scripts/run --years 20` generates).

#include <cstdlib>
#include <string>

inline std::string benchDataDir(int argc, char** argv) {
  if (argc > 1) return argv[1];
  if (const char* env = std::getenv("KV_BENCH_DATA")) return env;
  return "build/demo/data-20";
}
