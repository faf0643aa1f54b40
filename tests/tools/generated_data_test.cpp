// The generated databases: byte-identical for the same arguments, every
// column the suite reads, keys in their stored forms, payouts consistent
// with the odds, today's card in its state of the day.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "common/text/cp932.h"
#include "generated_folder.h"

namespace kv::racegen::test {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;

// The catalogue takes part in the byte comparison only; the width check further down has its own
// list without it.
const char* const kFiles[] = {kDataFile, kThisFile, kCodeFile, kKetoFile, kHensaFile, kCatalogFile};

// The shared folder may have been written by the test run's setup, in which case this compares the
// output of two processes. The contents are compared inside EXPECT_TRUE because EXPECT_EQ would
// print both databases on a mismatch.
TEST(GeneratedData, SameArgumentsGiveTheSameBytes) {
  kv::test::TempDir again;
  generateRaceData(smallOptions(again.path()));
  const GeneratedFolder& first = GeneratedFolder::get();
  for (const char* file : kFiles)
    EXPECT_TRUE(readFileBytes(first.file(file)) == readFileBytes(again.file(file))) << file << " differs";
}

// Starts from the shared options, whose seed is 11, and changes nothing else that shapes the
// races, so a difference can only come from the seed.
TEST(GeneratedData, AnotherSeedGivesOtherRaces) {
  kv::test::TempDir other;
  GeneratorOptions options = smallOptions(other.path());
  options.seed = 12;
  generateRaceData(options);
  EXPECT_FALSE(readFileBytes(GeneratedFolder::get().file(kDataFile)) == readFileBytes(other.file(kDataFile)));
}

// Declared type of every column of a table.
std::map<std::string, std::string> columnsOf(const Sqlite& db, const std::string& table) {
  std::map<std::string, std::string> columns;
  for (const auto& row : db.rows("SELECT name, type FROM pragma_table_info('" + table + "')")) columns[row[0]] = row[1];
  return columns;
}

// Appends full-width digits, as the column names have them: 単勝馬番 with count 3 gives 単勝馬番１ to
// 単勝馬番３. The count may be 7 at most, the last entry of digits; index 0 is only a filler so that n
// can be used directly.
std::vector<std::string> numbered(const std::string& stem, int count) {
  static const char* digits[] = {"", "１", "２", "３", "４", "５", "６", "７"};
  std::vector<std::string> names;
  for (int n = 1; n <= count; ++n) names.push_back(stem + digits[n]);
  return names;
}

// One entry serves both databases: the caller puts D or T in front of the table name.
struct TableColumns {
  std::string table;  // without the D/T prefix
  std::vector<std::string> columns;
};

// The least the tables must offer. Further columns in the database don't fail the test, so the
// generator may add some freely, but a column dropped or renamed there has to change here too.
std::vector<TableColumns> columnsTheSuiteReads() {
  std::vector<std::string> payouts = {"レースキー"};
  // The number is how many results the table has room for in that pool. Each slot has one
  // combination and one payout column, so ワイド with 7 needs ワイド組合せ１ to ７ and ワイド払戻１ to ７.
  for (auto [combination, payout, count] : std::vector<std::tuple<std::string, std::string, int>>{
           {"単勝馬番", "単勝払戻", 3},
           {"複勝馬番", "複勝払戻", 5},
           {"枠連組合せ", "枠連払戻", 3},
           {"馬連組合せ", "馬連払戻", 3},
           {"ワイド組合せ", "ワイド払戻", 7},
           {"馬単組合せ", "馬単払戻", 6},
           {"３連複組合せ", "３連複払戻", 3}}) {
    for (const auto& c : numbered(combination, count)) payouts.push_back(c);
    for (const auto& c : numbered(payout, count)) payouts.push_back(c);
  }
  std::vector<std::string> runner = {
      "レースキー", "馬番", "競走成績キー", "馬名", "騎手コード", "騎手名", "基準オッズ", "基準人気順位", "情報印",
      "激走印", "総合印", "騎手印", "ＱＰＴ印", "血統登録番号", "枠番", "性別", "馬齢", "斤量", "馬体重",
      "馬体重増減", "調教師コード", "調教師名", "ローテーション", "情報指数", "ＱＰＴ最大差", "ゴール順位",
      "ゴール差", "騎手期待単勝率", "騎手期待連対率", "騎手期待3着内率"};
  // Each of the five previous runs is named by two keys, one for the runner's own result and one
  // for the race it ran in.
  for (const char* n : {"１", "２", "３", "４", "５"}) {
    runner.push_back(std::string("前走") + n + "競走成績キー");
    runner.push_back(std::string("前走") + n + "レースキー");
  }
  return {
      {"番組データ",
       {"レースキー", "年月日", "距離", "芝ダ", "馬場状態", "天候", "条件", "頭数", "レース名", "グレード"}},
      {"競走馬データ", runner},
      {"成績データ",
       {"競走成績キー", "着順", "異常区分", "確定単勝オッズ", "確定複勝オッズ", "馬番", "レースキー", "騎手コード",
        "騎手名", "走破タイム", "着差", "確定単勝人気順位"}},
      {"払戻情報データ", payouts},
      {"直前情報データ",
       {"競走成績キー", "直前オッズ印", "直前オッズ指数", "直前パドック印", "直前パドック指数", "直前馬具変更情報"}},
  };
}

TEST(GeneratedData, PastAndTodaysTablesHaveEveryColumnTheSuiteReads) {
  const GeneratedFolder& folder = GeneratedFolder::get();
  // The prefix belongs to the file: D tables are in the past database, T tables in today's, with
  // the same column lists.
  for (auto [prefix, file] : {std::pair{"D", kDataFile}, std::pair{"T", kThisFile}}) {
    Sqlite db(folder.file(file));
    for (const auto& [table, wanted] : columnsTheSuiteReads()) {
      const auto columns = columnsOf(db, prefix + table);
      // Ends the test at the first missing table, as every column check after it would fail for
      // the same reason. Missing columns are only recorded, so one run lists them all.
      ASSERT_FALSE(columns.empty()) << prefix << table << " missing";
      for (const auto& column : wanted) EXPECT_TRUE(columns.count(column)) << prefix << table << "." << column;
    }
  }
}

// SQLite keeps a declared type as free text and returns it as written, so these comparisons see
// the very words of the CREATE TABLE statement, widths included.
TEST(GeneratedData, ColumnsCarryTheEngineTypeWords) {
  Sqlite db(GeneratedFolder::get().file(kDataFile));
  const auto race = columnsOf(db, "D番組データ");
  EXPECT_EQ(race.at("レースキー"), "CHAR(8)");
  EXPECT_EQ(race.at("年月日"), "CHAR(8)");
  EXPECT_EQ(race.at("距離"), "LONG");
  EXPECT_EQ(race.at("発走時刻"), "DATETIME");
  const auto runner = columnsOf(db, "D競走馬データ");
  EXPECT_EQ(runner.at("馬番"), "CHAR(2)");
  EXPECT_EQ(runner.at("競走成績キー"), "CHAR(16)");
  EXPECT_EQ(runner.at("馬名"), "CHAR(18)");
  EXPECT_EQ(runner.at("基準オッズ"), "SINGLE");
  EXPECT_EQ(runner.at("馬齢"), "SHORT");
  const auto result = columnsOf(db, "D成績データ");
  EXPECT_EQ(result.at("確定単勝オッズ"), "DOUBLE");
  EXPECT_EQ(result.at("着順"), "SHORT");
  EXPECT_EQ(columnsOf(db, "D払戻情報データ").at("単勝払戻１"), "LONG");
  // A full date and time such as 2005/01/08 15:40:00 has 19 characters.
  EXPECT_EQ(db.scalar("SELECT 発走時刻 FROM D番組データ WHERE レース番号 = '01' LIMIT 1").size(), 19u);
  // The pattern fixes the slashes, the colons and the zero seconds for all races, where the line
  // above looks at one. A NULL start time would not be counted, since NULL NOT GLOB is NULL.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM D番組データ WHERE 発走時刻 NOT GLOB "
                      "'[0-9][0-9][0-9][0-9]/[0-9][0-9]/[0-9][0-9] [0-9][0-9]:[0-9][0-9]:00'"),
            0);
}

