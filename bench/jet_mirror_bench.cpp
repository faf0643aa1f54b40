// Mirroring a large Jet4 file: kvmdbmirror against mdb-export of the same
// tables to /dev/null, timed in the same run (best of three rounds each, in
// wall-clock time and in the processor time of the programs run).
//
//   jet_mirror_bench [--rows N] [--keep] FIXTURE KVMDBMIRROR
//
// FIXTURE is velk_data_jet4.mdb of the shared fixtures. The large file is made
// from it without Access: the data pages of D競走馬データ and D成績データ are
// copied again and again onto the end of the file, each copy with its 16-digit
// 競走成績キー rewritten in place (the last 8 digits become the copy's number)
// so the unique indexes stay unique. Each table's page-usage map is rewritten
// as a map of map pages (type 1) that lists every copy, and the table
// definition's row count is raised. Its capacity is (map row length - 1) / 4
// map pages of 32,736 pages each; if that is less than the pages asked for,
// the bench says so and measures on the largest file it could make.

#include <glib.h>
#include <iconv.h>

#include <mdbtools.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <sys/resource.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kPage = 4096;            // Jet4
constexpr std::size_t kUsageMapOffset = 55;    // tdef: row pointer of the usage map
constexpr std::size_t kRowCountOffset = 16;    // tdef: number of rows
constexpr std::size_t kBitsPerMapPage = (kPage - 4) * 8;
const char* const kTables[] = {"D競走馬データ", "D成績データ"};

using Bytes = std::vector<unsigned char>;

std::uint32_t u32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t u16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
void put32(unsigned char* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

struct TableLayout {
  std::string name;
  std::uint32_t tdefPage = 0;
  std::vector<std::uint32_t> dataPages;
  std::uint32_t rowsPerCopy = 0;
  std::size_t mapPage = 0, mapStart = 0, mapLength = 0;
};

std::uint32_t tdefPageOf(const std::string& file, const std::string& table) {
  MdbHandle* mdb = mdb_open(file.c_str(), MDB_NOFLAGS);
  if (!mdb) return 0;
  std::uint32_t page = 0;
  if (mdb_read_catalog(mdb, MDB_TABLE))
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
      auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
      if (table == entry->object_name) page = static_cast<std::uint32_t>(entry->table_pg);
    }
  mdb_close(mdb);
  return page;
}

TableLayout layoutOf(const Bytes& file, const std::string& path, const std::string& table) {
  TableLayout t;
  t.name = table;
  t.tdefPage = tdefPageOf(path, table);
  const std::size_t pages = file.size() / kPage;
  for (std::size_t p = 1; p < pages; ++p) {
    const unsigned char* page = &file[p * kPage];
    if (page[0] == 0x01 && u32(page + 4) == t.tdefPage) {
      t.dataPages.push_back(static_cast<std::uint32_t>(p));
      t.rowsPerCopy += u16(page + 12);
    }
  }
  const std::uint32_t pointer = u32(&file[t.tdefPage * kPage + kUsageMapOffset]);
  t.mapPage = pointer >> 8;
  const std::size_t row = pointer & 0xff;
  const unsigned char* page = &file[t.mapPage * kPage];
  t.mapStart = u16(page + 14 + 2 * row) & 0x1fff;
  const std::size_t end = row == 0 ? kPage : (u16(page + 14 + 2 * (row - 1)) & 0x1fff);
  t.mapLength = end - t.mapStart;
  return t;
}

// Rewrites every compressed 16-digit text (FF FE then 16 ASCII digits) of a
// data page: its last 8 digits become the copy number.
void renumberKeys(unsigned char* page, std::uint32_t copy) {
  char digits[9];
  std::snprintf(digits, sizeof digits, "%08u", copy);
  for (std::size_t i = 16; i + 18 <= kPage; ++i) {
    if (page[i] != 0xff || page[i + 1] != 0xfe) continue;
    bool key = true;
    for (int d = 0; d < 16 && key; ++d) key = page[i + 2 + d] >= '0' && page[i + 2 + d] <= '9';
    if (key) std::memcpy(page + i + 2 + 8, digits, 8);
  }
}

// Wall-clock and processor seconds (user + system of the children it runs)
// of a shell command.
struct Timing {
  double wall = 0, cpu = 0;
};

double childrenCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_CHILDREN, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

