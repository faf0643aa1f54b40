// The mirror's writing side without a Jet file: rows handed from a reading
// thread to the writer in batches (order, values and kinds kept across full
// and partial batches) and an error on either side stopping both.

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>

#include "tests/jet/jet_test_support.h"
#include "tests/support/temp_dir.h"
#include "tools/kvmdbmirror/row_pipeline.h"
#include "tools/kvmdbmirror/sqlite_mirror.h"

namespace kv::test {
namespace {

using mdbmirror::copyRows;
using mdbmirror::RowBatch;
using mdbmirror::RowSink;

// Row i of the test table: every kind of value, NULLs in between, text that
// is not ASCII and bytes with a zero in them.
void emitRow(RowSink& sink, long i) {
  sink.integer(0, i);
  if (i % 7 == 3) sink.null(1); else sink.real(1, static_cast<double>(i) / 4);
  sink.text(2, "馬" + std::to_string(i));
  sink.bytes(3, std::string("\x01\x00", 2) + static_cast<char>(i % 256));
  sink.endRow();
}

std::string expectedRow(long i) {
  char bytes[16];
  std::snprintf(bytes, sizeof bytes, "0100%02lX", i % 256);
  std::string real = i % 7 == 3 ? "NULL" : std::to_string(static_cast<double>(i) / 4);
  real.erase(real.find_last_not_of('0') + 1);
  if (real.back() == '.') real += '0';
  return std::to_string(i + 1) + "|" + std::to_string(i) + "|" + real + "|馬" + std::to_string(i) + "|" + bytes;
}

TEST(MirrorWriter, RowsKeepTheirOrderAndValuesAcrossFullAndPartialBatches) {
  TempDir dir;
  const std::string path = dir.file("mirror.sqlite");
  mdbmirror::TableShape shape;
  shape.name = "T";
  shape.columns = {{"n", "LONG"}, {"x", "DOUBLE"}, {"name", "CHAR(10)"}, {"data", "LONGBINARY"}};
  long rows = 0, batches = 0;
  std::size_t batchRows = 0;
  {
    mdbmirror::SqliteMirror mirror(path);
    batchRows = mirror.beginTable(shape);
    ASSERT_GT(batchRows, 1u);
    // Three full batches and a partial one.
    const long total = static_cast<long>(3 * batchRows + 5);
    rows = copyRows(
        shape.columns.size(), batchRows,
        [&](RowSink& sink) {
          for (long i = 0; i < total; ++i) emitRow(sink, i);
          return total;
        },
        [&](const RowBatch& batch) {
          ++batches;
          mirror.writeRows(batch);
        });
    mirror.finishTable(shape, nullptr);
    mirror.writeInfo({});
    mirror.finish();
  }
  EXPECT_EQ(rows, static_cast<long>(3 * batchRows + 5));
  EXPECT_EQ(batches, 4);
  std::string expected;
  for (long i = 0; i < rows; ++i) expected += (i ? "\n" : "") + expectedRow(i);
  EXPECT_EQ(queryText(path, "SELECT rowid, n, x, name, hex(data) FROM T ORDER BY rowid"), expected);
  EXPECT_EQ(queryText(path, "SELECT DISTINCT typeof(n) || typeof(name) || typeof(data) FROM T"), "integertextblob");
}

TEST(MirrorWriter, AScanErrorStopsTheCopyAndIsThrown) {
  long written = 0;
  try {
    copyRows(
        4, 8,
        [&](RowSink& sink) -> long {
          for (long i = 0; i < 200; ++i) emitRow(sink, i);
          throw std::runtime_error("page 12 cannot be read");
        },
        [&](const RowBatch& batch) { written += static_cast<long>(batch.rows()); });
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "page 12 cannot be read");
  }
  EXPECT_LE(written, 200);
  EXPECT_EQ(written % 8, 0);
}

TEST(MirrorWriter, AWriteErrorStopsTheScanAndIsThrown) {
  constexpr long kRows = 1'000'000;
  std::atomic<long> scanned{0};
  int batches = 0;
  try {
    copyRows(
        4, 8,
        [&](RowSink& sink) {
          for (long i = 0; i < kRows; ++i, ++scanned) emitRow(sink, i);
          return kRows;
        },
        [&](const RowBatch&) {
          if (++batches == 3) throw std::runtime_error("disk full");
        });
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "disk full");
  }
  // The reader runs at most the batches in flight ahead of the writer.
  EXPECT_LT(scanned.load(), 100);
}

}  // namespace
}  // namespace kv::test
