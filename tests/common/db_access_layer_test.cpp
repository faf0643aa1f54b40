/*
 * Exercises the database layer on real SQLite files: opening and creating stores, editing through
 * dynasets, reading through snapshots, summary properties, added columns and transactions. Tests
 * that need data build the same closed one-row store in their own temporary folder and open it
 * again. Two ways of failing are kept apart: the DB and TB helpers give a false result or a
 * message box and may write to the error log, while connections and recordsets throw SqlError with
 * a number. Several writes are checked through a second connection, which sees only what was
 * committed.
 */
#include "common/db/access_layer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "common/db/database_file.h"
#include "common/db/db_errors.h"
#include "common/db/snapshot_recordset.h"
#include "common/db/transaction.h"
#include "common/text/cp932.h"
#include "common/ui/scripted_ui.h"
#include "temp_app_folder.h"

namespace kv::db {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::SizeIs;

class DbAccessLayer : public ::testing::Test {
 protected:
  // The logger is reached through a global function, so it is pointed at a file in this test's
  // folder before anything can fail. The tests count logged entries exactly.
  void SetUp() override { errorLogger().LogFileName = app.file("db.log"); }

  // A store with one small table, closed again.
  std::string makeStore(const std::string& name = "store.mdb") {
    const std::string path = app.file(name);
    auto db = Connection::create(path);
    // Tests rely on 名称 being the key and on the single row below: a second 'a' must fail, and a
    // count of 2 after one insert includes this row.
    db->Execute("CREATE TABLE お気に入り (名称 CHAR(50), 表示 BIT, 勝率 SINGLE, コメント MEMO, PRIMARY KEY(名称))");
    db->Execute("INSERT INTO お気に入り VALUES ('a', True, 3.4, 'x')");
    // Closed before the path is handed out, so tests that lock the file, copy it or take away
    // write permission start with no connection holding it.
    db->Close();
    return path;
  }

  test::TempAppFolder app;
};

TEST_F(DbAccessLayer, DBOpnCreatesAMissingDatabase) {
  const std::string path = app.file("new.mdb");
  auto db = DBOpn(path);
  ASSERT_TRUE(db);
  EXPECT_TRUE(isDatabaseFile(path));
  EXPECT_GT(std::filesystem::file_size(path), 0u);
  EXPECT_THAT(test::loggedErrors(), SizeIs(0));
}

TEST_F(DbAccessLayer, DBOpnWithoutCreateReportsTheMissingFile) {
  const std::string path = app.file("missing.mdb");
  // With true as the second argument a missing file is an error, not a reason to create one.
  EXPECT_FALSE(DBOpn(path, true));
  EXPECT_FALSE(std::filesystem::exists(path));
  const auto errors = test::loggedErrors();
  ASSERT_THAT(errors, SizeIs(1));
  EXPECT_EQ(errors[0].procedure, "DBOpn");
  EXPECT_EQ(errors[0].error.number, err::kDbFileNotFound);
  EXPECT_THAT(errors[0].error.description, HasSubstr(path));
}

TEST_F(DbAccessLayer, DBOpcRefusesAnExistingFile) {
  const std::string path = makeStore();
  // Unlike DBOpn, DBOpc treats a file already at the path as an error.
  EXPECT_FALSE(DBOpc(path));
  const auto errors = test::loggedErrors();
  ASSERT_THAT(errors, SizeIs(1));
  EXPECT_EQ(errors[0].procedure, "DBOpc");
  EXPECT_EQ(errors[0].error.number, err::kDbExists);
}

TEST_F(DbAccessLayer, RowAddedThroughTBOpnIsReadByANewConnection) {
  const std::string path = makeStore();
  {
    // Recordset and connection both end with this block, so the read further down goes through a
    // new connection and proves that the row reached the file.
    auto db = DBOpn(path);
    auto rs = TBOpn(*db, "お気に入り");
    ASSERT_TRUE(rs);
    rs->AddNew();
    rs->setField("名称", std::string("b"));
    // SQL turns True into -1, so this 1 has to be stored as -1 or the where clause below would
    // miss row b.
    rs->setField("表示", std::int64_t{1});
    rs->setField("コメント", std::string(""));
    rs->Update();
    EXPECT_EQ(rs->RecordCount(), 2);
  }
  auto other = DBOpn(path);
  auto rs = TBOpr(*other, "select 名称, 表示, コメント from お気に入り where 表示=True order by 名称");
  ASSERT_TRUE(rs);
  std::vector<std::string> rows;
  for (; !rs->eof(); rs->MoveNext())
    rows.push_back(rs->text("名称") + "/" + rs->text("表示") + "/" + (isNull(rs->field("コメント")) ? "null" : rs->text("コメント")));
  // Any true flag is stored as -1; a zero-length text stays zero-length.
  EXPECT_THAT(rows, ElementsAre("a/-1/x", "b/-1/"));
}

TEST_F(DbAccessLayer, DynasetEditsAndDeletesByRow) {
  auto db = DBOpn(makeStore());
  db->Execute("INSERT INTO お気に入り VALUES ('b', False, 1, Null)");
  auto rs = TBOpn(*db, "select * from お気に入り where 名称 <> 'zz' order by 名称");
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->RecordCount(), 2);
  EXPECT_EQ(rs->text("名称"), "a");
  rs->Edit();
  rs->setField("コメント", std::string("edited"));
  EXPECT_EQ(rs->text("コメント"), "edited");  // the edit buffer is what the field shows
  rs->Update();
  rs->MoveNext();
  // The position stays on the deleted row: reading a field throws and the count drops from 2 to 1
  // at once, but MoveNext is still needed to reach the end.
  rs->Delete();
  EXPECT_THROW(rs->field("名称"), SqlError);
  EXPECT_EQ(rs->RecordCount(), 1);
  rs->MoveNext();
  EXPECT_TRUE(rs->eof());

