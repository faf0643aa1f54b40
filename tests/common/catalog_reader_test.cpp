/*
 * Writes small CP932 catalogs into a temporary program folder, has subIniGetAll read them into a
 * Catalog, and checks the resulting tables and the error log. The reader reports failure through
 * the log, so a test looks at both: which error was written for which line, and what the catalog
 * holds afterwards. The failure tests share one rule: values read before the bad line stay, and
 * nothing after it is read. Several tests read more than once into the same Catalog, which also
 * checks that a new reading clears the old values.
 */
#include "common/catalog/catalog_reader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/errors.h"
#include "common/text/number_text.h"
#include "temp_app_folder.h"

namespace kv {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

// A catalog of the usual shape: items out of index order, every section.
const std::vector<std::string> kFullCatalog = {
    "; 過去データ分析 項目定義",   // 1
    "[JOUKEN]",                     // 2
    "Count=6",                      // 3
    "[J000]",                       // 4
    "Group=レース条件",             // 5
    "Name=開催場所",                // 6
    "Key=left(D番組データ.レースキー,2)",
    "Type=0",
    "Data=01:札幌,02:函館,99999:以外",
    "Range=",
    "Msg= 開催場所を選びます",      // 11: value kept untrimmed
    "[J005]",                       // 12
    "Group=馬",
    "Name=馬番",
    "Key=D競走馬データ.馬番",
    "Type=4",
    "[J001]",
    "Group=レース条件",
    "Name=距離",
    "Type=2",
    "[DB]",
    "DbName=KVAnalyze.mdb",
    "INIT=1",
    "FontSize=11",
    "[ThisMDB]",
    "Count=2",
    "Link01=T番組データ",
    "Link02=T競走馬データ",
    "[CodeMDB]",
    "Count=1",
    "Link01=Cコード",
    "[JOIN]",
    "Count=2",
    "Table001=D直前情報データ",
    "Link001=LEFT JOIN D直前情報データ ON D競走馬データ.競走成績キー = D直前情報データ.競走成績キー",
    "Key001=D番組データ.レースキー='@RKEY'",
    "Table002=D成績データ",
    "[HENKAN]",
    "Count=2",
    "This01=T番組データ",
    "Data01=D番組データ",
    "This02=T競走馬データ",
    "Data02=D競走馬データ",
    "[ZENSOU1]",
    "Count=1",
    "Kon01=D競走馬データ.",
    "Zen01=D競走馬データ_1.",
};

// GoogleTest builds a new fixture for each test, so catalog_ carries values over only between
// readings inside one test.
class CatalogReaderTest : public ::testing::Test {
 protected:
  // Returns the path of the written catalog. Tests pass it on when they need it in the expected
  // error text; otherwise they may call subIniGetAll without a path, which then has to find the
  // file in the program folder.
  std::string write(const std::vector<std::string>& lines) { return app_.writeCp932(kCatalogFileName, lines); }

  // The one error the reading wrote, with its number and the file and line
  // its description must name.
  void expectOneError(long number, const std::string& path, int line) {
    const auto errors = test::loggedErrors();
    // Guards errors[0] below. A failed ASSERT leaves only this helper, so the calling test still
    // runs its remaining checks.
    ASSERT_THAT(errors, SizeIs(1));
    EXPECT_EQ(errors[0].procedure, "subIniGetAll");
    EXPECT_EQ(errors[0].error.number, number);
    EXPECT_THAT(errors[0].error.description, HasSubstr(path + " 行 " + std::to_string(line) + ")"));
  }

