// A Jet database file (a mutated copy of the shared fixtures) through the
// mirroring program's work, in this process and into a mirror in memory. A
// file it cannot read must be refused (a MirrorError), never crash it.
// Crashes inside libmdb itself are found here too: the programs run the
// mirroring as a child process, so such a crash costs the mirror only.

#include "fuzz/fuzz_support.h"
#include "tools/kvmdbmirror/mirror_error.h"
#include "tools/kvmdbmirror/mirror_run.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::mdbmirror::setLibmdbEncodings();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kv::fuzz::prepareProcess();
  static const kv::fuzz::ScratchFile file("velk_data.mdb");
  file.write(kv::fuzz::bytesOf(data, size));
  try {
    kv::mdbmirror::mirrorJetFile(file.path(), ":memory:", [](const char*, const std::string&) {});
  } catch (const kv::mdbmirror::MirrorError&) {
  }
  return 0;
}