  auto check = db->openSnapshot("select 名称, コメント from お気に入り");
  EXPECT_EQ(check->text("名称") + "/" + check->text("コメント"), "a/edited");
  check->MoveNext();
  EXPECT_TRUE(check->eof());
}

TEST_F(DbAccessLayer, DynasetRules) {
  auto db = DBOpn(makeStore());
  // The alias N replaces 名称 as the field's name in the recordset, with or without brackets.
  auto rs = db->openDynaset("SELECT f.名称 AS N, f.勝率 FROM お気に入り AS f WHERE f.名称 = 'a'");
  // Names match without regard to ASCII case; an alias is a name of its own.
  EXPECT_EQ(rs->fieldIndex("n"), 0);
  EXPECT_EQ(rs->fieldIndex("[N]"), 0);
  EXPECT_EQ(rs->text("N"), "a");
  // SINGLE columns read at single precision.
  EXPECT_EQ(rs->text("勝率"), "3.4");
  EXPECT_EQ(rs->fieldType(1), FieldType::Single);
  try {
    // A field can only be set between Edit or AddNew and Update; outside that the recordset
    // refuses with its own number.
    rs->setField("N", std::string("x"));
    FAIL();
  } catch (const SqlError& e) {
    EXPECT_EQ(e.number(), err::kUpdateWithoutEdit);
  }
  try {
    rs->field("nothing");
    FAIL();
  } catch (const SqlError& e) {
    EXPECT_EQ(e.number(), err::kFieldNotFound);
    EXPECT_THAT(e.what(), HasSubstr("nothing"));
  }
  rs->Edit();
  // Writing through the alias reaches the real column 名称. The row then no longer meets the WHERE
  // clause, yet the recordset stays usable.
  rs->setField("N", std::string("renamed"));
  rs->Update();
  EXPECT_EQ(db->openSnapshot("select 名称 from お気に入り")->text("名称"), "renamed");
  // Moves past the only row, where even a valid field index has no record to read.
  rs->MoveNext();
  try {
    rs->field(0);
    FAIL();
  } catch (const SqlError& e) {
    EXPECT_EQ(e.number(), err::kNoCurrentRecord);
  }
}

