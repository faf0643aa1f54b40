/*
 * Checks the two readers that fill a TrimmedCatalog from the catalog file: the store settings, the
 * joins and the renaming pairs. Both log a bad line with its file and line number, but the server
 * reader stops there while the viewer reader goes on with the next line. A file that is missing
 * ends either reader, and bytes that cannot be decoded end even the viewer. Section headers these
 * readers do not know leave the section before them open, so later keys can land in the wrong
 * tables. One test sets this beside the full reader, which does know such a header.
 */
#include "common/catalog/trimmed_catalog_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/catalog/catalog_reader.h"
#include "common/errors.h"
#include "common/text/number_text.h"
#include "temp_app_folder.h"

namespace kv {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

using ReadFromProgramFolder = void (*)(TrimmedCatalog&);
using ReadFromPath = void (*)(TrimmedCatalog&, const std::string&);

class TrimmedCatalogReaderTest : public ::testing::Test {
 protected:
  // The file gets the standard catalog name in the program folder, so the readers called without a
  // path find it as well.
  std::string write(const std::vector<std::string>& lines) { return app_.writeCp932(kCatalogFileName, lines); }

  // The entry counts from 0 and the line from 1. The size check leaves this helper before a
  // missing entry could be indexed.
  void expectErrorAt(std::size_t entry, long number, const std::string& path, int line) {
    const auto errors = test::loggedErrors();
    ASSERT_GT(errors.size(), entry);
    EXPECT_EQ(errors[entry].procedure, "subIniGetAll");
    EXPECT_EQ(errors[entry].error.number, number);
    EXPECT_THAT(errors[entry].error.description, HasSubstr(path + " 行 " + std::to_string(line) + ")"));
  }

