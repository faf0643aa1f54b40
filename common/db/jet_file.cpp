#include "common/db/jet_file.h"

#include <cstring>
#include <fstream>

namespace kv::db {
namespace {

// Page 0 begins 00 01 00 00, then the engine's name (NUL-terminated in a
// field of 16 bytes), then at offset 0x14 the version of the file format.
constexpr char kMagic[4] = {0x00, 0x01, 0x00, 0x00};
constexpr char kJetName[] = "Standard Jet DB";
constexpr char kAceName[] = "Standard ACE DB";
constexpr std::size_t kNameOffset = 4;
constexpr std::size_t kVersionOffset = 0x14;

}  // namespace

JetFormat jetFormatOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char header[kVersionOffset + 1];
  if (!in.read(header, sizeof header)) return JetFormat::NotJet;
  if (std::memcmp(header, kMagic, sizeof kMagic) != 0) return JetFormat::NotJet;
  const auto version = static_cast<unsigned char>(header[kVersionOffset]);
  if (std::memcmp(header + kNameOffset, kJetName, sizeof kJetName) == 0) {
    if (version == 0) return JetFormat::Jet3;
    if (version == 1) return JetFormat::Jet4;
    return JetFormat::NotJet;
  }
  if (std::memcmp(header + kNameOffset, kAceName, sizeof kAceName) == 0 && version >= 2) return JetFormat::Ace;
  return JetFormat::NotJet;
}

bool isJetFile(const std::string& path) { return jetFormatOf(path) != JetFormat::NotJet; }

}  // namespace kv::db
