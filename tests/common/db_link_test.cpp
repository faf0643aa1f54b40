/*
 * Links tables of race databases into a store file and checks what a connection to that store then
 * shows. The fixture makes an empty store in a temporary folder, and makeSource writes small
 * source files beside it. Tests call TBLink with closed files and then open the store with DBOpn,
 * so a link has to survive in the store's file rather than in a live connection. Outcomes are read
 * through table lookups, row counts and the shared error log, which SetUp points into the same
 * folder.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "common/db/access_layer.h"
#include "common/db/linked_tables.h"
#include "common/errors.h"
#include "temp_app_folder.h"

namespace kv::db {
namespace {

using ::testing::HasSubstr;
using ::testing::SizeIs;

class DbLink : public ::testing::Test {
 protected:
  void SetUp() override {
    errorLogger().LogFileName = app.file("db.log");
    // The store has to exist as a database before TBLink or DBOpn gets its path, so it is created
    // and closed at once.
    store = app.file("KVAnalyze.mdb");
    Connection::create(store)->Close();
  }

  // A race database with table `table` of `rows` runners.
  std::string makeSource(const std::string& name, const std::string& table, int rows) {
    // The name may contain a subfolder, but the folder must already exist, as the relinking test
    // arranges.
    const std::string path = app.file(name);
    auto db = Connection::create(path);
    db->Execute("CREATE TABLE " + table + " (レースキー CHAR(8), 馬番 CHAR(2), 基準オッズ SINGLE)");
    // Runners are numbered from 1 without padding, so two sources made here share the keys '1',
    // '2' and so on, which is what the join test matches on.
    for (int i = 1; i <= rows; ++i)
      db->Execute("INSERT INTO " + table + " VALUES ('05241101', '" + std::to_string(i) + "', 3.4)");
    // Closing before the path is returned leaves the file free for TBLink and for later deletion.
    db->Close();
    return path;
  }

  std::string count(Connection& db, const std::string& table) {
    // The count comes back as text, which is why expectations compare with "3" and not 3.
    return db.openSnapshot("SELECT COUNT(*) AS n FROM " + table)->text("n");
  }

  test::TempAppFolder app;
  std::string store;
};

TEST_F(DbLink, LinkedTableAnswersQueriesAfterReopening) {
  const std::string data = makeSource("velk_data.mdb", "D競走馬データ", 3);
  makeSource("velk_this.mdb", "T競走馬データ", 2);
  TBLink(store, data, "D競走馬データ");
  TBLink(store, app.file("velk_this.mdb"), "T競走馬データ");

  auto db = DBOpn(store);
  ASSERT_TRUE(db);
  EXPECT_TRUE(db->tableExists("D競走馬データ"));
  EXPECT_EQ(count(*db, "D競走馬データ"), "3");
  EXPECT_EQ(count(*db, "T競走馬データ"), "2");
  EXPECT_EQ(db->columnNames("D競走馬データ"), (std::vector<std::string>{"レースキー", "馬番", "基準オッズ"}));
  // With 3 and 2 runners the join matches '1' and '2', and both sides have the same three column
  // names. Columns 0 to 2 come from the first table, so index 2 is its odds column.
  auto rs = db->openSnapshot("SELECT * FROM D競走馬データ INNER JOIN T競走馬データ ON "
                             "D競走馬データ.馬番 = T競走馬データ.馬番 ORDER BY D競走馬データ.馬番");
  // The declared type must come through the link; a column seen only by its stored value would not
  // show that it was SINGLE.
  EXPECT_EQ(rs->fieldType(2), FieldType::Single);
  EXPECT_EQ(rs->fieldName(0), "D競走馬データ.レースキー");  // shared names carry their table
  EXPECT_EQ(rs->text("T競走馬データ.基準オッズ"), "3.4");
  EXPECT_THAT(test::loggedErrors(), SizeIs(0));
}

TEST_F(DbLink, LinkedTablesAreReadOnly) {
  const std::string data = makeSource("velk_data.mdb", "D競走馬データ", 1);
  TBLink(store, data, "D競走馬データ");
  auto db = DBOpn(store);
  EXPECT_THROW(db->Execute("DELETE * FROM D競走馬データ"), SqlError);
  // Either opening the dynaset or AddNew may throw; the test accepts both, as long as no row can
  // be added.
  EXPECT_THROW(db->openDynaset("D競走馬データ")->AddNew(), SqlError);
  auto source = DBOpn(data);
  // Counting through a direct connection to the source shows that the refused DELETE left the row
  // in the file itself.
  EXPECT_EQ(count(*source, "D競走馬データ"), "1");
}

TEST_F(DbLink, MissingSourceLeavesNoLinkAndNoError) {
  const std::string missing = app.file("nowhere/velk_data.mdb");
  // Neither the folder nor the file exists, so this covers a source that cannot be opened, while
  // the next call covers one that opens but lacks the table.
  TBLink(store, missing, "D競走馬データ");
  const std::string data = makeSource("velk_data.mdb", "D競走馬データ", 1);
  TBLink(store, data, "D番組データ");  // a table the source does not hold

  auto db = DBOpn(store);
  EXPECT_FALSE(db->tableExists("D競走馬データ"));
  EXPECT_FALSE(db->tableExists("D番組データ"));
  // SQLite creates a missing file on a plain open, so this guards against linking leaving an empty
  // database behind.
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_THAT(test::loggedErrors(), SizeIs(0));
}

TEST_F(DbLink, RelinkingFollowsTheNewSource) {
  const std::string oldData = makeSource("old.mdb", "D競走馬データ", 1);
  TBLink(store, oldData, "D競走馬データ");
  std::filesystem::create_directory(app.file("new"));
  const std::string newData = makeSource("new/velk_data.mdb", "D競走馬データ", 4);
  TBLink(store, newData, "D競走馬データ");
  auto db = DBOpn(store);
  // The old source has 1 row and the new one 4, so "4" shows that the second link replaced the
  // first instead of being ignored.
  EXPECT_EQ(count(*db, "D競走馬データ"), "4");
}

TEST_F(DbLink, SourceRemovedAfterLinkingLeavesTheLinkAbsent) {
  const std::string data = makeSource("velk_data.mdb", "D競走馬データ", 1);
  TBLink(store, data, "D競走馬データ");
  // The link is already recorded at this point; the file vanishes between linking and opening, so
  // DBOpn is what has to cope.
  std::filesystem::remove(data);
  auto db = DBOpn(store);
  ASSERT_TRUE(db);
  EXPECT_FALSE(db->tableExists("D競走馬データ"));
  // Opening the store must not bring the deleted source back as an empty file.
  EXPECT_FALSE(std::filesystem::exists(data));
}

TEST_F(DbLink, TablesOfOneSourceShareOneAttachment) {
  const std::string data = app.file("velk_data.mdb");
  {
    // The inner scope ends this connection before the source is linked.
    auto db = Connection::create(data);
    db->Execute("CREATE TABLE D番組データ (レースキー CHAR(8))");
    db->Execute("CREATE TABLE D成績データ (競走成績キー CHAR(16))");
  }
  TBLink(store, data, "D番組データ");
  TBLink(store, data, "D成績データ");
  auto db = DBOpn(store);
  auto list = db->openSnapshot("SELECT count(*) AS n FROM pragma_database_list");
  EXPECT_EQ(list->text("n"), "3");  // main, temp and the one source
  EXPECT_TRUE(db->tableExists("D番組データ"));
  EXPECT_TRUE(db->tableExists("D成績データ"));
}

TEST_F(DbLink, MoreSourcesThanSqliteAttachesAreReported) {
  // SQLite attaches at most 10 databases by default, so the eleventh source is one too many. Table
  // Ti gets i rows, which lets the count of T10 prove that it reads its own source.
  for (int i = 1; i <= 11; ++i) {
    const std::string table = "T" + std::to_string(i);
    TBLink(store, makeSource("source" + std::to_string(i) + ".mdb", table, i), table);
  }
  auto db = DBOpn(store);
  ASSERT_TRUE(db);
  EXPECT_EQ(count(*db, "T10"), "10");
  EXPECT_FALSE(db->tableExists("T11"));
  const auto errors = test::loggedErrors();
  // Exactly one entry is allowed: the ten links that fit must stay silent, and the one left out
  // must be named by its file.
  ASSERT_THAT(errors, SizeIs(1));
  EXPECT_THAT(errors[0].error.description, HasSubstr("source11.mdb"));
}

TEST_F(DbLink, LinkReplacesALocalTableOfTheSameName) {
  {
    auto db = DBOpn(store);
    db->Execute("CREATE TABLE D競走馬データ (古い列 LONG)");
  }
  TBLink(store, makeSource("velk_data.mdb", "D競走馬データ", 2), "D競走馬データ");
  auto db = DBOpn(store);
  // The local table had the single column 古い列, so seeing the source's three columns means the link
  // won and nothing local shadows it.
  EXPECT_EQ(db->columnNames("D競走馬データ"), (std::vector<std::string>{"レースキー", "馬番", "基準オッズ"}));
  EXPECT_EQ(count(*db, "D競走馬データ"), "2");
}

TEST_F(DbLink, LocalTablesCanBeAlteredWhileLinksAreOpen) {
  TBLink(store, makeSource("velk_data.mdb", "D競走馬データ", 1), "D競走馬データ");
  auto db = DBOpn(store);
  // Goes from two columns to three, back to two, then renames the table, all on a connection that
  // has a linked source open. The later count checks that the link outlives these schema changes.
  db->Execute("CREATE TABLE Tお気に入り該当馬 (競走成績キー CHAR(16), 名称 CHAR(50))");
  db->Execute("ALTER TABLE Tお気に入り該当馬 ADD COLUMN お気に入り名称 CHAR 255");
  db->Execute("ALTER TABLE Tお気に入り該当馬 DROP COLUMN 名称");
  db->Execute("ALTER TABLE Tお気に入り該当馬 RENAME TO T2");
  EXPECT_EQ(db->columnNames("T2"), (std::vector<std::string>{"競走成績キー", "お気に入り名称"}));
  EXPECT_EQ(count(*db, "D競走馬データ"), "1");
}

TEST(DbLinkSource, ResolvesToTheSourceItself) {
  EXPECT_EQ(resolveLinkSource("/data/velk_data.mdb"), "/data/velk_data.mdb");
}

}  // namespace
}  // namespace kv::db
