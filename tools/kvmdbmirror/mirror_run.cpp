/*
 * Drives the whole copy: stamps and opens the source, then for each user table creates its SQLite
 * table, streams the rows across and builds the indexes. After the last table it records the stamp
 * and totals, then closes the mirror. A failure once the mirror is open removes the file and
 * passes the exception on.
 */
#include "tools/kvmdbmirror/mirror_run.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "common/db/jet_mirror_format.h"
#include "tools/kvmdbmirror/jet_source.h"
#include "tools/kvmdbmirror/jet_table.h"
#include "tools/kvmdbmirror/mirror_error.h"
#include "tools/kvmdbmirror/row_pipeline.h"
#include "tools/kvmdbmirror/sqlite_mirror.h"

namespace kv::mdbmirror {
namespace {

namespace fmt = kv::db::jetmirror;

constexpr long kProgressEvery = 4096;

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

}  // namespace

void setLibmdbEncodings() {
  ::setenv("MDBICONV", "UTF-8", 1);
  ::setenv("MDB_JET3_CHARSET", "CP932", 1);
}

void mirrorJetFile(const std::string& sourcePath, const std::string& mirrorPath, const ProgressReport& report) {
  // Taken before reading: if the file changes while it is read, the stamp
  // no longer matches and the next check rebuilds the mirror.
  const SourceStamp stamp = stampOf(sourcePath);
  // Opened before the mirror, so a failure up to here leaves an old file at mirrorPath untouched.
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
      // Only a batch of exactly this many rows goes through the multi-row INSERT, so the reader
      // must use the mirror's own figure.
      const std::size_t batchRows = out.beginTable(shape);
      // Pages are read and decoded on a thread of their own while the
      // rows before them are written.
      long rows = copyRows(
          shape.columns.size(), batchRows,
          [&](RowSink& sink) {
            // Called on the reading thread; the calling thread reports nothing until copyRows
            // returns, so reports never overlap.
            return table.scan(sink, kProgressEvery, [&](long n) { report("ROWS", std::to_string(n)); });
          },
          [&](const RowBatch& batch) { out.writeRows(batch); });
      // 10000 rows end with a report here; 8192 were already reported by the scan. Zero is also a
      // multiple, so it needs its own test.
      if (rows % kProgressEvery != 0 || rows == 0) report("ROWS", std::to_string(rows));
      out.finishTable(shape, [&](const std::string& name) { report("INDEX", name); });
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
    // Commits and syncs the file, so DONE must wait until it has returned.
    out.finish();
    report("DONE", std::to_string(entries.size()) + " " + std::to_string(totalRows));
  } catch (...) {
    // Unwinding has already destroyed out, so the connection is closed before the file goes.
    if (written) std::remove(mirrorPath.c_str());
    throw;
  }
}

}  // namespace kv::mdbmirror