TEST_F(DbAccessLayer, DynasetOverSeveralTablesIsReadOnly) {
  auto db = DBOpn(makeStore());
  db->Execute("CREATE TABLE g (名称 CHAR(50), グループ CHAR(50))");
  db->Execute("INSERT INTO g VALUES ('a', 'G')");
  auto rs = db->openDynaset("SELECT お気に入り.名称, g.グループ FROM お気に入り INNER JOIN g ON お気に入り.名称 = g.名称");
  EXPECT_EQ(rs->text("グループ"), "G");
  try {
    // A joined row has no single table to add to, so reading works and writing is refused.
    rs->AddNew();
    FAIL();
  } catch (const SqlError& e) {
    EXPECT_EQ(e.number(), err::kReadOnly);
  }
  // A grouped row stands for several stored rows, so it cannot be edited even though only one
  // table is involved.
  EXPECT_THROW(db->openDynaset("select 名称 from お気に入り group by 名称")->Edit(), SqlError);
}

TEST_F(DbAccessLayer, AddNewOnAnEmptyDynasetKeepsItAtTheEnd) {
  auto db = DBOpn(makeStore());
  auto rs = db->openDynaset("select * from お気に入り where 名称 = 'new'");
  ASSERT_TRUE(rs->eof());
  rs->AddNew();
  rs->setField("名称", std::string("new"));
  rs->Update();
  // Update adds the row to the set without moving to it. The count goes from 0 to 1, but the
  // position stays at the end until MoveFirst.
  EXPECT_TRUE(rs->eof());
  EXPECT_EQ(rs->RecordCount(), 1);
  rs->MoveFirst();
  EXPECT_EQ(rs->text("名称"), "new");
  EXPECT_EQ(rs->text("勝率"), "");  // columns not set stay Null
}

TEST_F(DbAccessLayer, SnapshotStreamsAndDescribesItsFields) {
  auto db = DBOpn(makeStore());
  db->Execute("INSERT INTO お気に入り VALUES ('b', False, 1, Null)");
  auto rs = TBOpr(*db, "select 名称, 表示, 勝率, コメント, mid(名称,1,1) AS 頭 from お気に入り order by 名称");
  ASSERT_TRUE(rs);
  EXPECT_EQ(rs->RecordCount(), 1);  // rows read so far
  EXPECT_EQ(rs->fieldCount(), 5);
  EXPECT_EQ(rs->fieldType(0), FieldType::Text);
  EXPECT_EQ(rs->fieldType(1), FieldType::Boolean);
  EXPECT_EQ(rs->fieldType(2), FieldType::Single);
  EXPECT_EQ(rs->fieldType(3), FieldType::Memo);
  EXPECT_EQ(rs->fieldType(4), FieldType::Text);  // an expression: from its value
  EXPECT_EQ(rs->fieldName(4), "頭");
  // Each step reads one more row, so the count goes from 1 to 2; it is not the total of the result
  // until the end is reached.
  rs->MoveNext();
  EXPECT_EQ(rs->RecordCount(), 2);
  EXPECT_TRUE(isNull(rs->field("コメント")));
  EXPECT_EQ(rs->text("表示"), "0");
  rs->MoveNext();
  EXPECT_TRUE(rs->eof());
  // Snapshots are for reading only, whatever the SELECT behind them.
  EXPECT_THROW(rs->AddNew(), SqlError);
  // Going back works even after the end was reached.
  rs->MoveFirst();
  EXPECT_EQ(rs->text("名称"), "a");
}

