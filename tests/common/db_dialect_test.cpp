/*
 * Checks the translation of the suite's SQL dialect into SQLite's, first as text and then by
 * running it. The table pairs statements with the exact text expected, and the tests after it send
 * the dialect to a real connection, where translation and added functions work together. Both
 * halves are needed: the text shows that names, quoted values and already valid SQL stay
 * untouched, while the runs show that results match, such as flags reading as -1. When a new
 * statement shape is used, it belongs in the table.
 */
#include "common/db/dialect.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/db/connection.h"
#include "common/errors.h"
#include "temp_app_folder.h"

namespace kv::db {
namespace {

// The texts are compared exactly, spacing and letter case included. A translation therefore
// replaces single pieces and leaves the rest alone: in "表示 = false OR 表示=TRUE" only the two flag
// words change, to 0 and -1.
struct Translation {
  // Quotes and brackets protect their content, so 'True' and [True] stay. Double-quoted text
  // becomes single-quoted, because SQLite reads double quotes as names first: "a'b" turns into
  // 'a''b', with the inner quote doubled. left and right become kv_left and kv_right, as both
  // words are join keywords in SQLite.
  const char* engine;
  // In Like patterns * becomes %, ? becomes _, and a literal % gets a backslash and an ESCAPE
  // clause. A pattern with # or a list such as [!ab] switches to GLOB, because LIKE has no digit
  // or list classes. A slash becomes *1.0/ since SQLite divides whole numbers to a whole number.
  const char* sqlite;
};

// Every statement shape the suite sends, with the text SQLite is given.
// Shapes SQLite accepts as they stand must come through unchanged.
const Translation kTranslations[] = {
    // Tables as the store's start-up creates them.
    {"CREATE TABLE 色設定   (回収率値 LONG , 回収率色 LONG,勝率値 LONG,勝率色 LONG )",
     "CREATE TABLE 色設定   (回収率値 LONG , 回収率色 LONG,勝率値 LONG,勝率色 LONG )"},
    {"CREATE TABLE 分析結果表示設定   (項目名 CHAR(50),表示順 LONG,サイズ SINGLE ,PRIMARY KEY(項目名 ))",
     "CREATE TABLE 分析結果表示設定   (項目名 CHAR(50),表示順 LONG,サイズ SINGLE ,PRIMARY KEY(項目名 ))"},
    {"CREATE TABLE T (レースキー CHAR(8),馬番 CHAR(2),勝率 SINGLE,CONSTRAINT PRIKEY PRIMARY KEY (レースキー,馬番))",
     "CREATE TABLE T (レースキー CHAR(8),馬番 CHAR(2),勝率 SINGLE,CONSTRAINT PRIKEY PRIMARY KEY (レースキー,馬番))"},
    {"CREATE TABLE お気に入り (名称 CHAR(50), 表示 BIT, 条件 MEMO, コメント memo)",
     "CREATE TABLE お気に入り (名称 CHAR(50), 表示 BIT, 条件 LONGTEXT, コメント LONGTEXT)"},
    // Columns added later.
    {"ALTER TABLE お気に入り ADD COLUMN 表示 BIT", "ALTER TABLE お気に入り ADD COLUMN 表示 BIT"},
    {"ALTER TABLE Tお気に入り該当馬 ADD COLUMN お気に入り名称 CHAR 255",
     "ALTER TABLE Tお気に入り該当馬 ADD COLUMN お気に入り名称 CHAR(255)"},
    {"ALTER TABLE T ADD COLUMN 備考 MEMO", "ALTER TABLE T ADD COLUMN 備考 LONGTEXT"},
    {"ALTER TABLE Tお気に入り該当馬 DROP COLUMN 名称", "ALTER TABLE Tお気に入り該当馬 DROP COLUMN 名称"},
    {"ALTER TABLE T ADD COLUMN 勝率順位 INTEGER", "ALTER TABLE T ADD COLUMN 勝率順位 INTEGER"},
    // Deleting.
    {"delete * from Sアドイン項目管理 Where ソフトID='KVFavorites'",
     "delete from Sアドイン項目管理 Where ソフトID='KVFavorites'"},
    {"DELETE お気に入り.* FROM お気に入り", "DELETE FROM お気に入り"},
    {"delete FROM T本日のお気に入り", "delete FROM T本日のお気に入り"},
    // Flags.
    {"update お気に入り set 表示=True", "update お気に入り set 表示=-1"},
    {"UPDATE お気に入り SET 表示=-1", "UPDATE お気に入り SET 表示=-1"},
    {"select * from お気に入り where 表示=True", "select * from お気に入り where 表示=-1"},
    {"SELECT * FROM T WHERE 表示 = false OR 表示=TRUE", "SELECT * FROM T WHERE 表示 = 0 OR 表示=-1"},
    // Texts and names are never touched.
    {"SELECT * FROM T WHERE 名称='True' AND [True]=1", "SELECT * FROM T WHERE 名称='True' AND [True]=1"},
    {"SELECT * FROM T WHERE 名称='it''s * ?'", "SELECT * FROM T WHERE 名称='it''s * ?'"},
    {"SELECT 総件数,[１着件数],[２着件数] FROM お気に入り", "SELECT 総件数,[１着件数],[２着件数] FROM お気に入り"},
    {"SELECT * FROM T WHERE 名称=\"a'b\"", "SELECT * FROM T WHERE 名称='a''b'"},
    // Functions.
    {"select 開催場所,mid(レースキー,1,2) AS BA from T本日のお気に入り group by 開催場所,mid(レースキー,1,2) order by 開催場所",
     "select 開催場所,mid(レースキー,1,2) AS BA from T本日のお気に入り group by 開催場所,mid(レースキー,1,2) order by 開催場所"},
    {"SELECT left(T番組データ.レースキー,2) AS 開催場所, right(T番組データ.レースキー,2) AS R FROM T番組データ",
     "SELECT kv_left(T番組データ.レースキー,2) AS 開催場所, kv_right(T番組データ.レースキー,2) AS R FROM T番組データ"},
    {"SELECT Mid$(a, 2) , LEFT (a,1) FROM T", "SELECT Mid(a, 2) , kv_left (a,1) FROM T"},
    {"SELECT * FROM A WHERE INT(A.x) > INT(A.y_1) + 1", "SELECT * FROM A WHERE INT(A.x) > INT(A.y_1) + 1"},
    {"SELECT * FROM A WHERE A.x Is Null", "SELECT * FROM A WHERE A.x Is Null"},
    // Joins, grouping, ordering.
    {"SELECT D番組データ.レースキー FROM ((D番組データ INNER JOIN D競走馬データ ON D番組データ.レースキー = "
     "D競走馬データ.レースキー) LEFT JOIN D払戻情報データ ON D番組データ.レースキー = D払戻情報データ.レースキー) "
     "LEFT JOIN D成績データ ON D競走馬データ.競走成績キー = D成績データ.競走成績キー",
     "SELECT D番組データ.レースキー FROM ((D番組データ INNER JOIN D競走馬データ ON D番組データ.レースキー = "
     "D競走馬データ.レースキー) LEFT JOIN D払戻情報データ ON D番組データ.レースキー = D払戻情報データ.レースキー) "
     "LEFT JOIN D成績データ ON D競走馬データ.競走成績キー = D成績データ.競走成績キー"},
    {"T番組データ.レースキー in (select D番組データ.レースキー FROM D番組データ WHERE x=1 group by "
     "D番組データ.レースキー HAVING COUNT(D競走馬データ.馬番) >3)",
     "T番組データ.レースキー in (select D番組データ.レースキー FROM D番組データ WHERE x=1 group by "
     "D番組データ.レースキー HAVING COUNT(D競走馬データ.馬番) >3)"},
    {"select MAX(年月日) AS MAXYMD from T番組データ", "select MAX(年月日) AS MAXYMD from T番組データ"},
    {"select 年月日 from T本日のお気に入り group by 年月日 order by 年月日 desc",
     "select 年月日 from T本日のお気に入り group by 年月日 order by 年月日 desc"},
    // Arithmetic and joining texts as the engine does them.
    {"SELECT 単配当合計 / 総件数 FROM T", "SELECT 単配当合計 *1.0/ 総件数 FROM T"},
    {"SELECT 父馬コード&母父馬コード FROM 血統データ", "SELECT 父馬コード||母父馬コード FROM 血統データ"},
    {"INSERT INTO 分析結果表示設定 VALUES ('[１着件数]' , 2,10 )",
     "INSERT INTO 分析結果表示設定 VALUES ('[１着件数]' , 2,10 )"},
    // Like patterns.
    {"SELECT * FROM T WHERE 馬名 Like '*ロ?'", "SELECT * FROM T WHERE 馬名 Like '%ロ_'"},
    {"SELECT * FROM T WHERE 馬名 Not Like \"A*\"", "SELECT * FROM T WHERE 馬名 Not Like 'A%'"},
    {"SELECT * FROM T WHERE c Like '10%*'", "SELECT * FROM T WHERE c Like '10\\%%' ESCAPE '\\'"},
    {"SELECT * FROM T WHERE c Like 'a[*]b'", "SELECT * FROM T WHERE c Like 'a*b'"},
    {"SELECT * FROM T WHERE c Like 'R#*'", "SELECT * FROM T WHERE c GLOB 'R[0-9]*'"},
    {"SELECT * FROM T WHERE c Like '[!ab]?'", "SELECT * FROM T WHERE c GLOB '[^ab]?'"},
};

TEST(DbDialect, TranslatesEveryStatementShape) {
  // The engine text is printed on failure, because the table entries have no names.
  for (const auto& t : kTranslations) EXPECT_EQ(translateSql(t.engine), t.sqlite) << t.engine;
}

// Tells a plain table name from a statement: outer spaces and brackets are stripped from a name,
// while a SELECT or an empty text gives an empty result.
TEST(DbDialect, BareTableNames) {
  EXPECT_EQ(bareTableName("Sアドイン項目管理"), "Sアドイン項目管理");
  EXPECT_EQ(bareTableName(" [お気に入り] "), "お気に入り");
  EXPECT_EQ(bareTableName("select * from 色設定"), "");
  EXPECT_EQ(bareTableName(""), "");
}

// The same shapes, run: each statement of the suite's dialect must be
// accepted by a real connection and do what it says.
class DbDialectRun : public ::testing::Test {
 protected:
  void SetUp() override {
    errorLogger().LogFileName = app.file("db.log");
    db = Connection::create(app.file("store.mdb"));
  }
  std::string one(const std::string& sql) {
    auto rs = db->openSnapshot(sql);
    return rs->eof() ? std::string("<none>") : toText(rs->field(0));
  }