// Walks every CHAR column of the five databases and tests each distinct text twice: against the
// declared width, and by a trip through code page 932 and back. A character the code page lacks
// would not return unchanged.
TEST(GeneratedData, TextsFitTheirDeclaredWidthInCodePage932) {
  const GeneratedFolder& folder = GeneratedFolder::get();
  int checked = 0;
  for (const char* file : {kDataFile, kThisFile, kCodeFile, kKetoFile, kHensaFile}) {
    Sqlite db(folder.file(file));
    // Leaves out SQLite's own tables, such as the sqlite_stat1 that the statistics test looks for.
    for (const auto& table : db.rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"))
      for (const auto& [column, type] : columnsOf(db, table[0])) {
        // True only when the type begins with CHAR(, so numeric and date columns are passed over.
        if (type.rfind("CHAR(", 0) != 0) continue;
        // The number starts after the five characters of CHAR( and stoul stops at the bracket:
        // CHAR(18) gives 18.
        const std::size_t width = std::stoul(type.substr(5));
        for (const auto& value : db.rows("SELECT DISTINCT " + column + " FROM " + table[0])) {
          EXPECT_LE(cp932Width(value[0]), width) << table[0] << "." << column << " = " << value[0];
          EXPECT_EQ(cp932ToUtf8(utf8ToCp932(value[0])), value[0]) << table[0] << "." << column << " outside CP932";
        }
        ++checked;
      }
  }
  // Guards against an empty pass: with no tables or no CHAR columns found, the loops above would
  // check nothing and still succeed.
  EXPECT_GT(checked, 100);
}

// Each query counts the rows that break a rule, so 0 is the passing answer. For example, race 3 on
// the first day of the first meeting of 2024 at course 05 has the key 05241103. Comparisons with
// NULL are not true, so a row with a NULL in the compared columns is not counted.
TEST(GeneratedData, KeysHaveTheirStoredForms) {
  Sqlite db(GeneratedFolder::get().file(kDataFile));
  // Race key: course 2, year 2, meeting 1, day 1, race 2.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM D番組データ WHERE length(レースキー) <> 8 OR substr(レースキー, 1, 2) <> 場コード"
                      " OR substr(レースキー, 3, 2) <> substr(年月日, 3, 2) OR substr(レースキー, 7, 2) <> レース番号"),
            0);
  // The same ten courses that the code table test counts in 場マスタ.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM D番組データ WHERE 場コード NOT IN "
                      "('01','02','03','04','05','06','07','08','09','10')"),
            0);
  // Result key: registration number and date.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM D競走馬データ k JOIN D番組データ b ON b.レースキー = k.レースキー"
                      " WHERE k.競走成績キー <> k.血統登録番号 || b.年月日 OR length(k.血統登録番号) <> 8"),
            0);
  // The pattern alone would let 00 and 19 through; the other two conditions narrow it to 01 to 18.
  // Comparing as text works because the numbers have two digits.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM D競走馬データ WHERE 馬番 NOT GLOB '[0-1][0-9]' OR 馬番 > '18'"
                      " OR 馬番 = '00'"),
            0);
  // Every runner has its result, every race its payouts.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM D競走馬データ k LEFT JOIN D成績データ s ON s.競走成績キー = k.競走成績キー"
                      " WHERE s.競走成績キー IS NULL"),
            0);
  // A LEFT JOIN leaves the right side NULL where no partner exists, so the IS NULL filter keeps
  // just the races without a payout row.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM D番組データ b LEFT JOIN D払戻情報データ p ON p.レースキー = b.レースキー"
                      " WHERE p.レースキー IS NULL"),
            0);
}