TEST_F(DbAccessLayer, OpenSnapshotOfASmallResultLetsOthersWrite) {
  const std::string path = makeStore();
  auto db = DBOpn(path);
  db->Execute("INSERT INTO お気に入り (名称) VALUES ('b')");
  auto open = db->openSnapshot("select 名称 from お気に入り order by 名称");
  // Two rows lie within the read-ahead, so the snapshot standing on its first row must not hold a
  // lock that blocks the two writes below.
  ASSERT_FALSE(open->eof());  // on its first row of two
  EXPECT_TRUE(SetRegdata(path, "User", "x"));
  auto other = DBOpn(path);
  EXPECT_NO_THROW(other->Execute("INSERT INTO お気に入り (名称) VALUES ('c')"));
  // Row b was there when the snapshot opened and must still be readable after others have written.
  open->MoveNext();
  EXPECT_EQ(open->text("名称"), "b");
}

TEST_F(DbAccessLayer, LongSnapshotStreamsPastItsReadAhead) {
  auto db = DBOpn(makeStore());
  db->Execute("CREATE TABLE n (i LONG, t CHAR(10))");
  // More than twice the read-ahead, so the rows cannot all come from what was fetched at opening.
  const long rows = static_cast<long>(SnapshotRecordset::kReadAhead) * 2 + 500;
  // One transaction for all rows; otherwise SQLite would commit to disk after each insert and slow
  // the test badly.
  db->BeginTrans();
  auto insert = db->prepare("INSERT INTO n VALUES (?, ?)");
  for (long i = 0; i < rows; ++i) {
    insert.bind(1, std::int64_t{i});
    insert.bind(2, "r" + std::to_string(i));
    insert.step();
    // SQLite refuses new bindings on a statement that has been stepped and not reset, so the next
    // round depends on this call.
    insert.reset();
  }
  db->CommitTrans();
  auto rs = db->openSnapshot("select i, t from n order by i");
  long expected = 0;
  for (; !rs->eof(); rs->MoveNext(), ++expected) {
    ASSERT_EQ(rs->text("t"), "r" + std::to_string(expected));
    ASSERT_EQ(rs->field(0), Value(std::int64_t{expected}));
    // The count is the number of rows read so far: 1 on row r0, 2 on r1 and so on.
    ASSERT_EQ(rs->RecordCount(), expected + 1);
  }
  EXPECT_EQ(expected, rows);
  // Starting over also starts the count again, so it is 1 and not the full number of rows.
  rs->MoveFirst();
  EXPECT_EQ(rs->text("t"), "r0");
  EXPECT_EQ(rs->RecordCount(), 1);
}

TEST_F(DbAccessLayer, TBOpnWithMisspeltSqlWritesTheErrorAndTheSql) {
  auto db = DBOpn(makeStore());
  const std::string sql = "selct * from お気に入り";
  EXPECT_FALSE(TBOpn(*db, sql));
  const auto errors = test::loggedErrors();
  // A failing TBOpn writes two entries, first the error and then the SQL text as it was passed in.
  ASSERT_THAT(errors, SizeIs(2));
  EXPECT_EQ(errors[0].procedure, "TBOpn");
  EXPECT_THAT(errors[0].error.description, HasSubstr("syntax error"));
  EXPECT_EQ(errors[1].procedure, "TBOpn");
  EXPECT_EQ(errors[1].error.description, sql);
}

TEST_F(DbAccessLayer, TBOprWritesItsError) {
  auto db = DBOpn(makeStore());
  EXPECT_FALSE(TBOpr(*db, "select 無い列 from お気に入り"));
  const auto errors = test::loggedErrors();
  // TBOpr writes the error alone, without the second entry for the SQL that TBOpn adds.
  ASSERT_THAT(errors, SizeIs(1));
  EXPECT_EQ(errors[0].procedure, "TBOpr");
  EXPECT_THAT(errors[0].error.description, HasSubstr("無い列"));
}

