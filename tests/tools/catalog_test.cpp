// The default catalog: code page 932 with CR LF, read without an error by the
// suite's readers, with the items other parts look up by name, every Type,
// sensible Data and Range texts, and names that survive every renaming.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "common/catalog/catalog_reader.h"
#include "common/catalog/renaming.h"
#include "common/catalog/trimmed_catalog_reader.h"
#include "common/log/error_logger.h"
#include "common/text/cp932.h"
#include "generated_folder.h"
#include "range_text.h"
#include "tools/kvracegen/catalog_writer.h"

namespace kv::racegen::test {
namespace {

using ::testing::Contains;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// Notices are left out, so the catalog readers may log them without failing a test that expects no
// errors.
std::vector<ErrorLogger::Entry> loggedErrors() {
  std::vector<ErrorLogger::Entry> errors;
  for (const auto& e : errorLogger().entries())
    if (!e.notice) errors.push_back(e);
  return errors;
}

// Each test gets a folder of its own for the log, while the catalog file is the one of the shared
// generated folder and is only read here.
class DefaultCatalog : public ::testing::Test {
 protected:
  void SetUp() override {
    errorLogger().reset();
    errorLogger().LogFileName = dir.file("kv.log");
    path = GeneratedFolder::get().file(kCatalogFile);
  }
  // The logger outlives the test. TearDown runs before the member dir is destroyed, so the reset
  // comes before the folder of the log file disappears.
  void TearDown() override { errorLogger().reset(); }