TEST(GeneratedData, FirstStartersHaveNoRotationAndNoPreviousRun) {
  Sqlite db(GeneratedFolder::get().file(kDataFile));
  // Each IS NULL gives 0 or 1, so the two sides differ exactly when one column is filled and the
  // other is not. Both must be empty together or filled together.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM D競走馬データ WHERE (ローテーション IS NULL) <> (前走１競走成績キー IS NULL)"),
            0);
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM D競走馬データ WHERE (馬体重増減 IS NULL) <> (前走１競走成績キー IS NULL)"),
            0);
  // The two checks above would also hold with no first starters at all, so at least one has to
  // exist.
  EXPECT_GT(db.number("SELECT COUNT(*) FROM D競走馬データ WHERE ローテーション IS NULL"), 0);
  // A previous run is in the tables unless it predates them.
  const std::string first = db.scalar("SELECT MIN(年月日) FROM D番組データ");
  // A result key is eight characters of registration number and then the date, so the text from
  // position 9 is the day of that run: 1234567820240106 gives 20240106. Dates in this form sort as
  // text. Runs before the first day in the tables are exempt, having no row to point at.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM D競走馬データ k WHERE k.前走２競走成績キー IS NOT NULL"
                      " AND substr(k.前走２競走成績キー, 9) >= '" + first + "'"
                      " AND NOT EXISTS (SELECT 1 FROM D成績データ s WHERE s.競走成績キー = k.前走２競走成績キー)"),
            0);
}

