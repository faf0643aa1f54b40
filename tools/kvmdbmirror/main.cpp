// kvmdbmirror SOURCE MIRROR
//
// Copies every table of a Jet database file (Access .mdb of Jet3 or Jet4,
// or .accdb) into a new SQLite file MIRROR: columns with the engine's type
// words, values, primary keys and indexes, then ANALYZE. MIRROR is replaced
// if it exists; callers that need an old mirror to stay usable pass a
// temporary name and rename it when this program has succeeded.
//
// It runs as a program of its own because reading a damaged file can crash
// libmdb: the caller then sees a failed child, not a crash of its own.
//
// Standard output, one line each, flushed as it happens:
//   SOURCE <path>      the file being read
//   TABLES <count>     user tables found
//   TABLE <name>       a table begins
//   ROWS <count>       rows copied so far in that table (every 4096, and at its end)
//   INDEX <name>       an index of that table is being built
//   ANALYZE            statistics are being gathered
//   DONE <tables> <rows>
// Errors go to standard error as "kvmdbmirror: <SOURCE>: <message>".
// Exit status: 0 done, 2 wrong arguments, 3 the source cannot be read,
// 4 the mirror cannot be written.

#include <cstdio>
#include <string>

#include "tools/kvmdbmirror/mirror_error.h"
#include "tools/kvmdbmirror/mirror_run.h"

namespace {

using namespace kv::mdbmirror;

constexpr int kExitUsage = 2;
constexpr int kExitSource = 3;
constexpr int kExitMirror = 4;

void report(const char* word, const std::string& value) {
  std::printf("%s %s\n", word, value.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kvmdbmirror SOURCE MIRROR\n");
    return kExitUsage;
  }
  setLibmdbEncodings();
  const std::string source = argv[1];
  try {
    mirrorJetFile(source, argv[2], report);
    return 0;
  } catch (const SourceError& e) {
    std::fprintf(stderr, "kvmdbmirror: %s: %s\n", source.c_str(), e.what());
    return kExitSource;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kvmdbmirror: %s: %s\n", source.c_str(), e.what());
    return kExitMirror;
  }
}
