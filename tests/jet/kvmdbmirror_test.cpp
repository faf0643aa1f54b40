// The mirroring program on the shared Jet fixtures: every table, value and
// index it must carry over, its progress lines, and its answers to damaged
// or missing sources.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/db/mirror_child.h"
#include "tools/kvmdbmirror/mirror_error.h"
#include "tools/kvmdbmirror/mirror_run.h"
#include "tests/jet/jet_test_support.h"
#include "tests/support/temp_dir.h"

namespace kv::test {
namespace {

// exitCode stays -1 unless the program ended by exiting, so a run that ended otherwise matches
// none of the codes expected below (0, 2, 3 and 4).
struct ToolRun {
  int exitCode = -1;
  std::vector<std::string> lines;
  std::string errorOutput;
};

ToolRun runTool(const std::vector<std::string>& arguments) {
  ToolRun result;
  // Each line arrives as a view and is copied into a string at once, so the result does not depend
  // on how long the caller's buffer lives.
  auto run = db::runChild(
      mirrorProgram(), arguments, [&](std::string_view line) { result.lines.emplace_back(line); }, nullptr, nullptr);
  result.exitCode = run.end == db::ChildRun::End::Exited ? run.exitCode : -1;
  result.errorOutput = run.errorOutput;
  return result;
}

// Each fixture is mirrored once for all the value checks.
class MirroredFixtures {
 public:
  // Returns the path of the fixture's mirror, running the program on the first request and
  // answering from the map afterwards. Without the fixture the result is empty and nothing is
  // recorded. A failed run is recorded all the same: EXPECT_EQ reports it in the test that asked
  // first, and the program is not run again for the others.
  static std::string mirrorOf(const std::string& fixtureName) {
    // A function-local static lives until the process ends, and its temporary folder with it, so
    // the mirrors outlast the single tests that share them.
    static MirroredFixtures instance;
    auto it = instance.mirrors_.find(fixtureName);
    if (it != instance.mirrors_.end()) return it->second;
    const std::string fixture = jetFixture(fixtureName);
    if (fixture.empty()) return {};
    const std::string mirror = instance.folder_.file(fixtureName + ".sqlite");
    ToolRun run = runTool({fixture, mirror});
    EXPECT_EQ(run.exitCode, 0) << run.errorOutput;
    return instance.mirrors_[fixtureName] = mirror;
  }