  test::TempAppFolder app_;
  Catalog catalog_;
};

TEST_F(CatalogReaderTest, ReadsEverySectionOfTheProgramFolderCatalog) {
  write(kFullCatalog);
  subIniGetAll(catalog_);

  EXPECT_THAT(test::loggedErrors(), SizeIs(0));
  // Count sizes the tables rather than counting sections: the catalog defines only items 0, 5 and
  // 1, yet six slots exist and [J005] fits as the last one.
  EXPECT_EQ(catalog_.intJoukenCount, 6);
  ASSERT_THAT(catalog_.strName, SizeIs(6));
  EXPECT_EQ(catalog_.strName[0], "開催場所");
  EXPECT_EQ(catalog_.strName[5], "馬番");  // [J005] is item 5
  EXPECT_EQ(catalog_.strName[1], "距離");
  EXPECT_EQ(catalog_.strKey[0], "left(D番組データ.レースキー,2)");
  EXPECT_EQ(catalog_.strData[0], "01:札幌,02:函館,99999:以外");
  EXPECT_EQ(catalog_.strMsg[0], " 開催場所を選びます");
  EXPECT_EQ(catalog_.intType[5], 4);
  EXPECT_EQ(catalog_.intType[1], 2);
  EXPECT_EQ(catalog_.strGroup[5], "馬");
  // Groups are listed once, in order of first appearance. The third section repeats レース条件 and adds
  // nothing.
  EXPECT_THAT(catalog_.colGroup, ElementsAre("レース条件", "馬"));
  // Holds item indexes in file order: [J000], [J005], [J001] give 0, 5, 1. The three unused slots
  // are also 0, so a 0 here does not by itself mean item 0.
  EXPECT_THAT(catalog_.intOrder, ElementsAre(0, 5, 1, 0, 0, 0));
  EXPECT_EQ(catalog_.itemIndex("馬番"), 5);
  EXPECT_EQ(catalog_.itemIndex("距離"), 1);
  EXPECT_EQ(catalog_.itemIndex("なし"), std::nullopt);

  EXPECT_EQ(catalog_.strAppPath, app_.path());
  EXPECT_EQ(catalog_.strDBName, app_.file("KVAnalyze.mdb"));
  EXPECT_TRUE(catalog_.intInitSkip);
  EXPECT_EQ(catalog_.intDebug, 0);
  EXPECT_EQ(catalog_.intFontSize, 11);

  // The link tables count from 1, so element 0 is an empty filler and Count=2 gives three
  // elements.
  EXPECT_THAT(catalog_.strThisLink, ElementsAre("", "T番組データ", "T競走馬データ"));
  EXPECT_THAT(catalog_.strCodeLink, ElementsAre("", "Cコード"));
  // A table whose section never appears has no elements at all, not even the filler at 0.
  EXPECT_THAT(catalog_.strDataLink, SizeIs(0));
  EXPECT_EQ(catalog_.intJoinCount, 2);
  EXPECT_THAT(catalog_.strJoinTable, ElementsAre("", "D直前情報データ", "D成績データ"));
  EXPECT_EQ(catalog_.strJoinLink[1],
            "LEFT JOIN D直前情報データ ON D競走馬データ.競走成績キー = D直前情報データ.競走成績キー");
  EXPECT_EQ(catalog_.strJoinKey[1], "D番組データ.レースキー='@RKEY'");
  EXPECT_EQ(catalog_.intHenkanCount, 2);
  EXPECT_THAT(catalog_.strHenkanThis, ElementsAre("", "T番組データ", "T競走馬データ"));
  EXPECT_THAT(catalog_.strHenkanData, ElementsAre("", "D番組データ", "D競走馬データ"));
  EXPECT_EQ(catalog_.intZenCount, 1);
  EXPECT_THAT(catalog_.strZenZen, ElementsAre("", "D競走馬データ_1."));
}

TEST_F(CatalogReaderTest, MissingFileLeavesCatalogEmptyAndNamesTheFile) {
  // A stale value shows that the catalog is cleared even when there is no file to read.
  catalog_.strDBName = "left over";
  subIniGetAll(catalog_);

  const auto errors = test::loggedErrors();
  ASSERT_THAT(errors, SizeIs(1));
  EXPECT_EQ(errors[0].procedure, "subIniGetAll");
  EXPECT_EQ(errors[0].error.number, err::kFileNotFound);
  EXPECT_THAT(errors[0].error.description, HasSubstr(app_.file(kCatalogFileName)));
  EXPECT_EQ(catalog_.strDBName, "");
  EXPECT_EQ(catalog_.strAppPath, app_.path());
  // 9 is the font size in force when no FontSize= has been read.
  EXPECT_EQ(catalog_.intFontSize, 9);
  EXPECT_EQ(catalog_.intJoukenCount, 0);
  EXPECT_FALSE(catalog_.intInitSkip);
}

TEST_F(CatalogReaderTest, IndexPastCountStopsAtTheFirstKeyOfThatItem) {
  const std::string path = write({"[JOUKEN]", "Count=3", "[J002]", "Name=良い", "[J003]", "Name=範囲外",
                                  "[DB]", "DbName=KVAnalyze.mdb"});
  subIniGetAll(catalog_, path);

  expectOneError(err::kSubscript, path, 6);
  EXPECT_EQ(catalog_.itemIndex("良い"), 2);
  EXPECT_EQ(catalog_.itemIndex("範囲外"), std::nullopt);
  EXPECT_EQ(catalog_.strDBName, "");  // lines after the error are not read
}

TEST_F(CatalogReaderTest, ItemKeyBeforeCountIsAnError) {
  const std::string path = write({"[JOUKEN]", "[J000]", "Group=レース条件", "Count=1"});
  subIniGetAll(catalog_, path);

  expectOneError(err::kSubscript, path, 3);
  EXPECT_THAT(catalog_.colGroup, SizeIs(0));
  EXPECT_EQ(catalog_.intJoukenCount, 0);
}

TEST_F(CatalogReaderTest, CountBelowOneLeavesItemTablesEmpty) {
  const std::string path = write({"[JOUKEN]", "Count=0", "[J000]", "Name=項目"});
  subIniGetAll(catalog_, path);

  expectOneError(err::kSubscript, path, 4);
  EXPECT_THAT(catalog_.strName, SizeIs(0));
}

TEST_F(CatalogReaderTest, RepeatedNameStopsReadingThereWithFileAndLine) {
  const std::string path = write({"[JOUKEN]", "Count=3", "[J000]", "Name=馬番", "[J001]", "Group=G",
                                  "Name=馬番", "[J002]", "Name=後の項目", "[DB]", "DbName=x.mdb"});
  subIniGetAll(catalog_, path);

  expectOneError(err::kDuplicateKey, path, 7);
  EXPECT_THAT(test::loggedErrors()[0].error.description, HasSubstr("馬番"));
  EXPECT_EQ(catalog_.itemIndex("馬番"), 0);
  // The rejected name must not reach the table either, so that strName and itemIndex agree.
  EXPECT_EQ(catalog_.strName[1], "");
  EXPECT_EQ(catalog_.strGroup[1], "G");  // the lines before the error stay
  EXPECT_EQ(catalog_.itemIndex("後の項目"), std::nullopt);
  // Item 1 must not enter the order just because its header and group were read; that would give
  // 0, 1, 0.
  EXPECT_THAT(catalog_.intOrder, ElementsAre(0, 0, 0));
  EXPECT_EQ(catalog_.strDBName, "");
}

// An item takes one name only. 別名 is used nowhere else, yet it raises the same error number as a
// name shared by two items, and the first name stays valid.
TEST_F(CatalogReaderTest, SecondNameForOneItemStopsReadingThereWithFileAndLine) {
  const std::string path = write({"[JOUKEN]", "Count=2", "[J000]", "Name=馬番", "Name=別名", "[J001]",
                                  "Name=後の項目", "[DB]", "DbName=x.mdb"});
  subIniGetAll(catalog_, path);

  expectOneError(err::kDuplicateKey, path, 5);
  EXPECT_THAT(test::loggedErrors()[0].error.description, HasSubstr("別名"));
  EXPECT_EQ(catalog_.itemIndex("馬番"), 0);
  EXPECT_EQ(catalog_.strName[0], "馬番");
  EXPECT_EQ(catalog_.itemIndex("別名"), std::nullopt);
  EXPECT_THAT(catalog_.intOrder, ElementsAre(0, 0));
  EXPECT_EQ(catalog_.strDBName, "");
}

// A repeated Count= starts the item tables again, even at the same size. If the old lookup entries
// survived, 消える would still resolve: to index 2, past the new end, in the first case, and to the
// slot now held by 残る in the second.
TEST_F(CatalogReaderTest, SecondCountDropsTheNamesAndGroupsOfTheItemsItEmpties) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> groups;
  };
  const std::vector<Case> cases = {
      {"smaller", {"[JOUKEN]", "Count=3", "[J002]", "Group=古い", "Name=消える", "Count=1", "[J000]", "Group=新しい",
                   "Name=残る"}, {"新しい"}},
      {"same size", {"[JOUKEN]", "Count=1", "[J000]", "Group=古い", "Name=消える", "Count=1", "[J000]",
                     "Group=新しい", "Name=残る"}, {"新しい"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The log outlives a reading, so it is emptied before each case; otherwise errors of earlier
    // cases would be counted again.
    errorLogger().reset();
    subIniGetAll(catalog_, write(c.lines));
    EXPECT_THAT(test::loggedErrors(), SizeIs(0));
    EXPECT_EQ(catalog_.itemIndex("消える"), std::nullopt);
    EXPECT_EQ(catalog_.itemIndex("残る"), 0);
    EXPECT_EQ(catalog_.colGroup, c.groups);
    EXPECT_THAT(catalog_.intOrder, ElementsAre(0));
  }
}

// Traced: the first PATH= comes before DEBUG=1 and is ignored, b.mdb is still placed in the
// program folder, then PATH=/kv/dev takes effect and c.mdb, the last DbName=, becomes
// /kv/dev/c.mdb.
TEST_F(CatalogReaderTest, PathCountsOnlyAfterDebugOne) {
  const std::string path = write({"[DB]", "PATH=/ignored", "DbName=a.mdb", "DEBUG=1", "DbName=b.mdb",
                                  "PATH=/kv/dev", "DbName=c.mdb"});
  subIniGetAll(catalog_, path);
  EXPECT_THAT(test::loggedErrors(), SizeIs(0));
  EXPECT_EQ(catalog_.intDebug, 1);
  EXPECT_EQ(catalog_.strAppPath, "/kv/dev");
  EXPECT_EQ(catalog_.strDBName, "/kv/dev/c.mdb");

  // Each DbName= takes the strAppPath in force at its line.
  subIniGetAll(catalog_, write({"[DB]", "PATH=/ignored", "DbName=a.mdb"}));
  // The DEBUG=1 of the first reading must not carry over, or /ignored would be taken here.
  EXPECT_EQ(catalog_.strAppPath, app_.path());
  EXPECT_EQ(catalog_.strDBName, app_.file("a.mdb"));
}

// The number 2 is stored as given, but only 1 makes PATH= count.
TEST_F(CatalogReaderTest, DebugOtherThanOneLeavesPathAlone) {
  subIniGetAll(catalog_, write({"[DB]", "DEBUG=2", "PATH=/kv/dev", "DbName=a.mdb"}));
  EXPECT_EQ(catalog_.intDebug, 2);
  EXPECT_EQ(catalog_.strDBName, app_.file("a.mdb"));
}

TEST_F(CatalogReaderTest, DbNameFullPathOrBareName) {
  struct Case {
    std::string value, expected;
  };
  const std::vector<Case> cases = {
      {"C:\\KV\\KVAnalyze.mdb", "C:\\KV\\KVAnalyze.mdb"},  // a drive: used unchanged
      {"/srv/kv/KVAnalyze.mdb", "/srv/kv/KVAnalyze.mdb"},  // a full path here
      {"KVAnalyze.mdb", app_.file("KVAnalyze.mdb")},       // placed in the program folder
  };
  for (const Case& c : cases) {
    subIniGetAll(catalog_, write({"[DB]", "DbName=" + c.value}));
    EXPECT_EQ(catalog_.strDBName, c.expected) << c.value;
  }
}

// The presence of INIT= sets the flag, so even INIT=0 gives true. The second reading has no such
// key and must bring the flag back to false.
TEST_F(CatalogReaderTest, InitSetsSkipWhateverTheNumber) {
  subIniGetAll(catalog_, write({"[DB]", "INIT=0"}));
  EXPECT_TRUE(catalog_.intInitSkip);
  subIniGetAll(catalog_, write({"[DB]", "DEBUG=1"}));
  EXPECT_FALSE(catalog_.intInitSkip);
}

TEST_F(CatalogReaderTest, NumbersThatAreNotNumbersOrTooBigStopTheReading) {
  struct Case {
    std::vector<std::string> lines;
    long number;
    int line;
  };
  // 40000 is a proper number but above 32767, the largest signed 16-bit value, so it overflows
  // instead of being a type mismatch. A malformed index such as [J1] fails on the header line
  // itself, unlike a well-formed index past the count, which fails at the first key.
  const std::vector<Case> cases = {
      {{"[DB]", "INIT=はい", "DbName=x.mdb"}, err::kTypeMismatch, 2},
      {{"[JOUKEN]", "Count=十"}, err::kTypeMismatch, 2},
      {{"[JOUKEN]", "Count=40000"}, err::kOverflow, 2},
      {{"[JOUKEN]", "Count=2", "[J1]", "Name=a"}, err::kTypeMismatch, 3},  // "1]" is not three digits
      {{"[JOUKEN]", "Count=2", "[J000]", "Type=数"}, err::kTypeMismatch, 4},
      {{"[DB]", "FontSize=9pt"}, err::kTypeMismatch, 2},
      {{"[JOIN]", "Count=1", "Table1=D成績データ"}, err::kTypeMismatch, 3},  // index "1=D"
  };
  for (const Case& c : cases) {
    errorLogger().reset();
    const std::string path = write(c.lines);
    subIniGetAll(catalog_, path);
    SCOPED_TRACE(c.lines.back());
    expectOneError(c.number, path, c.line);
    EXPECT_EQ(catalog_.strDBName, "");
    // INIT=はい leaves the flag false: any number sets it, but the text must first convert to one.
    EXPECT_FALSE(catalog_.intInitSkip);
  }
}

TEST_F(CatalogReaderTest, OneBasedTablesRejectIndexZeroAndPastCount) {
  struct Case {
    std::vector<std::string> lines;
    int line;
  };
  const std::vector<Case> cases = {
      {{"[JOIN]", "Count=1", "Link000=x"}, 3},
      {{"[HENKAN]", "Count=1", "This02=T番組データ"}, 3},
      {{"[ZENSOU1]", "Zen01=x"}, 2},  // before Count=
      {{"[HensaMDB]", "Count=1", "Link01=H", "Link02=I"}, 4},
  };
  for (const Case& c : cases) {
    errorLogger().reset();
    const std::string path = write(c.lines);
    subIniGetAll(catalog_, path);
    SCOPED_TRACE(c.lines.back());
    expectOneError(err::kSubscript, path, c.line);
  }
  // catalog_ still holds the result of the last case, where the entry read before the error is
  // kept.
  EXPECT_THAT(catalog_.strHensaLink, ElementsAre("", "H"));
}

// A header is recognised with text after the bracket, as in "[DB] 設定". Unknown keys are passed
// over without an error: dbname= has the wrong case, and DbName=z.mdb stands under [JOUKEN], so
// y.mdb remains.
TEST_F(CatalogReaderTest, KeysAreCaseSensitiveAndHeadersSwitchFromAnySection) {
  const std::string path = write({"[JOUKEN]", "count=5", "[DB] 設定", "dbname=x.mdb", "DbName=y.mdb",
                                  "[JOUKEN]", "DbName=z.mdb", "Name=項目"});
  subIniGetAll(catalog_, path);
  // "count=" is no key, so the item tables stay unsized and "Name=" fails.
  expectOneError(err::kSubscript, path, 8);
  EXPECT_EQ(catalog_.intJoukenCount, 0);
  EXPECT_EQ(catalog_.strDBName, app_.file("y.mdb"));
}

TEST_F(CatalogReaderTest, LineThatIsNotCp932StopsThereWithItsNumber) {
  const std::string path = app_.file(kCatalogFileName);
  writeFileBytes(path, "[DB]\r\nDbName=a.mdb\r\nMsg=\x81\r\nDbName=b.mdb\r\n");
  subIniGetAll(catalog_, path);

  expectOneError(err::kTypeMismatch, path, 3);
  EXPECT_EQ(catalog_.strDBName, app_.file("a.mdb"));
}

// The second catalog names only a database, so whatever else remained would come from the first
// reading. The tables must be without elements, not merely blank, and the font size goes from 11
// back to 9.
TEST_F(CatalogReaderTest, ReadingAgainStartsAfresh) {
  subIniGetAll(catalog_, write(kFullCatalog));
  subIniGetAll(catalog_, write({"[DB]", "DbName=a.mdb"}));
  EXPECT_EQ(catalog_.intJoukenCount, 0);
  EXPECT_THAT(catalog_.colName, SizeIs(0));
  EXPECT_THAT(catalog_.strHenkanThis, SizeIs(0));
  EXPECT_EQ(catalog_.intFontSize, 9);
}

}  // namespace
}  // namespace kv