Timing timingOf(const std::string& command) {
  const double cpuStart = childrenCpuSeconds();
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  Timing t{std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
           childrenCpuSeconds() - cpuStart};
  if (status != 0) std::cerr << "failed (" << status << "): " << command << "\n";
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  long long wantedRows = 1'000'000;
  bool keep = false;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--rows" && i + 1 < argc) wantedRows = std::atoll(argv[++i]);
    else if (a == "--keep") keep = true;
    else args.push_back(a);
  }
  if (args.size() != 2) {
    std::cerr << "usage: jet_mirror_bench [--rows N] [--keep] velk_data_jet4.mdb kvmdbmirror\n";
    return 2;
  }
  const std::string fixture = args[0], mirrorProgram = args[1];
  std::ifstream in(fixture, std::ios::binary);
  Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (file.size() < kPage || file.size() % kPage) {
    std::cerr << "not a Jet4 file: " << fixture << "\n";
    return 1;
  }

  std::vector<TableLayout> tables;
  for (const char* name : kTables) tables.push_back(layoutOf(file, fixture, name));
  // Copies of each table's pages, bounded by what its usage map can list.
  long long copies = 0;
  for (const auto& t : tables) {
    if (t.tdefPage == 0 || t.dataPages.empty()) {
      std::cerr << "table " << t.name << " not found in " << fixture << "\n";
      return 1;
    }
    copies = std::max(copies, (wantedRows / static_cast<long long>(tables.size()) + t.rowsPerCopy - 1) / t.rowsPerCopy);
  }
  const std::size_t originalPages = file.size() / kPage;
  std::size_t pagesPerCopy = 0;
  for (const auto& t : tables) pagesPerCopy += t.dataPages.size();
  const auto capacity = [&](long long n) {  // every map can list the last page
    const std::size_t lastPage = originalPages + n * pagesPerCopy + 64;
    for (const auto& t : tables)
      if ((t.mapLength - 1) / 4 < lastPage / kBitsPerMapPage + 1) return false;
    return true;
  };
  bool capped = false;
  while (copies > 0 && !capacity(copies)) --copies, capped = true;

  // Data page copies, then each table's map pages.
  file.reserve((originalPages + copies * pagesPerCopy + 64) * kPage);
  for (long long c = 1; c <= copies; ++c)
    for (const auto& t : tables)
      for (std::uint32_t p : t.dataPages) {
        const std::size_t at = file.size();
        file.insert(file.end(), file.begin() + p * kPage, file.begin() + (p + 1) * kPage);
        renumberKeys(&file[at], static_cast<std::uint32_t>(c));
      }
  const std::size_t totalDataPages = file.size() / kPage;
  long long totalRows = 0;
  for (auto& t : tables) {
    Bytes bitmap(((totalDataPages / kBitsPerMapPage) + 1) * kBitsPerMapPage / 8, 0);
    auto mark = [&](std::size_t page) { bitmap[page / 8] |= static_cast<unsigned char>(1 << (page % 8)); };
    for (std::uint32_t p : t.dataPages) mark(p);
    for (long long c = 0; c < copies; ++c) {
      std::size_t page = originalPages + c * pagesPerCopy;
      for (const auto& other : tables) {
        if (&other == &t)
          for (std::size_t k = 0; k < t.dataPages.size(); ++k) mark(page + k);
        page += other.dataPages.size();
      }
    }
    unsigned char* map = &file[t.mapPage * kPage + t.mapStart];
    std::memset(map, 0, t.mapLength);
    map[0] = 1;
    for (std::size_t m = 0; m * kBitsPerMapPage < totalDataPages; ++m) {
      const std::size_t at = file.size();
      file.resize(at + kPage, 0);
      file[at] = 0x05;
      file[at + 1] = 0x01;
      std::memcpy(&file[at + 4], &bitmap[m * (kPage - 4)], kPage - 4);
      map = &file[t.mapPage * kPage + t.mapStart];
      put32(map + 1 + 4 * m, static_cast<std::uint32_t>(at / kPage));
    }
    const long long rows = static_cast<long long>(t.rowsPerCopy) * (copies + 1);
    put32(&file[t.tdefPage * kPage + kRowCountOffset], static_cast<std::uint32_t>(rows));
    totalRows += rows;
  }

  const auto folder = std::filesystem::temp_directory_path() / ("jet_mirror_bench." + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string big = (folder / "velk_data.mdb").string(), mirror = (folder / "velk_data.mirror.sqlite").string();
  std::ofstream(big, std::ios::binary).write(reinterpret_cast<const char*>(file.data()), file.size());
  std::cout << "Jet4 file: " << big << ", " << file.size() / (1024 * 1024) << " MiB, runner rows " << totalRows
            << " (D競走馬データ + D成績データ, " << copies + 1 << " copies of " << pagesPerCopy << " data pages)\n";
  if (totalRows < wantedRows)
    std::cout << "NOTE: " << wantedRows << " rows could not be reached"
              << (capped ? " (the tables' usage maps cannot list more pages)" : "") << "; measured on " << totalRows
              << "\n";

  // mdb-export of every table of the file, then the mirror.
  std::string exportAll;
  for (const char* table : {"D番組データ", "D競走馬データ", "D成績データ", "D払戻情報データ"})
    exportAll += "mdb-export '" + big + "' '" + table + "' >/dev/null && ";
  exportAll += "true";
  // Best of kRounds each, taken in turn: other programs' load on a shared
  // machine falls on both sides alike.
  constexpr int kRounds = 3;
  Timing exportBest{1e9, 1e9}, mirrorBest{1e9, 1e9};
  for (int round = 0; round < kRounds; ++round) {
    const Timing e = timingOf(exportAll);
    const Timing m = timingOf("'" + mirrorProgram + "' '" + big + "' '" + mirror + "' >/dev/null");
    exportBest = {std::min(exportBest.wall, e.wall), std::min(exportBest.cpu, e.cpu)};
    mirrorBest = {std::min(mirrorBest.wall, m.wall), std::min(mirrorBest.cpu, m.cpu)};
  }
  std::cout << "best of " << kRounds << "             wall        processor\n"
            << "mdb-export to /dev/null: " << exportBest.wall << " s  " << exportBest.cpu << " s\n"
            << "kvmdbmirror:             " << mirrorBest.wall << " s  " << mirrorBest.cpu << " s\n"
            << "ratio: " << mirrorBest.wall / exportBest.wall << " wall, " << mirrorBest.cpu / exportBest.cpu
            << " processor (target <= 1)\n";
  if (!keep) std::filesystem::remove_all(folder);
  return 0;
}