TEST(GeneratedData, PayoutsAgreeWithTheOdds) {
  Sqlite db(GeneratedFolder::get().file(kDataFile));
  // Pairs every result row with the payouts of its race; the two queries below only add their
  // conditions.
  const std::string runs = " FROM D成績データ s JOIN D払戻情報データ p ON p.レースキー = s.レースキー ";
  // Odds of 3.2 must pay 320. Races with a second winning number are left out because a dead heat
  // splits the pool and pays less than the odds say. ROUND comes before CAST since the product can
  // land just below the whole number and CAST would cut it down.
  EXPECT_EQ(db.number("SELECT COUNT(*)" + runs +
                      "WHERE s.馬番 = p.単勝馬番１ AND p.単勝馬番２ IS NULL AND s.確定単勝オッズ IS NOT NULL"
                      " AND p.単勝払戻１ <> CAST(ROUND(s.確定単勝オッズ * 100) AS INTEGER)"),
            0);
  // Place odds are the lower end of what may be paid, so the payout can be higher but not lower.
  // The subquery removes races in which two runners share a finishing position, where the split
  // can push it lower.
  EXPECT_EQ(db.number("SELECT COUNT(*)" + runs +
                      "WHERE s.馬番 = p.複勝馬番１ AND p.複勝払戻１ < CAST(ROUND(s.確定複勝オッズ * 100) AS INTEGER)"
                      " AND s.レースキー NOT IN (SELECT レースキー FROM D成績データ WHERE 着順 IS NOT NULL"
                      " GROUP BY レースキー, 着順 HAVING COUNT(*) > 1)"),
            0);
  // Without 馬連 the bracket pool was sold, in small fields (one runner a bracket).
  EXPECT_GT(db.number("SELECT COUNT(*) FROM D払戻情報データ WHERE 馬連組合せ１ = '0000'"), 0);
  // An unsold 馬連 pool is stored as 0000 with a payout of 0, not as NULL. Such a race must have a
  // bracket payout and at most eight runners. The count above makes sure there are such races to
  // test.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM D払戻情報データ p JOIN D番組データ b ON b.レースキー = p.レースキー"
                      " WHERE p.馬連組合せ１ = '0000' AND (p.枠連組合せ１ IS NULL OR b.頭数 > 8 OR p.馬連払戻１ <> 0)"),
            0);
  // Scratched and excluded runners: no place, no odds, place odds 0.
  EXPECT_EQ(db.number("SELECT COUNT(*) FROM D成績データ WHERE 異常区分 IN ('1','2')"
                      " AND (着順 IS NOT NULL OR 確定単勝オッズ IS NOT NULL)"),
            0);
  const std::string last = db.scalar("SELECT MAX(年月日) FROM D番組データ");
  // COUNT of a column skips NULLs, so 0 means that no runner of that day has final win odds yet.
  // This is why the win payout query above has to ask for odds that are not NULL.
  EXPECT_EQ(db.number("SELECT COUNT(s.確定単勝オッズ) FROM D成績データ s JOIN D番組データ b ON b.レースキー = s.レースキー"
                      " WHERE b.年月日 = '" + last + "'"),
            0)
      << "the last past day is a preliminary results day";
}

