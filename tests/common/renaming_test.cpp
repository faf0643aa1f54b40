/*
 * Checks the text conversions that turn T table names into D names and back, along with the join
 * clause and the previous-run suffix. The catalog supplies parallel tables of name pairs, tried in
 * order up to a count, so the order of the pairs decides which one wins. funMatchPut handles one
 * position of a text, and the expectations for funReplace and the catalog conversions follow the
 * same rule of moving past what was just replaced. The shorter TrimmedCatalog has its own
 * conversions, which treat the dollar sign as plain text.
 */
#include "common/catalog/renaming.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

// Index 0 of the tables is an unused empty entry, so pairs run from 1 to the count and a table
// holds count + 1 entries.
Catalog renamingCatalog() {
  Catalog c;
  c.intHenkanCount = 3;
  // "T競走馬" comes before the longer "T競走馬データ" and so wins over it.
  c.strHenkanThis = {"", "T番組データ", "T競走馬", "T競走馬データ"};
  c.strHenkanData = {"", "D番組データ", "X競走馬", "D競走馬データ"};
  c.intZenCount = 2;
  c.strZenKon = {"", "D競走馬データ.", "D成績データ."};
  c.strZenZen = {"", "Z競走馬データ_1.", "Z成績データ_1."};
  return c;
}

TEST(FunJoinAdd, AddsTheClauseOnlyWhenATextNamesTheTableAndItIsNotThereYet) {
  const std::string join = "LEFT JOIN D直前情報データ ON D競走馬データ.キー = D直前情報データ.キー";
  struct Case {
    std::string from, text1, text2, expected;
  };
  const std::vector<Case> cases = {
      {"D番組データ", "D番組データ.距離 > 1000", "", "D番組データ"},
      {"D番組データ", "D直前情報データ.直前オッズ指数 > 5", "", "(D番組データ) " + join},
      {"D番組データ", "", "SELECT D直前情報データ.直前パドック指数", "(D番組データ) " + join},
      {"(D番組データ) " + join, "D直前情報データ.x", "", "(D番組データ) " + join},
  };
  // When the clause is added, the old FROM text goes into parentheses in front of it. The last
  // case already holds the clause, so a second call leaves it unchanged.
  for (const Case& c : cases) EXPECT_EQ(funJoinAdd(c.from, c.text1, c.text2, "D直前情報データ", join), c.expected);
  // An empty text names nothing, not even an empty table name.
  EXPECT_EQ(funJoinAdd("F", "", "", "", "J"), "F");
}

TEST(FunMatchPut, WritesTheTargetAndMovesPastTheSource) {
  const std::string text = "x T番組データ.年月日";
  std::string out = "x ";
  // The position is a zero-based byte offset, so 2 is just past "x ".
  std::size_t position = 2;
  EXPECT_TRUE(funMatchPut(text, out, position, "T番組データ", "D番組データ"));
  EXPECT_EQ(out, "x D番組データ");
  EXPECT_EQ(text.substr(position), ".年月日");

  // A position that does not start with the source, or already holds the
  // target, is left alone; so is a pair with an empty side.
  for (auto [from, to] : std::vector<std::pair<std::string, std::string>>{
           {"D番組データ", "T番組データ"}, {"T番組", "T番組データ"}, {"T番組データ", ""}, {"", "D"}}) {
    std::string untouched = "x ";
    std::size_t at = 2;
    // For "T番組" to "T番組データ" the source does match, but the text already holds the whole target
    // there. Without this refusal a second conversion would lengthen the name again.
    EXPECT_FALSE(funMatchPut(text, untouched, at, from, to)) << from << " -> " << to;
    EXPECT_EQ(untouched, "x ");
    EXPECT_EQ(at, 2u);
  }
}