 private:
  TempDir folder_;
  std::map<std::string, std::string> mirrors_;
};

// expected is the whole result as text: columns joined by '|', rows by a line feed, with none
// after the last row.
struct ValueCase {
  const char* name;
  const char* fixture;
  const char* sql;
  const char* expected;
};

constexpr const char* kData = "velk_data_jet4.mdb";
constexpr const char* kThis = "velk_this_jet4.mdb";
constexpr const char* kCode = "velk_code_jet3_cp932.mdb";

// quote() tells NULL from '' in the output, hex() pins code points that look-alike characters
// would hide, and ORDER BY fixes a row order that SQL otherwise leaves open. SourceRecord is
// sorted by key, so its values are jet_version 1, layout 1, rows 44 (3 + 19 + 19 + 3, as in
// DataRowCounts), source_size 184320 and tables 4, which leaves out _kvmirror itself. In
// DatesSortAsText the race with only a time comes first, because its text starts with 1899 and the
// others with 2024.
const ValueCase kValueCases[] = {
    // Tables and row counts.
    {"DataTables", kData,
     "SELECT group_concat(name, ',') FROM (SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
     "'sqlite_%' ORDER BY name)",
     "D成績データ,D払戻情報データ,D番組データ,D競走馬データ,_kvmirror"},
    {"DataRowCounts", kData,
     "SELECT (SELECT count(*) FROM D番組データ), (SELECT count(*) FROM D競走馬データ), (SELECT count(*) FROM "
     "D成績データ), (SELECT count(*) FROM D払戻情報データ)",
     "3|19|19|3"},
    {"ThisRowCounts", kThis,
     "SELECT (SELECT count(*) FROM T番組データ), (SELECT count(*) FROM T競走馬データ), (SELECT count(*) FROM "
     "T成績データ), (SELECT count(*) FROM T払戻情報データ), (SELECT count(*) FROM T直前情報データ)",
     "2|11|0|0|5"},
    {"EmptyTablesKeepTheirColumns", kThis,
     "SELECT (SELECT count(*) FROM pragma_table_info('T成績データ')), (SELECT count(*) FROM "
     "pragma_table_info('T払戻情報データ'))",
     "9|29"},
    {"CodeRowCount", kCode, "SELECT count(*) FROM 騎手マスタ", "8"},

    // Whole rows, every type.
    {"RaceRow", kData, "SELECT * FROM D番組データ WHERE レースキー = '05241101'",
     "05241101|20241110|1600|1|8|㈱ウマナミ商事杯～マイル①～|2024/11/10 10:05:00"},
    {"RunnerRow", kData, "SELECT * FROM D競走馬データ WHERE 競走成績キー = '2110100520241110'",
     "05241101|05|2110100520241110|アオゾラトレイン|01105|山﨑航|5.1|21101005"},
    {"ResultRow", kData, "SELECT * FROM D成績データ WHERE 競走成績キー = '2110100320241110'",
     "2110100320241110|1|0|4.1|1.5|03|05241101|01103|髙木蓮"},

    // The dead heat, and its payout row.
    {"DeadHeat", kData,
     "SELECT group_concat(馬番, ',') FROM (SELECT 馬番 FROM D成績データ WHERE レースキー = '05241101' AND 着順 = 1 "
     "ORDER BY 馬番)",
     "03,07"},
    {"DeadHeatPayout", kData,
     "SELECT 単勝馬番１, 単勝馬番２, quote(単勝馬番３), 単勝払戻１, 単勝払戻２, quote(単勝払戻３) FROM "
     "D払戻情報データ WHERE レースキー = '05241101'",
     "03|07|''|410|680|NULL"},
    {"PayoutInBracketQuinella", kData,
     "SELECT 馬連組合せ１, 馬連払戻１, 枠連組合せ１, 枠連払戻１, quote(馬連組合せ２), quote(複勝馬番３) FROM "
     "D払戻情報データ WHERE レースキー = '06241101'",
     "0000|0|12|1020|NULL|NULL"},

    // The scratched runner, NULL apart from ''.
    {"ScratchedRunner", kData,
     "SELECT quote(着順), quote(異常区分), quote(確定単勝オッズ), quote(確定複勝オッズ) FROM D成績データ WHERE "
     "競走成績キー = '2210101420241110'",
     "NULL|'1'|NULL|0.0"},
    {"OnlyOneNullWinOdds", kData, "SELECT count(*) FROM D成績データ WHERE 確定単勝オッズ IS NULL", "1"},
    {"EmptyTextIsNotNull", kData,
     "SELECT quote(異常区分) FROM D成績データ WHERE 競走成績キー IN ('2010102220241117', '2010102420241117') ORDER "
     "BY 競走成績キー",
     "''\nNULL"},
    {"EmptyRaceName", kData, "SELECT quote(レース名) FROM D番組データ WHERE レースキー = '06241101'", "''"},
    {"NullRaceNameAndTime", kThis, "SELECT quote(レース名), quote(発走時刻) FROM T番組データ WHERE レースキー = '05241202'",
     "NULL|NULL"},
    {"EmptyAndNullJockey", kThis,
     "SELECT 馬番, quote(騎手名), quote(基準オッズ) FROM T競走馬データ WHERE (レースキー = '05241201' AND 馬番 = "
     "'06') OR (レースキー = '05241202' AND 馬番 = '02') ORDER BY レースキー",
     "06|''|33.3\n02|NULL|NULL"},
    {"LateInfoNulls", kThis,
     "SELECT quote(直前オッズ指数), quote(直前パドック指数), quote(直前馬具変更情報) FROM T直前情報データ ORDER BY "
     "競走成績キー",
     "61|NULL|''\nNULL|NULL|NULL\n52.5|48|'01'\n70.5|66.5|NULL\n58.25|55|'11'"},

    // Dates as sortable text, the time-only one on the engine's day zero.
    {"TimeOnlyDate", kData, "SELECT 発走時刻 FROM D番組データ WHERE レースキー = '06241101'", "1899/12/30 15:40:00"},
    {"DatesSortAsText", kData, "SELECT group_concat(レースキー, ',') FROM (SELECT レースキー FROM D番組データ ORDER BY 発走時刻)",
     "06241101,05241101,05241102"},

    // SINGLE values read as the float's own decimals.
    {"SingleValues", kData,
     "SELECT 基準オッズ, 基準オッズ = 3.4 FROM D競走馬データ WHERE 競走成績キー = '2110100320241110'", "3.4|1"},
    {"SingleValueList", kData,
     "SELECT group_concat(基準オッズ, ',') FROM (SELECT 基準オッズ FROM D競走馬データ WHERE レースキー = '05241101' "
     "ORDER BY 馬番)",
     "12.4,25,3.4,7.7,5.1,40.5,6.8,18.2"},

    // Text only code page 932 has, exact code points.
    {"Jet4CodePageOnlyText", kData, "SELECT hex(レース名) FROM D番組データ WHERE レースキー = '05241101'",
     // ㈱ウマナミ商事杯～マイル①～ with ～ = U+FF5E, ① = U+2460, ㈱ = U+3231
     "E388B1E382A6E3839EE3838AE3839FE59586E4BA8BE69DAFEFBD9EE3839EE382A4E383ABE291A0EFBD9E"},
    {"Jet4FullWidthMinus", kData, "SELECT レース名 FROM D番組データ WHERE レースキー = '05241102'",
     "２歳未勝利－牝馬限定－"},
    {"Jet4RareKanji", kData,
     "SELECT hex(騎手名) FROM D競走馬データ WHERE 騎手コード IN ('01103', '01105') GROUP BY 騎手コード ORDER BY 騎手コード",
     // 髙木蓮 (髙 = U+9AD9), 山﨑航 (﨑 = U+FA11)
     "E9AB99E69CA8E893AE\nE5B1B1EFA891E888AA"},
    {"Jet3Names", kCode, "SELECT 騎手コード, 騎手名 FROM 騎手マスタ ORDER BY 騎手コード",
     "01101|佐藤一馬\n01103|髙木蓮\n01105|山﨑航\n01107|伊藤雄二\n01111|能登表太\n01114|井上武\n01116|ｿｳﾏﾀﾛｳ\n01118|"
     "ジョンスミス"},
    {"Jet3RareKanjiCodePoints", kCode,
     "SELECT hex(騎手名) FROM 騎手マスタ WHERE 騎手コード IN ('01103', '01105') ORDER BY 騎手コード",
     "E9AB99E69CA8E893AE\nE5B1B1EFA891E888AA"},
    {"Jet3CodePageOnlySymbols", kCode, "SELECT hex(登録) FROM 騎手マスタ WHERE 騎手コード = '01118'",
     // 短期免許～㈱①
     "E79FADE69C9FE5858DE8A8B1EFBD9EE388B1E291A0"},
    {"Jet3CircledDigit", kCode, "SELECT 登録 FROM 騎手マスタ WHERE 騎手コード = '01107'", "地方①"},
    {"Jet3EmptyAndNull", kCode,
     "SELECT quote(登録) FROM 騎手マスタ WHERE 騎手コード IN ('01114', '01116') ORDER BY 騎手コード", "''\nNULL"},

    // Names: full-width digits in column names, Japanese table names.
    {"FullWidthDigitColumn", kData, "SELECT hex(name) FROM pragma_table_info('D払戻情報データ') WHERE cid = 1",
     // 単勝馬番１ with １ = U+FF11
     "E58D98E58B9DE9A6ACE795AAEFBC91"},
    {"Jet3TableAndColumnNames", kCode,
     "SELECT group_concat(name || ' ' || type, ',') FROM pragma_table_info('騎手マスタ')",
     "騎手コード CHAR(5),騎手名 CHAR(20),登録 CHAR(20)"},

    // Declared types in the engine's words.
    {"RaceTypes", kData, "SELECT group_concat(type, ',') FROM pragma_table_info('D番組データ')",
     "CHAR(8),CHAR(8),LONG,CHAR(1),LONG,CHAR(50),DATETIME"},
    {"RunnerTypes", kData, "SELECT group_concat(type, ',') FROM pragma_table_info('D競走馬データ')",
     "CHAR(8),CHAR(2),CHAR(16),CHAR(18),CHAR(5),CHAR(12),SINGLE,CHAR(8)"},
    {"ResultTypes", kData, "SELECT group_concat(type, ',') FROM pragma_table_info('D成績データ')",
     "CHAR(16),LONG,CHAR(1),DOUBLE,DOUBLE,CHAR(2),CHAR(8),CHAR(5),CHAR(12)"},

    // Keys and indexes.
    {"PrimaryKeys", kData,
     "SELECT (SELECT group_concat(name) FROM pragma_table_info('D番組データ') WHERE pk > 0), (SELECT group_concat(name) "
     "FROM pragma_table_info('D成績データ') WHERE pk > 0), (SELECT group_concat(name) FROM "
     "pragma_table_info('D払戻情報データ') WHERE pk > 0), (SELECT count(*) FROM pragma_table_info('D競走馬データ') "
     "WHERE pk > 0)",
     "レースキー|競走成績キー|レースキー|0"},
    {"RunnerIndexes", kData,
     "SELECT name, \"unique\", (SELECT group_concat(name) FROM pragma_index_info(l.name)) FROM "
     "pragma_index_list('D競走馬データ') AS l ORDER BY name",
     "D競走馬データ.レースキー|0|レースキー\nD競走馬データ.競走成績キー|1|競走成績キー"},
    {"UniqueIndexHolds", kData,
     "SELECT count(*), count(DISTINCT 競走成績キー) FROM D競走馬データ", "19|19"},
    {"NoIndexWhereNoneWas", kThis, "SELECT count(*) FROM pragma_index_list('T直前情報データ')", "0"},
    {"Analyzed", kData, "SELECT count(*) > 0 FROM sqlite_stat1 WHERE tbl = 'D競走馬データ'", "1"},

    // The record of the source.
    {"SourceRecord", kData,
     "SELECT value FROM _kvmirror WHERE key IN ('layout', 'source_size', 'jet_version', 'tables', 'rows') ORDER BY key",
     "1\n1\n44\n184320\n4"},
    {"Jet3SourceRecord", kCode, "SELECT value FROM _kvmirror WHERE key = 'jet_version'", "0"},
};

class MirroredValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(MirroredValue, MatchesTheSource) {
  const ValueCase& c = GetParam();
  // This has to come before mirrorOf, which answers an absent fixture with an empty path that
  // cannot be queried. A machine without the fixtures skips these tests and does not fail them.
  if (jetFixture(c.fixture).empty()) GTEST_SKIP() << missingFixtureMessage(c.fixture);
  const std::string mirror = MirroredFixtures::mirrorOf(c.fixture);
  EXPECT_EQ(queryText(mirror, c.sql), c.expected) << c.sql;
}

// The name of each case becomes part of the test's name, so a new case needs a name that is not
// yet in the table, made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Fixtures, MirroredValue, ::testing::ValuesIn(kValueCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KvMdbMirror, ReportsFileTablesAndRowCounts) {
  const std::string fixture = jetFixture(kThis);
  if (fixture.empty()) GTEST_SKIP() << missingFixtureMessage(kThis);
  TempDir folder;
  ToolRun run = runTool({fixture, folder.file("m.sqlite")});
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  // The comparison covers the whole list, so order matters as much as content: a table's row count
  // follows its name, and its indexes come after the rows. ANALYZE carries no argument but keeps
  // the space behind it. The last line sums up 5 tables and 2 + 11 + 0 + 0 + 5 = 18 rows.
  const std::vector<std::string> expected = {
      "SOURCE " + fixture,  "TABLES 5",     "TABLE T番組データ", "ROWS 2",       "TABLE T競走馬データ",
      "ROWS 11",            "INDEX 競走成績キー", "INDEX レースキー", "TABLE T成績データ", "ROWS 0",
      "TABLE T払戻情報データ", "ROWS 0",       "TABLE T直前情報データ", "ROWS 5",  "ANALYZE ",
      "DONE 5 18"};
  EXPECT_EQ(run.lines, expected);
}

TEST(KvMdbMirror, ReplacesAnExistingFile) {
  const std::string fixture = jetFixture(kCode);
  if (fixture.empty()) GTEST_SKIP() << missingFixtureMessage(kCode);
  TempDir folder;
  const std::string mirror = folder.file("m.sqlite");
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // the program starts. SQLite would refuse such a file as a database, so a right count below
  // shows that the old content was replaced, not opened.
  std::ofstream(mirror) << "not a database";
  ToolRun run = runTool({fixture, mirror});
  ASSERT_EQ(run.exitCode, 0) << run.errorOutput;
  EXPECT_EQ(queryText(mirror, "SELECT count(*) FROM 騎手マスタ"), "8");
}

// message is searched for as a part of the error text, so a case may stop in the middle of a
// sentence, before details such as page numbers.
struct DamagedSource {
  const char* name;
  std::uintmax_t keepBytes;  // the source is cut to this length
  const char* message;       // expected in the error line
};

class KvMdbMirrorDamaged : public ::testing::TestWithParam<DamagedSource> {
 protected:
  // A copy of the data fixture cut as the case says; empty without the fixture.
  std::string damagedSource() {
    const std::string fixture = jetFixture(kData);
    if (fixture.empty()) return {};
    // The cut is made on a copy because resize_file changes the file in place and the other tests
    // read the same fixture.
    const std::string source = copyFixture(fixture, folder.path(), "velk_data.mdb");
    // keepBytes must stay below the fixture's size (184320, see SourceRecord): a larger value
    // would lengthen the copy with zeros instead of cutting it. A failure here throws and so ends
    // the test.
    std::filesystem::resize_file(source, GetParam().keepBytes);
    return source;
  }
  // GoogleTest builds a new fixture object for every test, so each one gets an empty folder, and
  // no mirror from another case can upset the check that none exists.
  TempDir folder;
};

TEST_P(KvMdbMirrorDamaged, FailsNamingTheFileAndWritesNoMirror) {
  const DamagedSource& c = GetParam();
  const std::string source = damagedSource();
  if (source.empty()) GTEST_SKIP() << missingFixtureMessage(kData);
  const std::string mirror = folder.file("m.sqlite");
  ToolRun run = runTool({source, mirror});
  // The exit code tells the causes apart: 2 for wrong arguments, 3 for a source that cannot be
  // read, 4 for a mirror that cannot be created.
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.errorOutput.find("kvmdbmirror: " + source + ": " + c.message), std::string::npos) << run.errorOutput;
  // Not even a partial mirror may remain, including when the damage shows up only while a table is
  // being read, as in AtAPageBoundary.
  EXPECT_FALSE(std::filesystem::exists(mirror));
}

