#pragma once
// What the fuzz targets share: a file in memory for the readers that take a
// path, a process set up so the readers write nothing to disk, and a check
// that stops the run at a broken promise.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace kv::fuzz {

// Prepares the process once (safe to call on every run): the program and
// Windows folders point at a scratch folder of this process in memory
// (/dev/shm), and the error log keeps its entries in memory only.
void prepareProcess();

// The scratch folder (created by prepareProcess, removed at exit).
const std::string& scratchFolder();

// A file in the scratch folder, rewritten by each run.
class ScratchFile {
 public:
  explicit ScratchFile(std::string_view name);
  const std::string& path() const { return path_; }
  void write(std::string_view bytes) const;

 private:
  std::string path_;
};

inline std::string_view bytesOf(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Aborts (a crash the fuzzer reports, with the input) when a promise of the
// code under test does not hold.
void require(bool holds, const char* promise);

}  // namespace kv::fuzz