TEST_F(DbAccessLayer, StoreLockedByAnotherProcessIsTriedTenTimes) {
  const std::string path = makeStore();
  int ready[2], release[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(release), 0);
  // The lock is held by a child process that opens its own connection after the fork, since a
  // SQLite connection must not be carried across one. The ready pipe tells the parent that the
  // lock is held; the release pipe tells the child to let go.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    const int rc = sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    // Reports whether the lock was really taken, so the parent stops here instead of testing
    // against an unlocked store.
    char c = rc == SQLITE_OK ? '1' : '0';
    (void)!write(ready[1], &c, 1);
    (void)!read(release[0], &c, 1);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Ends the child without exit handlers or output buffers copied from the parent, and keeps it
    // from running on into the rest of the test.
    _exit(0);
  }
  char locked = '0';
  // Blocks until the child has reported, so DBOpn cannot run before the lock exists.
  ASSERT_EQ(read(ready[0], &locked, 1), 1);
  ASSERT_EQ(locked, '1');

  EXPECT_FALSE(DBOpn(path));
  EXPECT_EQ(lastDBOpnAttempts(), kDBOpnAttempts);
  const auto errors = test::loggedErrors();
  // The attempts share one log entry, written for the call as a whole and not once per try.
  ASSERT_THAT(errors, SizeIs(1));
  EXPECT_EQ(errors[0].procedure, "DBOpn");
  EXPECT_TRUE(isLockError(errors[0].error.number));
  EXPECT_THAT(errors[0].error.description, HasSubstr(path));

  (void)!write(release[1], "x", 1);
  int status = 0;
  // Waits until the child has rolled back and closed its connection. Without this the next DBOpn
  // might still meet the lock and need more than one attempt.
  waitpid(child, &status, 0);
  EXPECT_TRUE(DBOpn(path));
  EXPECT_EQ(lastDBOpnAttempts(), 1);
}

TEST_F(DbAccessLayer, FileThatIsNotADatabaseIsNamedAndLeftAlone) {
  const std::string path = app.file("KVAnalyze.mdb");
  std::string bytes(8192, '\0');
  // The fixed seed gives the same bytes on each run, so the file is reliably not a database.
  std::mt19937 random(7);
  for (char& c : bytes) c = static_cast<char>(random());
  writeFileBytes(path, bytes);

  EXPECT_FALSE(isDatabaseFile(path));
  EXPECT_FALSE(DBOpn(path));
  const auto errors = test::loggedErrors();
  ASSERT_THAT(errors, SizeIs(1));
  EXPECT_EQ(errors[0].procedure, "DBOpn");
  EXPECT_EQ(errors[0].error.number, err::kNotADatabase);
  EXPECT_THAT(errors[0].error.description, HasSubstr(path));
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both 8192-byte texts on failure.
  EXPECT_TRUE(readFileBytes(path) == bytes) << "the file changed";
  // Even the failed attempt to open must leave no journal beside a file that is not ours.
  EXPECT_FALSE(std::filesystem::exists(path + "-journal"));
}

