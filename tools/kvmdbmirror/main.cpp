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

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <string>

#include "common/db/jet_mirror_format.h"
#include "tools/kvmdbmirror/jet_source.h"
#include "tools/kvmdbmirror/jet_table.h"
#include "tools/kvmdbmirror/mirror_error.h"
#include "tools/kvmdbmirror/row_pipeline.h"
#include "tools/kvmdbmirror/sqlite_mirror.h"

namespace {

using namespace kv::mdbmirror;
namespace fmt = kv::db::jetmirror;

constexpr int kExitUsage = 2;
constexpr int kExitSource = 3;
constexpr int kExitMirror = 4;
constexpr long kProgressEvery = 4096;

void report(const char* word, const std::string& value) {
  std::printf("%s %s\n", word, value.c_str());
  std::fflush(stdout);
}

std::string utcNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y/%m/%d %H:%M:%S", &tm);
  return text;
}

struct SourceStamp {
  long long size = 0;
  long long mtimeNs = 0;
};

SourceStamp stampOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    throw SourceError(std::string("ファイルを開けません（") + std::strerror(errno) + "）");
  return {static_cast<long long>(st.st_size),
          static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

int mirror(const std::string& sourcePath, const std::string& mirrorPath) {
  // Taken before reading: if the file changes while it is read, the stamp
  // no longer matches and the next check rebuilds the mirror.
  const SourceStamp stamp = stampOf(sourcePath);
  JetSource source(sourcePath);
  auto entries = source.userTables();
  report("SOURCE", sourcePath);
  report("TABLES", std::to_string(entries.size()));

  bool written = false;
  try {
    SqliteMirror out(mirrorPath);
    written = true;
    long totalRows = 0;
    for (MdbCatalogEntry* entry : entries) {
      JetTable table(source, entry);
      const TableShape& shape = table.shape();
      report("TABLE", shape.name);
      const std::size_t batchRows = out.beginTable(shape);
      // Pages are read and decoded on a thread of their own while the
      // rows before them are written.
      long rows = copyRows(
          shape.columns.size(), batchRows,
          [&](RowSink& sink) {
            return table.scan(sink, kProgressEvery, [](long n) { report("ROWS", std::to_string(n)); });
          },
          [&](const RowBatch& batch) { out.writeRows(batch); });
      if (rows % kProgressEvery != 0 || rows == 0) report("ROWS", std::to_string(rows));
      out.finishTable(shape, [](const std::string& name) { report("INDEX", name); });
      totalRows += rows;
    }
    out.writeInfo({
        {fmt::kKeyLayout, fmt::kLayoutVersion},
        {fmt::kKeySource, sourcePath},
        {fmt::kKeySourceSize, std::to_string(stamp.size)},
        {fmt::kKeySourceMtime, std::to_string(stamp.mtimeNs)},
        {fmt::kKeyJetVersion, std::to_string(source.jetVersion())},
        {fmt::kKeyTables, std::to_string(entries.size())},
        {fmt::kKeyRows, std::to_string(totalRows)},
        {fmt::kKeyCreated, utcNow()},
    });
    report("ANALYZE", "");
    out.finish();
    report("DONE", std::to_string(entries.size()) + " " + std::to_string(totalRows));
  } catch (...) {
    if (written) std::remove(mirrorPath.c_str());
    throw;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: kvmdbmirror SOURCE MIRROR\n");
    return kExitUsage;
  }
  // Names are decoded by libmdb: make sure it produces UTF-8, whatever the
  // caller's environment says.
  ::setenv("MDBICONV", "UTF-8", 1);
  ::setenv("MDB_JET3_CHARSET", "CP932", 1);
  const std::string source = argv[1];
  try {
    return mirror(source, argv[2]);
  } catch (const SourceError& e) {
    std::fprintf(stderr, "kvmdbmirror: %s: %s\n", source.c_str(), e.what());
    return kExitSource;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kvmdbmirror: %s: %s\n", source.c_str(), e.what());
    return kExitMirror;
  }
}
