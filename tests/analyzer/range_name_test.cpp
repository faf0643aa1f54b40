// Group labels of every range kind, the Null and first-start rules, the
// list flag and keys with a previous-run prefix.

#include <gtest/gtest.h>

#include "analyzer/core/engine/range_name.h"
#include "tests/analyzer/race_fixture.h"

namespace kv::analyzer::enginetest {
namespace {

using db::Null;
using db::Value;

struct LabelCase {
  const char* item;
  Value value;
  const char* range;
  bool listFlag;
  const char* label;
};

class RangeNameTest : public ::testing::TestWithParam<LabelCase> {
 protected:
  static RaceFixture& fixture() {
    static RaceFixture f;
    return f;
  }
};

TEST_P(RangeNameTest, Labels) {
  const LabelCase& c = GetParam();
  EXPECT_EQ(funRangeName(fixture().state, c.item, c.value, c.listFlag, c.range), c.label)
      << c.item << " / " << c.range << " / " << db::toText(c.value);
}

const LabelCase kCases[] = {
    // "0": the value as text; Null empty.
    {"馬名", Value(std::string("アルファ")), "0", false, "アルファ"},
    {"距離", Value(std::int64_t{1600}), "0", false, "1600"},
    {"斤量", Value(55.5), "0", false, "55.5"},
    {"馬名", Value(Null{}), "0", false, ""},
    // "1": the code list name, the value when not listed.
    {"開催場所", Value(std::string("05")), "1", false, "東京"},
    {"開催場所", Value(std::string("08")), "1", false, "京都"},
    {"開催場所", Value(std::string("99")), "1", false, "99"},
    {"開催場所", Value(Null{}), "1", false, ""},
    {"開催場所", Value(std::string("06")), "", false, "中山"},  // the catalog's default range
    {"前走開催場所", Value(std::string("06")), "", false, "中山"},  // the item after the prefix
    {"Ｒ", Value(std::string("11")), "1", true, "11R"},           // the list flag keeps kind 1
    // "2": b～b+s, b = Int(v / s) · s.
    {"距離", Value(std::int64_t{1150}), "2,200", false, "1000～1200"},
    {"距離", Value(std::int64_t{1200}), "2,200", false, "1200～1400"},
    {"斤量", Value(-3.0), "2,2", false, "-4～-2"},
    {"斤量", Value(54.7), "2,0.5", false, "54.5～55"},
    {"斤量", Value(std::string("")), "2,200", false, "0～200"},  // an empty value counts as 0
    {"斤量", Value(Null{}), "2,200", false, ""},
    {"距離", Value(std::int64_t{1150}), "2,200", true, "1150"},
    // "3": the given ranges.
    {"距離", Value(std::int64_t{900}), "3,1000,1400,1800", false, "～1000"},
    {"距離", Value(std::int64_t{1000}), "3,1000,1400,1800", false, "1000～1400"},
    {"距離", Value(std::int64_t{1400}), "3,1000,1400,1800", false, "1400～1800"},
    {"距離", Value(std::int64_t{1800}), "3,1000,1400,1800", false, "1800～"},
    {"距離", Value(std::int64_t{2400}), "3,1000,1400,1800", false, "1800～"},
    {"距離", Value(std::string("")), "3,1000,1400,1800", false, ""},
    {"距離", Value(std::int64_t{500}), "3,1000", false, "1000～"},  // a single bound takes every value
    {"距離", Value(std::int64_t{1700}), "", false, "1600～2000"},   // default range "3,1200,1600,2000"
    {"距離", Value(std::int64_t{900}), "3,1000,1400,1800", true, "900"},
    // "4": pieces looked up in the store.
    {"騎手", Value(std::string("0102")), "", false, "武豊,岡部"},
    {"騎手", Value(std::string("0199")), "", false, "武豊"},
    {"騎手", Value(std::string("0'")), "", false, "アポ"},  // an apostrophe in the data is data
    {"騎手", Value(std::string("0102")), "", true, "0102"},
    // "9": the value as text while reading.
    {"距離", Value(std::int64_t{1600}), "9,50", false, "1600"},
    // First starters.
    {"ローテーション", Value(Null{}), "", false, "初出走"},
    {"ローテーション", Value(std::string("")), "0", false, "初出走"},
    {"ローテーション", Value(std::int64_t{20}), "", false, "14～28"},
    {"ローテーション", Value(Null{}), "", true, "初出走"},
    // An item the catalog does not know.
    {"未知の項目", Value(std::string("abc")), "2,10", false, "abc"},
    {"未知の項目", Value(Null{}), "", false, ""},
};

INSTANTIATE_TEST_SUITE_P(AllKinds, RangeNameTest, ::testing::ValuesIn(kCases));

TEST(RangeLabelerTest, LooksUpEachPieceOnce) {
  RaceFixture f;
  RangeLabeler labeler(f.state, "騎手", "", false);
  EXPECT_EQ(labeler.label(Value(std::string("01"))), "武豊");
  f.db().Execute("UPDATE 騎手マスタ SET 騎手名='変更' WHERE 騎手コード='01'");
  EXPECT_EQ(labeler.label(Value(std::string("01"))), "武豊");  // remembered for the scan
  EXPECT_EQ(funRangeName(f.state, "騎手", Value(std::string("01")), false, ""), "変更");
}

TEST(RangeLabelerTest, AnUnreadableRangeIsReportedAndLabelsAsText) {
  RaceFixture f;
  EXPECT_EQ(funRangeName(f.state, "距離", Value(std::int64_t{1150}), false, "2,abc"), "1150");
  ASSERT_FALSE(errorLogger().entries().empty());
  EXPECT_EQ(errorLogger().entries().back().procedure, "funRangeName");
  EXPECT_EQ(errorLogger().entries().back().error.number, 13);
}

}  // namespace
}  // namespace kv::analyzer::enginetest