TEST_F(DbAccessLayer, ReadOnlyStoreOpensButRefusesWrites) {
  const std::string path = makeStore();
  // Removes the write bits for owner, group and others, so no class of user keeps write
  // permission.
  std::filesystem::permissions(path, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                         std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  const std::string before = readFileBytes(path);
  // Opening does not fail for lack of write permission; the connection falls back to read-only and
  // refuses at the first write.
  auto db = DBOpn(path);
  ASSERT_TRUE(db);
  EXPECT_TRUE(db->isReadOnly());
  EXPECT_EQ(db->openSnapshot("select 名称 from お気に入り")->text("名称"), "a");
  try {
    db->Execute("INSERT INTO お気に入り (名称) VALUES ('z')");
    FAIL() << "a read-only store took a write";
  } catch (const SqlError& e) {
    EXPECT_EQ(e.number(), err::kReadOnly);
    EXPECT_THAT(e.what(), HasSubstr("読み取り専用"));
    EXPECT_THAT(e.what(), HasSubstr(path));
  }
  EXPECT_FALSE(SetRegdata(path, "User", "x"));
  EXPECT_TRUE(readFileBytes(path) == before) << "the store changed";
}

TEST_F(DbAccessLayer, SummaryPropertiesAreCreatedOnFirstWrite) {
  const std::string path = makeStore();
  // A property that was never written reads as empty text and logs nothing.
  EXPECT_EQ(GetRegdata(path, "User"), "");
  EXPECT_TRUE(SetRegdata(path, "User", "山田"));
  EXPECT_EQ(GetRegdata(path, "User"), "山田");
  // Property names are found without regard to case.
  EXPECT_EQ(GetRegdata(path, "user"), "山田");
  EXPECT_TRUE(SetRegdata(path, "Version", "なし"));  // a value that happens to be the placeholder
  EXPECT_TRUE(SetRegdata(path, "Version", "1.2.70"));
  EXPECT_EQ(GetRegdata(path, "Version"), "1.2.70");
  // An empty value can be stored, but reads the same as a missing one.
  EXPECT_TRUE(SetRegdata(path, "DBDir", ""));
  EXPECT_EQ(GetRegdata(path, "DBDir"), "");
  EXPECT_THAT(test::loggedErrors(), SizeIs(0));

  // The properties travel with the file.
  const std::string copy = app.file("copy.mdb");
  std::filesystem::copy_file(path, copy);
  EXPECT_EQ(GetRegdata(copy, "User"), "山田");
}

TEST_F(DbAccessLayer, TBAddFldAddsColumnsByJapaneseTypeName) {
  auto db = DBOpn(makeStore());
  ScriptedUi ui;
  // The size argument carries a length for text and "-" for types that have none. Type names are
  // matched as given here, with half-width katakana in ﾃｷｽﾄ型 and ﾒﾓ型.
  TBAddFld(*db, "お気に入り", "登録日時", "日付型", "-", ui);
  TBAddFld(*db, "お気に入り", "作者名", "ﾃｷｽﾄ型", "50", ui);
  TBAddFld(*db, "お気に入り", "レース件数", "数値型 (長整数)", "4", ui);
  TBAddFld(*db, "お気に入り", "平均頭数", "数値型 (単精度浮動小数点)", "4", ui);
  TBAddFld(*db, "お気に入り", "備考", "ﾒﾓ型", "-", ui);
  EXPECT_THAT(ui.messages, SizeIs(0));

  // A bare table name is accepted in place of a SELECT and opens the whole table.
  auto rs = db->openDynaset("お気に入り");
  const int date = rs->fieldIndex("登録日時");
  ASSERT_GE(date, 0);
  EXPECT_EQ(rs->fieldType(date), FieldType::Date);
  EXPECT_EQ(rs->fieldType(rs->fieldIndex("作者名")), FieldType::Text);
  EXPECT_EQ(rs->fieldType(rs->fieldIndex("レース件数")), FieldType::Long);
  EXPECT_EQ(rs->fieldType(rs->fieldIndex("平均頭数")), FieldType::Single);
  EXPECT_EQ(rs->fieldType(rs->fieldIndex("備考")), FieldType::Memo);
  rs->Edit();
  rs->setField("登録日時", std::string("2024/11/10 09:30:00"));
  rs->setField("作者名", std::string(""));
  // Leading zeros show that an added memo column keeps text as text; a numeric column would turn
  // this into 7.
  rs->setField("備考", std::string("007"));
  rs->Update();
  // A bound without a time still finds 09:30 on that day, and the empty 作者名 is found by = '', so
  // it was not stored as Null.
  auto check = db->openSnapshot("select * from お気に入り where 登録日時 >= '2024/11/10' and 作者名 = ''");
  ASSERT_FALSE(check->eof());
  EXPECT_EQ(check->text("登録日時"), "2024/11/10 09:30:00");
  EXPECT_EQ(check->text("備考"), "007");
}

TEST_F(DbAccessLayer, TBAddFldShowsItsFailureAndLogsNothing) {
  auto db = DBOpn(makeStore());
  ScriptedUi ui;
  // Fails on a type name that is not known; the next call fails on a column that already exists.
  // Each failure shows its own box and nothing reaches the log.
  TBAddFld(*db, "お気に入り", "x", "通貨型", "-", ui);
  TBAddFld(*db, "お気に入り", "名称", "ﾃｷｽﾄ型", "50", ui);
  ASSERT_THAT(ui.messages, SizeIs(2));
  EXPECT_THAT(ui.messages[0].text, HasSubstr("通貨型"));
  EXPECT_EQ(ui.messages[0].buttons, MsgButtons::OK);
  EXPECT_THAT(ui.messages[1].text, HasSubstr("名称"));
  EXPECT_THAT(test::loggedErrors(), SizeIs(0));
}

TEST_F(DbAccessLayer, TransactionsCommitAndRollBack) {
  auto db = DBOpn(makeStore());
  db->BeginTrans();
  EXPECT_TRUE(db->inTransaction());
  EXPECT_EQ(db->Execute("delete * from お気に入り"), 1);
  EXPECT_EQ(db->RecordsAffected(), 1);
  db->Rollback();
  EXPECT_FALSE(db->inTransaction());
  EXPECT_EQ(db->openSnapshot("select count(*) AS n from お気に入り")->text("n"), "1");

  db->BeginTrans();
  db->Execute("INSERT INTO お気に入り (名称) VALUES ('b')");
  // An inner transaction: its Rollback undoes c alone and leaves the outer one open, so
  // CommitTrans still keeps b. With a that makes 2 rows.
  db->BeginTrans();
  db->Execute("INSERT INTO お気に入り (名称) VALUES ('c')");
  db->Rollback();
  db->CommitTrans();
  // Counting on another connection proves the commit, since uncommitted rows are visible only to
  // the one that wrote them.
  auto other = DBOpn(app.file("store.mdb"));
  EXPECT_EQ(other->openSnapshot("select count(*) AS n from お気に入り")->text("n"), "2");
}

// The guard ends every transaction it began: committed, or rolled back when
// its block is left by any exception (not only a KvError) or a return.
TEST_F(DbAccessLayer, TransactionGuardRollsBackUnlessCommitted) {
  auto db = DBOpn(makeStore());
  // Counts on the writing connection, which would also see uncommitted rows. That is why the
  // checks below look at inTransaction too.
  const auto count = [&] { return db->openSnapshot("select count(*) AS n from お気に入り")->text("n"); };
  const auto insert = [&](const char* name) {
    db->Execute(std::string("INSERT INTO お気に入り (名称) VALUES ('") + name + "')");
  };

  EXPECT_THROW(
      {
        Transaction transaction(*db);
        insert("b");
        throw std::runtime_error("not a KvError");
      },
      std::runtime_error);
  EXPECT_FALSE(db->inTransaction());
  EXPECT_EQ(count(), "1");

  {
    Transaction outer(*db);
    insert("d");
    {
      Transaction inner(*db);  // a savepoint: only its own rows go
      insert("e");
    }
    // Keeps d, while e went when inner was left without a commit: a and d make 2.
    outer.commit();
    EXPECT_FALSE(outer.isOpen());
  }
  EXPECT_FALSE(db->inTransaction());
  EXPECT_EQ(count(), "2");

  Transaction cancelled(*db);
  insert("f");
  // Takes effect at once and not at the end of the scope, so the checks below already see the
  // transaction closed.
  cancelled.rollback();
  EXPECT_FALSE(db->inTransaction());
  EXPECT_EQ(count(), "2");
}

TEST_F(DbAccessLayer, DuplicateKeyHasItsOwnNumber) {
  auto db = DBOpn(makeStore());
  try {
    db->Execute("INSERT INTO お気に入り (名称) VALUES ('a')");
    FAIL();
  } catch (const SqlError& e) {
    EXPECT_EQ(e.number(), err::kDuplicateValue);
    // The exception carries the statement that failed, so a caller can report it.
    EXPECT_EQ(e.sql(), "INSERT INTO お気に入り (名称) VALUES ('a')");
  }
}

}  // namespace
}  // namespace kv::db