  test::TempAppFolder app_;
  TrimmedCatalog catalog_;
};

TEST_F(TrimmedCatalogReaderTest, ReadsOnlyTheStoreJoinsAndRenaming) {
  // "不正" cannot be turned into a number, so the empty error log below shows that the counts of
  // [JOUKEN] and [ZENSOU1] and the FontSize were passed over.
  write({"[JOUKEN]", "Count=不正", "[J000]", "Name=無視", "[DB]", "DbName=KVAnalyze.mdb", "INIT=不正",
         "FontSize=不正", "DEBUG=1", "PATH=/kv/dev", "[JOIN]", "Count=1", "Table001=D直前情報データ",
         "Link001=LEFT JOIN D直前情報データ AS X ON X.キー = D競走馬データ.キー", "Key001=不要", "[HENKAN]",
         "Count=1", "This01=T番組データ", "Data01=D番組データ", "[ZENSOU1]", "Count=不正"});
  // The readers are overloaded, with and without a path; the conversion picks the form that looks
  // in the program folder.
  for (ReadFromProgramFolder read : {ReadFromProgramFolder(readTrimmedCatalogViewer),
                                     ReadFromProgramFolder(readTrimmedCatalogServer)}) {
    errorLogger().reset();
    read(catalog_);
    EXPECT_THAT(test::loggedErrors(), SizeIs(0));
    // DbName is completed with the program folder, although PATH names another folder further down
    // the file.
    EXPECT_EQ(catalog_.strDBName, app_.file("KVAnalyze.mdb"));
    EXPECT_EQ(catalog_.intDebug, 1);
    EXPECT_EQ(catalog_.strAppPath, "/kv/dev");
    EXPECT_EQ(catalog_.intJoinCount, 1);
    EXPECT_THAT(catalog_.strJoinTable, ElementsAre("", "D直前情報データ"));
    EXPECT_THAT(catalog_.strJoinLink, ElementsAre("", "LEFT JOIN D直前情報データ AS X ON X.キー = D競走馬データ.キー"));
    EXPECT_EQ(catalog_.intHenkanCount, 1);
    EXPECT_THAT(catalog_.strHenkanThis, ElementsAre("", "T番組データ"));
    EXPECT_THAT(catalog_.strHenkanData, ElementsAre("", "D番組データ"));
  }
}

// [KetoMDB] is no header to these readers: its "Link01=" reads as a [JOIN]
// line, whose index "01=" is not a number.
const std::vector<std::string> kKetoAfterJoin = {
    "[JOIN]",                    // 1
    "Count=1",                   // 2
    "Table001=D直前情報データ",  // 3
    "[KetoMDB]",                 // 4
    "Count=1",                   // 5: resizes the join tables
    "Link01=K血統データ",        // 6: error
    "[HENKAN]",                  // 7
    "Count=1",                   // 8
    "This01=T番組データ",        // 9
    "Data01=D番組データ",        // 10
};

TEST_F(TrimmedCatalogReaderTest, ServerStopsAtTheFailingLine) {
  const std::string path = write(kKetoAfterJoin);
  readTrimmedCatalogServer(catalog_);

  ASSERT_THAT(test::loggedErrors(), SizeIs(1));
  expectErrorAt(0, err::kTypeMismatch, path, 6);
  // Count=1 gives two empty entries, index 0 and index 1.
  EXPECT_THAT(catalog_.strJoinTable, ElementsAre("", ""));  // cleared by the [KetoMDB] Count=
  EXPECT_EQ(catalog_.intHenkanCount, 0);
  EXPECT_THAT(catalog_.strHenkanThis, SizeIs(0));
}

TEST_F(TrimmedCatalogReaderTest, ViewerSkipsTheFailingLineAndGoesOn) {
  const std::string path = write(kKetoAfterJoin);
  readTrimmedCatalogViewer(catalog_);

  ASSERT_THAT(test::loggedErrors(), SizeIs(1));
  expectErrorAt(0, err::kTypeMismatch, path, 6);
  EXPECT_THAT(catalog_.strJoinTable, ElementsAre("", ""));
  EXPECT_EQ(catalog_.intHenkanCount, 1);
  EXPECT_THAT(catalog_.strHenkanData, ElementsAre("", "D番組データ"));
}

TEST_F(TrimmedCatalogReaderTest, ViewerReportsEveryFailingLine) {
  // Three faults of different kinds: index 3 lies beyond Count=2, "0x" is not a number, and "はい"
  // is not a number for DEBUG. The good lines between and after them still have to take effect.
  const std::string path = write({"[HENKAN]", "Count=2", "This01=T番組データ", "This03=範囲外", "Data0x=不正",
                                  "Data01=D番組データ", "[DB]", "DEBUG=はい", "DbName=a.mdb"});
  readTrimmedCatalogViewer(catalog_, path);

  ASSERT_THAT(test::loggedErrors(), SizeIs(3));
  expectErrorAt(0, err::kSubscript, path, 4);
  expectErrorAt(1, err::kTypeMismatch, path, 5);
  expectErrorAt(2, err::kTypeMismatch, path, 8);
  // The entries are index 0, the pair that was read, and pair 2, which keeps its empty text
  // because its line was out of range.
  EXPECT_THAT(catalog_.strHenkanThis, ElementsAre("", "T番組データ", ""));
  EXPECT_THAT(catalog_.strHenkanData, ElementsAre("", "D番組データ", ""));
  EXPECT_EQ(catalog_.strDBName, app_.file("a.mdb"));
}

TEST_F(TrimmedCatalogReaderTest, CodeMdbCountResizesTheSectionBefore) {
  // The full reader keeps [HENKAN]; the trimmed one reads [CodeMDB] Count=
  // as a second [HENKAN] Count=, which empties its tables.
  const std::string path =
      write({"[HENKAN]", "Count=1", "This01=T番組データ", "Data01=D番組データ", "[CodeMDB]", "Count=3"});
  readTrimmedCatalogServer(catalog_, path);
  EXPECT_EQ(catalog_.intHenkanCount, 3);
  // The new count of 3 makes four empty entries; the pair read under Count=1 is gone.
  EXPECT_THAT(catalog_.strHenkanThis, ElementsAre("", "", "", ""));

  Catalog full;
  subIniGetAll(full, path);
  EXPECT_EQ(full.intHenkanCount, 1);
  EXPECT_THAT(full.strHenkanThis, ElementsAre("", "T番組データ"));
  // In the full reader the same Count=3 sizes the code tables instead: index 0 and three entries.
  EXPECT_THAT(full.strCodeLink, SizeIs(4));
}

TEST_F(TrimmedCatalogReaderTest, BothStopWhenTheFileCannotBeReadOrALineDecoded) {
  for (ReadFromPath read : {ReadFromPath(readTrimmedCatalogViewer), ReadFromPath(readTrimmedCatalogServer)}) {
    errorLogger().reset();
    read(catalog_, app_.file("none.ini"));
    ASSERT_THAT(test::loggedErrors(), SizeIs(1));
    EXPECT_EQ(test::loggedErrors()[0].error.number, err::kFileNotFound);
    EXPECT_THAT(test::loggedErrors()[0].error.description, HasSubstr(app_.file("none.ini")));
    // The program folder is set as the application path even when no line could be read.
    EXPECT_EQ(catalog_.strAppPath, app_.path());
  }
  const std::string path = app_.file(kCatalogFileName);
  writeFileBytes(path, "[DB]\r\nDbName=a.mdb\r\nPATH=\x82\r\nDbName=b.mdb\r\n");
  errorLogger().reset();
  readTrimmedCatalogViewer(catalog_, path);
  ASSERT_THAT(test::loggedErrors(), SizeIs(1));
  expectErrorAt(0, err::kTypeMismatch, path, 3);
  EXPECT_EQ(catalog_.strDBName, app_.file("a.mdb"));
}

}  // namespace
}  // namespace kv
