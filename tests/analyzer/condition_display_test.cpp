// Display texts of condition rows rebuilt from their value texts.

#include <gtest/gtest.h>

#include "analyzer/core/conditions/condition_display.h"
#include "common/errors.h"
#include "tests/analyzer/query_test_catalog.h"

namespace kv::analyzer {
namespace {

// Feeds stored value texts to subJoukenDisp and compares the display text it rebuilds. Each table
// row names its item, which itemIndex turns into the catalog index the function takes, along with
// a target that decides how the value is read. A second test passes values and indexes that must
// end in a KvError instead of a text.
struct DisplayCase {
  const char* item;
  const char* value;
  int target;
  const char* expected;
};

// With an even target from 2 up, the first number picks the sign (0 ＝, 1 ≠, 2 ＞, 3 ＜, 4 ≧, 5 ≦)
// and the second the direction of the amount: "5,2,200" gives ≦ and -200. Flag lists stop at an
// empty value, so "1,,1" loses its third flag.
const DisplayCase kDisplayCases[] = {
    {"トラック", "1,0,1", 0, "芝,障"},
    {"トラック", "0,0,0", 0, ""},
    {"トラック以外", "1,0,0,1", 0, "芝,[以外]"},
    {"トラック", "1,,1", 0, "芝"},
    {"距離", "1000,1600", 0, "1000～1600"},
    {"距離", "1000,1600", 3, "1000～1600"},
    {"クラス", "A,C", 0, "A～C"},
    {"年", "2019,2021", 0, "2019～2021"},
    {"馬体重", "420,460", 0, "420～460"},
    {"開催日", "2020/01/05,2020/12/31", 0, "2020/01/05～2020/12/31"},
    {"オッズ", "1.5,3", 0, "1.5～3"},
    {"馬名", "東京+中山,0", 0, "東京+中山"},
    {"馬名", "東京+中山,1", 0, "[以外]東京+中山"},
    {"間隔", "1,5,1", 0, "初出走"},
    {"間隔", "1,5,0", 0, "1～5"},
    {"騎手・調教師", "x+y,01+02,0,0", 0, "x+y"},
    {"騎手・調教師", "x+y,01+02,0,1", 0, "[全て含む(AND)]x+y"},
    {"騎手・調教師", "x+y,01+02,1,0", 0, "[以外]x+y"},
    {"騎手・調教師", "x+y,01+02,1,1", 0, "[以外][全て含む(AND)]x+y"},
    {"距離", "2,1,100", 2, "今走　＞　前走　+100"},
    {"距離", "5,2,200", 4, "今走　≦　２走前　-200"},
    {"騎手コード", "1,0,", 6, "今走　≠　３走前　 "},
    {"年", "3,0,", 8, "今走　＜　４走前　 "},
    {"距離", "4,1,1", 10, "今走　≧　５走前　+1"},
    {"距離", "0,0,", 2, "今走　＝　前走　 "},
    {"未対応", "1,2", 0, ""},
};

TEST(SubJoukenDisp, RebuildsEveryKindOfDisplayText) {
  const Catalog catalog = test::queryTestCatalog();
  for (const auto& c : kDisplayCases) {
    SCOPED_TRACE(std::string(c.item) + " " + c.value + " target " + std::to_string(c.target));
    // The old text makes a result that is appended, or left alone when no flag is set, fail the
    // comparison.
    std::string display = "old";
    subJoukenDisp(catalog, display, *catalog.itemIndex(c.item), c.value, c.target);
    EXPECT_EQ(display, c.expected);
  }
}

TEST(SubJoukenDisp, RefusesWhatItCannotRead) {
  const Catalog catalog = test::queryTestCatalog();
  std::string display;
  try {
    // 7 lies past the last comparison sign, 5.
    subJoukenDisp(catalog, display, *catalog.itemIndex("距離"), "7,0,1", 2);
    ADD_FAILURE() << "accepted";
  } catch (const KvError& e) {
    EXPECT_EQ(e.number(), 9);
    EXPECT_NE(std::string(e.what()).find("比較条件 \"7,0\""), std::string::npos);
  }
  EXPECT_THROW(subJoukenDisp(catalog, display, 999, "1", 0), KvError);
  // A ticked flag without its Data entry.
  EXPECT_THROW(subJoukenDisp(catalog, display, *catalog.itemIndex("トラック"), "0,0,0,1", 0), KvError);
}

}  // namespace
}  // namespace kv::analyzer
