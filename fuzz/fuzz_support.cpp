/*
 * Gives the fuzz targets their scratch folder, input files and failing check. The folder is a
 * function-local static: whichever of prepareProcess or a ScratchFile asks first creates it, and
 * later calls return the same path.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "common/log/error_logger.h"
#include "common/text/cp932.h"

namespace kv::fuzz {
namespace {

// Removes the scratch folder when the process ends normally.
struct ScratchFolder {
  ScratchFolder() {
    const std::filesystem::path shm("/dev/shm");
    const auto base = std::filesystem::is_directory(shm) ? shm : std::filesystem::temp_directory_path();
    // The process id keeps fuzzers running side by side out of each other's folder.
    path = (base / ("kvfuzz-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(path);
  }
  ~ScratchFolder() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, as a destructor must.
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

}  // namespace

const std::string& scratchFolder() {
  static const ScratchFolder folder;
  return folder.path;
}

void prepareProcess() {
  static const bool prepared = [] {
    // The 1 replaces a value inherited from the caller's environment.
    for (const char* name : {"KV_APPDIR", "KV_WINDIR"}) ::setenv(name, scratchFolder().c_str(), 1);
    errorLogger().LogMax = 0;  // entries stay in memory (at most a thousand)
    return true;
  }();
  (void)prepared;
}

ScratchFile::ScratchFile(std::string_view name) : path_(scratchFolder() + "/" + std::string(name)) {}

void ScratchFile::write(std::string_view bytes) const { writeFileBytes(path_, bytes); }

void require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "broken promise: %s\n", promise);
  // abort runs no static destructors, so the scratch folder stays after a broken promise.
  std::abort();
}

}  // namespace kv::fuzz