TEST(GeneratedData, TodaysCardIsTheDayAfterTheLastPastDay) {
  const GeneratedFolder& folder = GeneratedFolder::get();
  // The shared options leave the day of the card at its default, 20241222, so the past must end
  // one day earlier.
  EXPECT_EQ(Sqlite(folder.file(kDataFile)).scalar("SELECT MAX(年月日) FROM D番組データ"), "20241221");
  Sqlite today(folder.file(kThisFile));
  // A single distinct value shows that the whole card belongs to one day.
  EXPECT_EQ(today.rows("SELECT DISTINCT 年月日 FROM T番組データ"), (std::vector<std::vector<std::string>>{{"20241222"}}));
  const long long courses = today.number("SELECT COUNT(DISTINCT 場コード) FROM T番組データ");
  EXPECT_GE(courses, 2);
  EXPECT_LE(courses, 3);
  // With four races a day: results for race 1, late information for races 1-3.
  EXPECT_EQ(today.rows("SELECT DISTINCT substr(レースキー, 7, 2) FROM T成績データ"),
            (std::vector<std::vector<std::string>>{{"01"}}));
  // One race with payouts at each course, matching the results, which exist for race 1 only.
  EXPECT_EQ(today.number("SELECT COUNT(DISTINCT レースキー) FROM T払戻情報データ"), courses);
  EXPECT_EQ(today.scalar("SELECT MAX(substr(レースキー, 7, 2)) FROM T直前情報データ"), "03");
  // The maximum above would be satisfied by a single row; this asks for late information on every
  // runner in races 1 to 3.
  EXPECT_EQ(today.number("SELECT COUNT(*) FROM T競走馬データ k WHERE substr(k.レースキー, 7, 2) <= '03'"
                         " AND NOT EXISTS (SELECT 1 FROM T直前情報データ j WHERE j.競走成績キー = k.競走成績キー)"),
            0);
}

TEST(GeneratedData, TodaysPreviousRunsPointIntoThePastTables) {
  const GeneratedFolder& folder = GeneratedFolder::get();
  Sqlite today(folder.file(kThisFile));
  // Attaching the past database lets one statement compare both files. ATTACH returns no rows, so
  // the result of rows() is dropped.
  today.rows("ATTACH '" + folder.file(kDataFile) + "' AS past");
  // Without any previous run the loop below would find nothing to check and pass.
  EXPECT_GT(today.number("SELECT COUNT(*) FROM T競走馬データ WHERE 前走１競走成績キー IS NOT NULL"), 0);
  // Every previous run since the tables begin is found, with its race.
  const std::string first = today.scalar("SELECT MIN(年月日) FROM past.D番組データ");
  for (const char* n : {"１", "２", "３", "４", "５"}) {
    const std::string key = std::string("前走") + n + "競走成績キー", race = std::string("前走") + n + "レースキー";
    // Both keys must meet in the same past row, so a correct result key paired with the wrong race
    // key is counted. A NULL key makes the date comparison NULL, which leaves first starters and
    // short careers out.
    EXPECT_EQ(today.number("SELECT COUNT(*) FROM T競走馬データ t WHERE substr(t." + key + ", 9) >= '" + first +
                           "' AND NOT EXISTS (SELECT 1 FROM past.D成績データ s WHERE s.競走成績キー = t." + key +
                           " AND s.レースキー = t." + race + ")"),
              0)
        << key;
  }
}