// The files this process has open.
std::size_t openDescriptors() {
  std::size_t count = 0;
  // Listing the folder takes a descriptor too, and it is counted in each call, so it cancels out
  // when two counts are compared. The numbers are meaningful only as a difference.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

// A refused file gives back the libmdb handle (its file, buffers and iconv
// descriptors) and the file opened beside it: mirroring in-process, as the
// fuzz target does, must not run out of descriptors.
TEST_P(KvMdbMirrorDamaged, RefusedInProcessReleasesTheFile) {
  const DamagedSource& c = GetParam();
  const std::string source = damagedSource();
  if (source.empty()) GTEST_SKIP() << missingFixtureMessage(kData);
  // This runs before the first count, so whatever it does to the open files cannot pass for a leak
  // of the mirroring.
  mdbmirror::setLibmdbEncodings();
  const std::size_t before = openDescriptors();
  // One descriptor kept per refusal would show up as three at the end, and the repetition also
  // checks that a refusal leaves the next call with the same answer.
  for (int i = 0; i < 3; ++i) {
    try {
      // ADD_FAILURE records the failure without throwing, so the remaining rounds and the final
      // count still run. An exception of another type is not caught below and fails the test.
      mdbmirror::mirrorJetFile(source, ":memory:", [](const char*, const std::string&) {});
      ADD_FAILURE() << "the damaged file was mirrored";
    } catch (const mdbmirror::SourceError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  EXPECT_EQ(openDescriptors(), before);
}

// Both tests above run on each of the four cuts. 100000 is 24 pages of 4096 and 1696 bytes over,
// so the length alone gives it away. The other three are whole pages (40, 10 and 2): at 40 the
// catalog can still be read and the error names a table, at 10 the catalog itself is cut short,
// and 2 pages are refused for their size.
INSTANTIATE_TEST_SUITE_P(
    Truncated, KvMdbMirrorDamaged,
    ::testing::Values(
        DamagedSource{"InsideAPage", 100000,
                      "ファイルが途中で切れています（100000 バイトはページの大きさ 4096 の倍数ではありません）"},
        DamagedSource{"AtAPageBoundary", 163840, "ファイルが途中で切れているか壊れています（テーブル「D競走馬データ」"},
        DamagedSource{"BeforeTheCatalogEnds", 40960, "ファイルが途中で切れているか壊れています（カタログのページ"},
        DamagedSource{"ToTwoPages", 8192, "ファイルが途中で切れています（8192 バイトしかありません）"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KvMdbMirror, MissingSource) {
  TempDir folder;
  // Neither path exists; the error has to name the source, not the mirror.
  ToolRun run = runTool({folder.file("none.mdb"), folder.file("m.sqlite")});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.errorOutput.find("kvmdbmirror: " + folder.file("none.mdb") + ": ファイルを開けません"),
            std::string::npos)
      << run.errorOutput;
}

TEST(KvMdbMirror, SourceThatIsNotJet) {
  TempDir folder;
  const std::string source = folder.file("plain.mdb");
  // 8192 bytes are two whole pages, the same length as the ToTwoPages case, yet the expected
  // message differs: content that is not Jet must be reported as such, and not as a file cut
  // short.
  std::ofstream(source) << std::string(8192, 'x');
  ToolRun run = runTool({source, folder.file("m.sqlite")});
  EXPECT_EQ(run.exitCode, 3);
  EXPECT_NE(run.errorOutput.find("kvmdbmirror: " + source + ": Jet データベースとして開けません"), std::string::npos)
      << run.errorOutput;
}

TEST(KvMdbMirror, MirrorThatCannotBeWritten) {
  const std::string fixture = jetFixture(kCode);
  if (fixture.empty()) GTEST_SKIP() << missingFixtureMessage(kCode);
  TempDir folder;
  // The parent folder is missing and must not be created on the way. The source is good here, so
  // the message names both files: the source in front, as in the other errors, and the mirror that
  // failed.
  const std::string mirror = folder.file("no-such-folder/m.sqlite");
  ToolRun run = runTool({fixture, mirror});
  EXPECT_EQ(run.exitCode, 4);
  EXPECT_NE(run.errorOutput.find("kvmdbmirror: " + fixture + ": ミラーを作成できません: " + mirror),
            std::string::npos)
      << run.errorOutput;
}

TEST(KvMdbMirror, WrongArguments) {
  ToolRun run = runTool({"only-one"});
  EXPECT_EQ(run.exitCode, 2);
  // The whole error output is compared, so the usage line must stand alone, without the
  // "kvmdbmirror: " prefix of the other errors.
  EXPECT_EQ(run.errorOutput, "usage: kvmdbmirror SOURCE MIRROR\n");
}

}  // namespace
}  // namespace kv::test