TEST(FunReplace, ConvertingAConvertedTextChangesNothingWhenTheTargetBeginsWithTheSource) {
  const std::string once = funReplace("着順 = 1 AND 着順 < 着順_1", "着順", "着順_1");
  EXPECT_EQ(once, "着順_1 = 1 AND 着順_1 < 着順_1");
  EXPECT_EQ(funReplace(once, "着順", "着順_1"), once);
  EXPECT_EQ(funReplace("", "a", "b"), "");
  // What was written is not scanned again: each "a" gives one "bb", so three give six letters.
  EXPECT_EQ(funReplace("aaa", "a", "bb"), "bbbbbb");
}

TEST(FunThisToData, FirstPairInCatalogOrderWins) {
  const Catalog c = renamingCatalog();
  // At "T競走馬データ" the second pair matches first and turns "T競走馬" into "X競走馬"; "データ" is then copied
  // as it stands, so the third pair is not used.
  EXPECT_EQ(funThisToData(c, "SELECT T競走馬データ.馬名, T競走馬.x FROM T番組データ"),
            "SELECT X競走馬データ.馬名, X競走馬.x FROM D番組データ");
  // Already past names stay as they are.
  EXPECT_EQ(funThisToData(c, "D番組データ.年月日"), "D番組データ.年月日");
}

TEST(FunThisToData, UsesOnlyPairsUpToTheCount) {
  Catalog c = renamingCatalog();
  c.intHenkanCount = 1;
  EXPECT_EQ(funThisToData(c, "T競走馬データ T番組データ"), "T競走馬データ D番組データ");
  c.intHenkanCount = 9;  // more than the tables hold
  EXPECT_EQ(funThisToData(c, "T番組データ"), "D番組データ");
}

TEST(FunDataToThis, DollarKeepsTheNameAndIsDropped) {
  const Catalog c = renamingCatalog();
  // "$D番組データ" loses its dollar and keeps the D name. In "$$1$" the first dollar protects the
  // second, "1" is copied, and the last dollar is dropped, which leaves "$1".
  EXPECT_EQ(funDataToThis(c, "D番組データ.年月日 >= $D番組データ.年月日 AND 距離=$$1$"),
            "T番組データ.年月日 >= D番組データ.年月日 AND 距離=$1");
  EXPECT_EQ(funDataToThis(c, "$競走 D競走馬データ X競走馬"), "競走 T競走馬データ T競走馬");
}

TEST(FunZensou, RunPicksThePreviousRunSuffix) {
  // The catalog lists only "_1" names; the run changes the digit. Runs 1 to 10 give (run + 1) / 2,
  // so run 4 gives "_2" and run 9 "_5", while 0 and 11 fall back to "_1".
  const Catalog c = renamingCatalog();
  const std::string text = "D競走馬データ.着順 = 1 AND D成績データ.タイム > 0";
  const std::vector<std::pair<int, std::string>> cases = {
      {1, "_1"}, {2, "_1"}, {3, "_2"}, {4, "_2"}, {5, "_3"}, {6, "_3"},
      {7, "_4"}, {8, "_4"}, {9, "_5"}, {10, "_5"}, {0, "_1"}, {11, "_1"},
  };
  for (const auto& [run, suffix] : cases)
    EXPECT_EQ(funZensou(c, text, run),
              "Z競走馬データ" + suffix + ".着順 = 1 AND Z成績データ" + suffix + ".タイム > 0")
        << "run " << run;
}

TEST(TrimmedRenaming, BothDirectionsWithoutTheDollarRule) {
  TrimmedCatalog c;
  c.intHenkanCount = 2;
  c.strHenkanThis = {"", "T番組データ", "T競走馬データ"};
  c.strHenkanData = {"", "D番組データ", "D競走馬データ"};
  EXPECT_EQ(funThisToData(c, "T番組データ.レースキー = T競走馬データ.レースキー"),
            "D番組データ.レースキー = D競走馬データ.レースキー");
  // The dollar stays here and does not shield the name after it.
  EXPECT_EQ(funDataToThis(c, "$D番組データ.年月日 = D競走馬データ.x"), "$T番組データ.年月日 = T競走馬データ.x");
}

}  // namespace
}  // namespace kv