  test::TempAppFolder app;
  ConnectionPtr db;
};

TEST_F(DbDialectRun, StoreStatementsRun) {
  db->Execute("CREATE TABLE 分析結果表示設定   (項目名 CHAR(50),表示順 LONG,サイズ SINGLE ,PRIMARY KEY(項目名 ))");
  db->Execute("INSERT INTO 分析結果表示設定 VALUES ('[１着件数]' , 2,10 )");
  // SQLite derives a column's conversion rule from its type name. MEMO would count as numeric and
  // store '0123' as 123; LONGTEXT contains TEXT and keeps the zero.
  db->Execute("CREATE TABLE お気に入り (名称 CHAR(50), グループ名 CHAR(50), 条件 MEMO, CONSTRAINT PK PRIMARY KEY (名称))");
  db->Execute("INSERT INTO お気に入り (名称, グループ名, 条件) VALUES ('a', 'g', '0123')");
  db->Execute("INSERT INTO お気に入り (名称, グループ名, 条件) VALUES ('b', 'g', 'x')");
  db->Execute("ALTER TABLE お気に入り ADD COLUMN 表示 BIT");
  // Execute gives the number of rows changed, here both. The column was added after the inserts,
  // so the flags were Null until now.
  EXPECT_EQ(db->Execute("update お気に入り set 表示=True"), 2);
  EXPECT_EQ(one("select count(*) from お気に入り where 表示=True"), "2");
  EXPECT_EQ(one("select 表示 from お気に入り where 名称='a'"), "-1");
  // A memo keeps its text as written (no numeric conversion).
  EXPECT_EQ(one("select 条件 from お気に入り where 名称='a'"), "0123");

  db->Execute("CREATE TABLE Tお気に入り該当馬 (競走成績キー CHAR(16), 名称 CHAR(50))");
  // The length without parentheses is the dialect's form and is rewritten to CHAR(255).
  db->Execute("ALTER TABLE Tお気に入り該当馬 ADD COLUMN お気に入り名称 CHAR 255");
  db->Execute("ALTER TABLE Tお気に入り該当馬 DROP COLUMN 名称");
  EXPECT_EQ(db->columnNames("Tお気に入り該当馬"), (std::vector<std::string>{"競走成績キー", "お気に入り名称"}));

  EXPECT_EQ(db->Execute("delete * from お気に入り Where 名称='b'"), 1);
  // A name in brackets with a full-width digit has to work both as an alias and as a column; the 2
  // is the 表示順 inserted above.
  EXPECT_EQ(one("select [１着件数] from (select 表示順 AS [１着件数] from 分析結果表示設定)"), "2");
  EXPECT_EQ(one("select グループ名 from お気に入り group by グループ名 HAVING COUNT(名称) = 1"), "g");
  EXPECT_EQ(one("select MAX(名称) AS M from お気に入り"), "a");
}

TEST_F(DbDialectRun, JoinsInParenthesesRun) {
  db->Execute("CREATE TABLE D番組データ (レースキー CHAR(8), 年月日 CHAR(8))");
  db->Execute("CREATE TABLE D競走馬データ (レースキー CHAR(8), 馬番 CHAR(2), 競走成績キー CHAR(16))");
  db->Execute("CREATE TABLE D払戻情報データ (レースキー CHAR(8), 単勝払戻１ LONG)");
  db->Execute("CREATE TABLE D成績データ (競走成績キー CHAR(16), 着順 LONG)");
  db->Execute("INSERT INTO D番組データ VALUES ('05241101', '20241110')");
  // One race with two horses, of which only k2 gets a result, and no payout at all. The left joins
  // must keep both horses, with Null where nothing matches.
  db->Execute("INSERT INTO D競走馬データ VALUES ('05241101', '01', 'k1')");
  db->Execute("INSERT INTO D競走馬データ VALUES ('05241101', '02', 'k2')");
  db->Execute("INSERT INTO D成績データ VALUES ('k2', 1)");
  const std::string from =
      " FROM ((D番組データ INNER JOIN D競走馬データ ON D番組データ.レースキー = D競走馬データ.レースキー) "
      "LEFT JOIN D払戻情報データ ON D番組データ.レースキー = D払戻情報データ.レースキー) "
      "LEFT JOIN D成績データ ON D競走馬データ.競走成績キー = D成績データ.競走成績キー";
  // Horse 01 has no result row, so its 着順 is Null.
  EXPECT_EQ(one("SELECT D競走馬データ.馬番" + from + " WHERE D成績データ.着順 Is Null"), "01");
  // INT of Null is Null and not an error, so horse 01 drops out and 02 remains.
  EXPECT_EQ(one("SELECT D競走馬データ.馬番" + from + " WHERE INT(D成績データ.着順) = 1 ORDER BY D競走馬データ.馬番 desc"),
            "02");
  // The two horses make the race pass COUNT > 1, and grouping gives its key once, so one race is
  // counted.
  EXPECT_EQ(one("SELECT count(*) FROM D番組データ WHERE D番組データ.レースキー in (select D番組データ.レースキー" + from +
                " group by D番組データ.レースキー HAVING COUNT(D競走馬データ.馬番) >1)"),
            "1");
  EXPECT_EQ(one("SELECT left(レースキー,2) AS 場 FROM D番組データ"), "05");
}

TEST_F(DbDialectRun, LikePatternsMatchAsTheEngineMatches) {
  db->Execute("CREATE TABLE T (c CHAR(20))");
  // Each value is there to catch a wrong match: 'A%C' and '10%OFF' hold SQLite's own wildcard,
  // 'a*b' the dialect's, and 'RAX' differs from 'R1X' only in the digit.
  for (const char* v : {"ABC", "abd", "A%C", "10%OFF", "R1X", "RAX", "a*b", "xyz"})
    db->Execute(std::string("INSERT INTO T VALUES ('") + v + "')");
  auto matches = [&](const std::string& pattern) {
    auto rs = db->openSnapshot("SELECT c FROM T WHERE c Like '" + pattern + "' ORDER BY c");
    std::string out;
    for (; !rs->eof(); rs->MoveNext()) out += (out.empty() ? "" : ",") + rs->text("c");
    return out;
  };
  EXPECT_EQ(matches("a?c"), "A%C,ABC");      // ? is one character, case does not matter
  // Left as a wildcard, the % would also let in ABC, abd and a*b.
  EXPECT_EQ(matches("A%*"), "A%C");          // % is itself
  EXPECT_EQ(matches("10%*"), "10%OFF");
  EXPECT_EQ(matches("R#*"), "R1X");          // # is a digit
  EXPECT_EQ(matches("a[*]b"), "a*b");        // [*] is a star
  // Lists go through GLOB, which respects case, so abd and a*b fall out while ABC and A%C stay.
  EXPECT_EQ(matches("[!a]*"), "10%OFF,A%C,ABC,R1X,RAX,xyz");  // case-sensitive list: only lower a is excluded
}

TEST_F(DbDialectRun, EngineFunctions) {
  // Each expression runs as a SELECT of its own, without a table, and its result is compared as
  // text.
  struct Case {
    const char* expression;
    const char* result;
  };
  // The less obvious rules: INT rounds down, so -2.5 gives -3, while fix cuts towards zero and
  // gives -2. clng rounds halves to the even number, 2.5 to 2 and 3.5 to 4. instr ignores case
  // unless its last argument is 0, and from start 4 it still counts from the beginning, giving 5.
  // IS NULL gives SQLite's own 1, whereas the word True gives -1. 10/4/5 runs from left to right:
  // 2.5, then 0.5.
  const Case cases[] = {
      {"mid('05241101',7,2)", "01"},
      {"mid('05241101',7)", "01"},
      {"mid('東京競馬場',3,2)", "競馬"},
      {"mid('abc',5,1)", ""},
      {"mid(12345,2,3)", "234"},
      {"mid(NULL,1,1) IS NULL", "1"},
      {"left('東京競馬場',2)", "東京"},
      {"right('05241101',2)", "01"},
      {"right('ab',5)", "ab"},
      {"INT(2.7)", "2"},
      {"INT(-2.5)", "-3"},
      {"INT('05')", "5"},
      {"INT(NULL) IS NULL", "1"},
      {"fix(-2.5)", "-2"},
      {"iif(1=1,'y','n')", "y"},
      {"iif(NULL,'y','n')", "n"},
      {"val('12ab')", "12"},
      {"val(' 1 2.5x')", "12.5"},
      {"val('')", "0"},
      {"nz(NULL,0)", "0"},
      {"nz(NULL)", ""},
      {"nz('a','b')", "a"},
      {"len('東京')", "2"},
      {"instr('東京競馬場','競馬')", "3"},
      {"instr(4,'abcabc','B')", "5"},
      {"instr(1,'abc','B',0)", "0"},
      {"instr('abc','')", "1"},
      {"ucase('aB')", "AB"},
      {"cstr(3.5)", "3.5"},
      {"clng(2.5)", "2"},
      {"clng(3.5)", "4"},
      {"True", "-1"},
      {"False", "0"},
      {"7/2", "3.5"},
      {"10/4/5", "0.5"},
      {"'東京'&'11R'", "東京11R"},
  };
  for (const auto& c : cases) EXPECT_EQ(one(std::string("SELECT ") + c.expression), c.result) << c.expression;
}

TEST_F(DbDialectRun, BadFunctionArgumentsFailTheStatement) {
  try {
    // Positions count from 1, so 0 is a bad argument. A start past the end, by contrast, gives
    // empty text.
    one("SELECT mid('abc',0,1)");
    FAIL() << "mid with start 0 ran";
  } catch (const SqlError& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("引数が不正"));
    // The error carries the statement along with the function's message.
    EXPECT_EQ(e.sql(), "SELECT mid('abc',0,1)");
  }
  // Text that is no number fails the statement instead of counting as 0; INT('05') above gives 5.
  EXPECT_THROW(one("SELECT INT('abc')"), SqlError);
}

TEST_F(DbDialectRun, OnlyOneStatementRuns) {
  db->Execute("CREATE TABLE T (c CHAR(5))");
  // The whole text is refused before its first part runs: the table still exists and, as the count
  // of 0 shows, the insert did not happen either.
  EXPECT_THROW(db->Execute("INSERT INTO T VALUES ('a'); DROP TABLE T"), SqlError);
  EXPECT_TRUE(db->tableExists("T"));
  EXPECT_EQ(one("SELECT count(*) FROM T"), "0");
}

}  // namespace
}  // namespace kv::db
