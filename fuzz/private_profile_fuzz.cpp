// Private-profile INI files (VELK.INI, KVView.ini) read and written. The
// input's first line is "section=key" (split at its first "="), the rest the
// file. The key is read, then written and read back: for plain names (ASCII
// letters and digits) the value written is the value read.

#include "common/text/private_profile.h"
#include "fuzz/fuzz_support.h"

namespace {

bool plainName(std::string_view name) {
  if (name.empty()) return false;
  for (char ch : name)
    if (!((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9'))) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kv::fuzz::prepareProcess();
  static const kv::fuzz::ScratchFile file("VELK.INI");
  const std::string_view input = kv::fuzz::bytesOf(data, size);
  const std::size_t lineEnd = std::min(input.find('\n'), input.size());
  const std::string_view names = input.substr(0, lineEnd);
  const std::size_t equals = std::min(names.find('='), names.size());
  const std::string_view section = names.substr(0, equals);
  const std::string_view key = names.substr(std::min(equals + 1, names.size()));
  file.write(input.substr(std::min(lineEnd + 1, input.size())));

  kv::getPrivateProfileString(section, key, "既定", file.path());
  kv::getPrivateProfileString("KVView", "DataPath", "", file.path());
  if (kv::writePrivateProfileString(section, key, "値 1", file.path()) && plainName(section) && plainName(key))
    kv::fuzz::require(kv::getPrivateProfileString(section, key, "", file.path()) == "値 1",
                      "a key written is read back");
  return 0;
}
