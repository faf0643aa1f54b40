// Recognising Jet files by their header.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <string>

#include "common/db/jet_file.h"
#include "tests/jet/jet_test_support.h"
#include "tests/support/temp_dir.h"

namespace kv::test {
namespace {

using db::JetFormat;
using db::jetFormatOf;

// Checks jetFormatOf against the real fixtures, made-up headers and files that hold no Jet header
// at all. header() builds a 4096-byte page: four lead bytes, the engine name from offset 4, zeros
// up to 0x14 and the version byte there. The explicit length 4 matters, because the string
// constructor would otherwise stop at the leading zero byte. writeFile stores such bytes in a
// test's TempDir and returns the path that jetFormatOf then reads.
std::string header(const std::string& engine, unsigned char version) {
  std::string bytes("\x00\x01\x00\x00", 4);
  bytes += engine;
  bytes.resize(0x14, '\0');
  bytes += static_cast<char>(version);
  bytes.resize(4096, '\0');
  return bytes;
}

// The unnamed stream is destroyed at the end of its statement, so the bytes are flushed and the
// file closed before the path is returned.
std::string writeFile(const TempDir& dir, const std::string& name, const std::string& bytes) {
  std::ofstream(dir.file(name), std::ios::binary) << bytes;
  return dir.file(name);
}

TEST(JetFile, FixturesAreJet3AndJet4) {
  for (const char* name : {"velk_data_jet4.mdb", "velk_code_jet3_cp932.mdb"})
    if (jetFixture(name).empty()) GTEST_SKIP() << missingFixtureMessage(name);
  EXPECT_EQ(jetFormatOf(jetFixture("velk_data_jet4.mdb")), JetFormat::Jet4);
  EXPECT_EQ(jetFormatOf(jetFixture("velk_code_jet3_cp932.mdb")), JetFormat::Jet3);
  EXPECT_TRUE(db::isJetFile(jetFixture("velk_code_jet3_cp932.mdb")));
}

struct HeaderCase {
  const char* name;
  const char* engine;
  unsigned char version;
  JetFormat expected;
};

class JetFileHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(JetFileHeader, IsRecognised) {
  TempDir dir;
  const auto& c = GetParam();
  EXPECT_EQ(jetFormatOf(writeFile(dir, "f.mdb", header(c.engine, c.version))), c.expected);
}

// Name and version must agree: version 1 gives Jet4 after the Jet name but NotJet after the ACE
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, JetFileHeader,
    ::testing::Values(HeaderCase{"Jet3", "Standard Jet DB", 0, JetFormat::Jet3},
                      HeaderCase{"Jet4", "Standard Jet DB", 1, JetFormat::Jet4},
                      HeaderCase{"Access2007", "Standard ACE DB", 2, JetFormat::Ace},
                      HeaderCase{"Access2016", "Standard ACE DB", 5, JetFormat::Ace},
                      HeaderCase{"JetNameWithAceVersion", "Standard Jet DB", 2, JetFormat::NotJet},
                      HeaderCase{"AceNameWithJetVersion", "Standard ACE DB", 1, JetFormat::NotJet},
                      HeaderCase{"OtherEngine", "Standard XYZ DB", 1, JetFormat::NotJet}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JetFile, OtherFilesAreNotJet) {
  TempDir dir;
  const std::string sqlitePath = dir.file("KVAnalyze.mdb");
  sqlite3* db = nullptr;
  sqlite3_open(sqlitePath.c_str(), &db);
  // Creating a table makes SQLite write its own header; a database that is merely opened can stay
  // an empty file.
  sqlite3_exec(db, "CREATE TABLE t(a)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  EXPECT_EQ(jetFormatOf(sqlitePath), JetFormat::NotJet);
  // The 16 bytes are the 4 lead bytes and the 12 of "Standard Jet", so the file ends before the
  // rest of the name and the version byte.
  EXPECT_EQ(jetFormatOf(writeFile(dir, "short.mdb", std::string("\x00\x01\x00\x00Standard Jet", 16))),
            JetFormat::NotJet);
  EXPECT_EQ(jetFormatOf(writeFile(dir, "empty.mdb", "")), JetFormat::NotJet);
  EXPECT_EQ(jetFormatOf(dir.file("missing.mdb")), JetFormat::NotJet);
  EXPECT_EQ(jetFormatOf(dir.path()), JetFormat::NotJet);
}

}  // namespace
}  // namespace kv::test