  kv::test::TempDir dir;
  std::string path;
};

TEST_F(DefaultCatalog, IsCodePage932WithCrLfAfterEveryLine) {
  const std::string bytes = readFileBytes(path);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  std::string expected;
  // The expected text is built by the same function that supplies the catalog's lines, so these
  // facts must agree with the ones the generated folder yields; a change of its years has to be
  // repeated here.
  CatalogFacts facts{2024, 2024, "202401", "202412"};
  for (const auto& line : catalogLines(facts)) expected += line + "\r\n";
  // Comparing after decoding shows up any character that was replaced on the way into code page
  // 932.
  const auto decoded = cp932ToUtf8(bytes);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(*decoded, expected) << "every character has a code page 932 form";
  // Counts line feeds without a carriage return before them, one at the very first byte included.
  std::size_t lone = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) ++lone;
  EXPECT_EQ(lone, 0u);
}

TEST_F(DefaultCatalog, ReadsWithoutAnErrorAndFillsEverySection) {
  Catalog c;
  subIniGetAll(c, path);
  EXPECT_THAT(loggedErrors(), IsEmpty());
  const auto items = catalogItems({});
  EXPECT_EQ(c.intJoukenCount, static_cast<int>(items.size()));
  // colName is looked up by name, so two items with the same name would share an entry and make it
  // smaller than the item list.
  EXPECT_EQ(c.colName.size(), items.size());
  EXPECT_THAT(c.strDBName, EndsWith("KVAnalyze.mdb"));
  EXPECT_TRUE(c.intInitSkip);
  EXPECT_EQ(c.intDebug, 0);
  EXPECT_EQ(c.intFontSize, 9);
  // Index 0 of a link list is unused, hence the minus one. An empty list would wrap round to a
  // huge unsigned number and fail as well.
  EXPECT_EQ(c.strThisLink.size() - 1, 5u);
  EXPECT_EQ(c.strDataLink.size() - 1, 5u);
  EXPECT_EQ(c.strCodeLink.size() - 1, 4u);
  EXPECT_EQ(c.strKetoLink.size() - 1, 2u);
  EXPECT_EQ(c.strHensaLink.size() - 1, 1u);
  EXPECT_EQ(c.intJoinCount, static_cast<int>(catalogJoins().size()));
  EXPECT_EQ(c.intHenkanCount, 6);
  EXPECT_EQ(c.intZenCount, 7);
  EXPECT_EQ(c.strThisLink[1], "T番組データ");
  EXPECT_EQ(c.strHensaLink[1], "偏差値データ");
}

TEST_F(DefaultCatalog, TheViewersTrimmedReaderGetsTheJoinsAndRenamingOnly) {
  using Reader = void (*)(TrimmedCatalog&, const std::string&);
  // Both readers go through the same checks by way of one function pointer type. The log is not
  // reset between them, so an error of the first is reported again in the second round.
  for (Reader read : {static_cast<Reader>(&readTrimmedCatalogViewer), static_cast<Reader>(&readTrimmedCatalogServer)}) {
    TrimmedCatalog t;
    read(t, path);
    EXPECT_THAT(loggedErrors(), IsEmpty());
    EXPECT_EQ(t.intJoinCount, static_cast<int>(catalogJoins().size()));
    EXPECT_EQ(t.intHenkanCount, 6);
    EXPECT_THAT(t.strDBName, EndsWith("KVAnalyze.mdb"));
  }
}

TEST(DefaultCatalogItems, HoldTheItemsOtherPartsLookUpByName) {
  std::set<std::string> names, groups;
  std::set<int> types;
  for (const auto& item : catalogItems({})) {
    names.insert(item.name);
    groups.insert(item.group);
    types.insert(item.type);
  }
  for (const char* name : {"開催場所", "Ｒ", "馬番", "馬名", "着順", "開催日", "年月", "ローテーション", "基準オッズ",
                           "QPT印", "QPT最大差", "情報印", "情報指数", "ゴール順位", "ゴール差", "騎手期待単勝率",
                           "騎手期待連対率", "騎手期待3着内率", "直前オッズ印", "直前オッズ指数", "直前パドック印",
                           "直前パドック指数"})
    EXPECT_TRUE(names.count(name)) << name;
  for (const char* group : {"直前情報", "血統", "印別成績"}) { EXPECT_TRUE(groups.count(group)) << group; }
  // Set equality works both ways: each type from 0 to 9 has at least one item, and no item has a
  // type outside them.
  EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST(DefaultCatalogItems, NamesServeAsSqlAliases) {
  // The query builders write "expression AS name", names unquoted.
  const std::regex asciiPunctuation(R"([ -/:-@\[-^`{-~])");
  // The pattern covers ASCII punctuation and the space but leaves out the underscore, which an
  // unquoted name may hold. Digits are refused only in first place, so 騎手期待3着内率 passes.
  for (const auto& item : catalogItems({})) {
    EXPECT_FALSE(std::regex_search(item.name, asciiPunctuation)) << item.name;
    EXPECT_FALSE(item.name[0] >= '0' && item.name[0] <= '9') << item.name;
  }
}

TEST(DefaultCatalogItems, DataTextsFitTheirTypes) {
  // Used with regex_match, so the whole field must fit: "-4" and "0.5" do, ".5" and "5." do not.
  const std::regex number(R"(-?[0-9]+(\.[0-9]+)?)");
  for (const auto& item : catalogItems({2005, 2024, "200501", "202412"})) {
    const auto fields = splitCommas(item.data);
    // Adds the item to each failure message in this round, as the assertions below do not name it.
    SCOPED_TRACE(item.name + " Data=" + item.data);
    switch (item.type) {
      case 0:
        // A failed ASSERT leaves the whole test, so the items after this one go unchecked; the
        // EXPECTs let the loop carry on.
        ASSERT_LE(fields.size(), 25u);
        for (const auto& f : fields) { EXPECT_THAT(f, HasSubstr(":")); }
        break;
      case 1:
      case 2:
      case 8:
        ASSERT_EQ(fields.size(), 2u);
        // All three types need exactly two fields, but only types 2 and 8 need them numeric; type
        // 1 may hold other text.
        if (item.type != 1)
          for (const auto& f : fields) { EXPECT_TRUE(std::regex_match(f, number)); }
        break;
      case 3:
      case 4:
        EXPECT_GE(fields.size(), 2u);
        break;
      case 7:
        ASSERT_GE(fields.size(), 3u);
        EXPECT_TRUE(std::regex_match(fields[0], std::regex("[0-9]+")));
        break;
      case 5:
      case 9:
        // A type 5 item may go without a query, whereas type 9 must have one.
        if (!item.data.empty()) { EXPECT_THAT(item.data, StartsWith("SELECT ")); }
        if (item.type == 9) { EXPECT_FALSE(item.data.empty()); }
        break;
      case 6:
        EXPECT_TRUE(item.data.empty());
        break;
    }
    EXPECT_FALSE(item.msg.empty());
  }
}

TEST(DefaultCatalogItems, EveryRangeParses) {
  for (const auto& item : catalogItems({})) {
    std::string error;
    // The parser's message and the raw text are both printed, so a bad range can be corrected from
    // the failure alone.
    EXPECT_TRUE(parseRangeText(item.range, error)) << item.name << " Range=" << item.range << ": " << error;
    if (item.range == "1") { EXPECT_EQ(item.type, 0) << item.name << ": labels come from a code list"; }
  }
}

TEST(RangeText, AcceptsTheKindsAndRejectsMalformedOnes) {
  std::string error;
  for (const char* good : {"0", "1", "2,5", "2,0.5", "3,1000,1400,1800", "3,-10,-4,0", "9,50",
                           "4,5,SELECT 騎手名 FROM 騎手マスタ WHERE 騎手コード='@DATA'"})
    EXPECT_TRUE(parseRangeText(good, error)) << good << ": " << error;
  // The messages are compared word for word, so rewording one in parseRangeText means changing it
  // here. For "3,1400,1000" the bound named is the one that breaks the order, not the one before
  // it.
  const std::vector<std::pair<const char*, const char*>> bad = {
      {"", "empty range"},
      {"5", "unknown range kind 5"},
      {"2", "kind 2 needs one width"},
      {"2,0", "width 0 is not above zero"},
      {"3,1400,1000", "bounds not ascending at 1000"},
      {"3,a", "bound a is not a number"},
      {"9,0", "count 0 is not above zero"},
      {"4,5,SELECT 1", "kind 4 needs a width and a statement with @DATA"},
      {"0,1", "kind 0 takes no values"}};
  for (const auto& [text, message] : bad) {
    EXPECT_FALSE(parseRangeText(text, error)) << text;
    EXPECT_EQ(error, message) << text;
  }
}

// Every name a renaming may meet: previous-run aliases of runs 1-5 and the
// joins' table names.
std::vector<std::string> previousRunAliases() {
  std::vector<std::string> aliases;
  // The last character of the run 1 alias is replaced by the run number, so 過去成績_1 gives 過去成績_1 to
  // 過去成績_5. This holds only while each listed alias ends in a single-digit run, which the next
  // test checks.
  for (const auto& [thisRun, previous] : previousRunPairs())
    for (int run = 1; run <= 5; ++run) aliases.push_back(previous.substr(0, previous.size() - 1) + std::to_string(run));
  return aliases;
}

TEST(DefaultCatalogNames, PreviousRunAliasesEscapeTheTodayPastRenaming) {
  for (const auto& [thisRun, previous] : previousRunPairs()) {
    EXPECT_THAT(previous, EndsWith("_1"));
    EXPECT_THAT(thisRun, Not(HasSubstr("_1")));
  }
  for (const auto& alias : previousRunAliases())
    for (const auto& [today, past] : renamingPairs()) {
      // Renaming works on plain text, so a table name inside an alias would be rewritten along
      // with the real tables, and the previous run would no longer be found. Containment the other
      // way round is refused too.
      EXPECT_THAT(alias, Not(HasSubstr(today))) << alias;
      EXPECT_THAT(alias, Not(HasSubstr(past))) << alias;
      EXPECT_THAT(today, Not(HasSubstr(alias)));
      EXPECT_THAT(past, Not(HasSubstr(alias)));
    }
}

// Joins are looked up by finding their table name in a text, so an alias must not occur inside
// another one. A name such as 過去成績_10 would also trigger the join of 過去成績_1.
TEST(DefaultCatalogNames, EveryPreviousRunAliasHasItsJoin) {
  const auto joins = catalogJoins();
  for (const auto& alias : previousRunAliases()) {
    auto found = std::find_if(joins.begin(), joins.end(), [&](const CatalogJoin& j) { return j.table == alias; });
    ASSERT_NE(found, joins.end()) << alias;
    // The spaces and the ON around the alias make this a match of the whole name, not of a longer
    // one that starts the same way.
    EXPECT_THAT(found->link, HasSubstr(" AS " + alias + " ON "));
    // Only one join is found by each alias (no alias inside another).
    for (const auto& other : joins)
      if (other.table != alias) { EXPECT_THAT(other.table, Not(HasSubstr(alias))); }
  }
}

TEST(DefaultCatalogNames, JoinTablesAreFoundInPastAndTodaysTexts) {
  // A join of a renamed table is named by the part its past and today's
  // names share, so one entry serves the analyzer and the viewer.
  for (const auto& join : catalogJoins()) {
    for (const auto& [today, past] : renamingPairs()) {
      // Picks the joins that read a renamed table under its own name. A previous-run join has "AS
      // alias" between table and ON, so it does not match and is passed over.
      if (join.link.find("JOIN " + past + " ON") == std::string::npos) continue;
      EXPECT_THAT(today, HasSubstr(join.table));
      EXPECT_THAT(past, HasSubstr(join.table));
    }
  }
}

}  // namespace
}  // namespace kv::racegen::test