TEST(GeneratedData, CodeTablesMarkRetiredPeople) {
  Sqlite code(GeneratedFolder::get().file(kCodeFile));
  // Both states must occur and no third one. The default collation orders by character code, which
  // puts 抹消 before 現役.
  EXPECT_EQ(code.rows("SELECT DISTINCT 登録 FROM 騎手マスタ ORDER BY 登録"),
            (std::vector<std::vector<std::string>>{{"抹消"}, {"現役"}}));
  // The retirement date is filled exactly when the state is 抹消; a date on an active jockey counts
  // as an error just as a missing one does.
  EXPECT_EQ(code.number("SELECT COUNT(*) FROM 騎手マスタ WHERE (登録 = '抹消') <> (抹消年月日 IS NOT NULL)"), 0);
  EXPECT_EQ(code.number("SELECT COUNT(*) FROM 場マスタ"), 10);
  Sqlite data(GeneratedFolder::get().file(kDataFile));
  data.rows("ATTACH '" + GeneratedFolder::get().file(kCodeFile) + "' AS code");
  // Code and name must match in one row, so a jockey whose name is spelt differently in the
  // results is found as well.
  EXPECT_EQ(data.number("SELECT COUNT(*) FROM D成績データ s WHERE NOT EXISTS"
                        " (SELECT 1 FROM code.騎手マスタ j WHERE j.騎手コード = s.騎手コード AND j.騎手名 = s.騎手名)"),
            0);
}

TEST(GeneratedData, KeysIndexesAndStatisticsAreInPlace) {
  Sqlite db(GeneratedFolder::get().file(kDataFile));
  std::vector<std::string> indexes;
  for (const auto& row : db.rows("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY name")) indexes.push_back(row[0]);
  EXPECT_THAT(indexes, Contains("D成績データ_PrimaryKey"));
  EXPECT_THAT(indexes, Contains("D競走馬データ_競走成績キー"));
  EXPECT_THAT(indexes, Contains("D成績データ_レースキー"));
  // Looks for the clause in the stored CREATE TABLE text, since the key is part of the table
  // definition.
  EXPECT_EQ(db.scalar("SELECT sql FROM sqlite_master WHERE name = 'D番組データ'").find("PRIMARY KEY (レースキー)") !=
                std::string::npos,
            true);
  // ANALYZE fills sqlite_stat1, which the query planner reads to choose between indexes.
  EXPECT_GT(db.number("SELECT COUNT(*) FROM sqlite_stat1 WHERE tbl = 'D競走馬データ'"), 0);
  // SQLite answers with the single row ok when it finds no damage, otherwise with one row per
  // problem.
  EXPECT_THAT(db.rows("PRAGMA integrity_check"), (std::vector<std::vector<std::string>>{{"ok"}}));
}

TEST(GeneratedData, DeviationValuesCoverPastAndTodaysRunners) {
  const GeneratedFolder& folder = GeneratedFolder::get();
  Sqlite hensa(folder.file(kHensaFile));
  hensa.rows("ATTACH '" + folder.file(kDataFile) + "' AS past");
  hensa.rows("ATTACH '" + folder.file(kThisFile) + "' AS today");
  // Compares totals, one deviation row for each past and each present runner; it does not match
  // the keys one by one.
  EXPECT_EQ(hensa.number("SELECT COUNT(*) FROM 偏差値データ"),
            hensa.number("SELECT (SELECT COUNT(*) FROM past.D競走馬データ) + (SELECT COUNT(*) FROM today.T競走馬データ)"));
  // Today's runners have a row but no time value in it. A join that matched nothing would give 0
  // as well; the next check, which needs filled averages from the same join, rules that out.
  EXPECT_EQ(hensa.number("SELECT COUNT(タイム偏差値) FROM 偏差値データ h JOIN today.T競走馬データ t"
                         " ON t.競走成績キー = h.競走成績キー"),
            0);
  EXPECT_GT(hensa.number("SELECT COUNT(平均偏差値) FROM 偏差値データ h JOIN today.T競走馬データ t"
                         " ON t.競走成績キー = h.競走成績キー"),
            0);
}

}  // namespace
}  // namespace kv::racegen::test
