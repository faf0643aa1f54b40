// kvmdbmirror SOURCE MIRROR
//
// Copies every table of a Jet database file (Access .mdb of Jet3 or Jet4,
// or .accdb) into a new SQLite file MIRROR: columns with the engine's type
// words, values, primary keys and indexes, then ANALYZE. MIRROR is replaced
// if it exists; callers that need an old mirror to stay usable pass a
// temporary name and rename it when this program has succeeded.
//
// It runs as a program of its own because reading a damaged file can crash
// libmdb, or send it round in circles: the caller then sees a failed child,
// not a crash or a hang of its own. The processor time it may take is
// limited to a minute plus a second per MiB of the source (a sound file
// takes well under a tenth of that); past it the system ends the program.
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

#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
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

// Ends this program (SIGXCPU) once it has used the processor for longer
// than any sound source of this size needs.
void limitProcessorTime(const std::string& source) {
  std::error_code ec;
  const std::uintmax_t bytes = std::filesystem::file_size(source, ec);
  const rlim_t seconds = 60 + (ec ? 0 : static_cast<rlim_t>(bytes >> 20));
  rlimit limit{};
  if (::getrlimit(RLIMIT_CPU, &limit) != 0 || (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur <= seconds)) return;
  limit.rlim_cur = seconds;
  ::setrlimit(RLIMIT_CPU, &limit);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kvmdbmirror SOURCE MIRROR\n");
    return kExitUsage;
  }
  setLibmdbEncodings();
  const std::string source = argv[1];
  limitProcessorTime(source);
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
