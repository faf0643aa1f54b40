// Analysis windows open side by side: each runs the kind of the condition
// file it was given, whichever was loaded or analysed last.

#include <gtest/gtest.h>

#include <fstream>

#include "analyzer/core/engine/analysis.h"
#include "analyzer/core/files/condition_text.h"
#include "analyzer/core/model/new_analysis_window.h"
#include "common/text/cp932.h"
#include "tests/analyzer/pair_bet_fixture.h"

namespace kv::analyzer {
namespace {

using pairtest::PairBetFixture;

// Every run of the race, as a pair-bet BOX and as a single-horse analysis.
constexpr const char* kPairBetFile = "MODE, 1,,0\r\nJKAK,D番組データ.レースキー <> ''\r\nK007,作者\r\n";
// The two files differ only in the first number after MODE: 1 loads as PairBox, 0 as SingleHorse.
constexpr const char* kSingleHorseFile = "MODE, 0,,0\r\nJKAK,D番組データ.レースキー <> ''\r\nK007,作者\r\n";

// Titles and cells of a grid, one line per row.
std::string shown(const Grid& grid) {
  std::string text;
  // Starts at row 0, the titles, so a grid with the wrong columns differs too; the tabs keep cells
  // such as 1, 23 and 12, 3 apart.
  for (long r = 0; r <= grid.rowCount(); ++r) {
    for (long c = 1; c <= grid.columnCount(); ++c) text += grid.text(c, r) + "\t";
    text += "\n";
  }
  return text;
}

// The windows of a test share the one AnalyzerState in f, so a kind kept there instead of in the
// window would leak from one to the other. The race and both condition files are in place before a
// test body runs; a test then calls open() on a window before it analyses or saves it.
class AnalysisWindowsTest : public ::testing::Test {
 protected:
  AnalysisWindowsTest() {
    f.addRace("05240101", pairtest::fiveHorses(), pairtest::standardPayouts());
    writeFile("box.kvb", kPairBetFile);
    writeFile("single.kvb", kSingleHorseFile);
  }

  void writeFile(const std::string& name, const std::string& text) {
    // Binary mode keeps CR LF as written on every platform.
    std::ofstream(f.dir.file(name), std::ios::binary) << utf8ToCp932(text);
  }
  void open(AnalysisWindowModel& window, const std::string& file) {
    prepareNewAnalysisWindow(window, file);
    ASSERT_EQ(subJoukenLoad(f.state, window, f.dir.file(file), JoukenLoadMode::File), 0);
  }
  void analyse(AnalysisWindowModel& window) { ASSERT_TRUE(subBunseki(f.state, window, f.ui)); }

  PairBetFixture f;
};

TEST_F(AnalysisWindowsTest, EachWindowRunsItsOwnFilesKindInEitherOrder) {
  // Each file alone in one window: what the two windows must show.
  AnalysisWindowModel pairAlone, singleAlone;
  open(pairAlone, "box.kvb");
  analyse(pairAlone);
  open(singleAlone, "single.kvb");
  analyse(singleAlone);
  // Proves that the two reference results are of different kinds, or the comparisons below could
  // pass on equal wrong grids; 5 is the number of horses in the race.
  ASSERT_EQ(pairtest::cellOf(pairAlone.vaSpread2, "馬券種類", 1), "馬連");
  ASSERT_EQ(pairtest::cellOf(singleAlone.vaSpread2, "総件数", 1), "5");

  for (const bool pairLoadedFirst : {true, false}) {
    for (const bool pairAnalysedFirst : {true, false}) {
      SCOPED_TRACE(std::string(pairLoadedFirst ? "pair-bet file loaded first, " : "single-horse file loaded first, ") +
                   (pairAnalysedFirst ? "pair-bet window analysed first" : "single-horse window analysed first"));
      // New windows each round but the same state, so leftovers of the earlier rounds would show
      // as well.
      AnalysisWindowModel pair, single;
      if (pairLoadedFirst) {
        open(pair, "box.kvb");
        open(single, "single.kvb");
      } else {
        open(single, "single.kvb");
        open(pair, "box.kvb");
      }
      EXPECT_EQ(pair.analysisKind(), AnalysisKind::PairBox);
      EXPECT_EQ(pair.tabCaption(1), "分析結果【馬連】");
      EXPECT_EQ(single.analysisKind(), AnalysisKind::SingleHorse);
      EXPECT_EQ(single.tabCaption(1), "分析結果");

      if (pairAnalysedFirst) {
        analyse(pair);
        analyse(single);
      } else {
        analyse(single);
        analyse(pair);
      }
      EXPECT_EQ(shown(pair.vaSpread2), shown(pairAlone.vaSpread2));
      EXPECT_EQ(shown(single.vaSpread2), shown(singleAlone.vaSpread2));
      EXPECT_EQ(shown(single.vaSpread5), shown(singleAlone.vaSpread5)) << "the single-horse history row";
    }
  }
  EXPECT_EQ(PairBetFixture::errors(), std::vector<std::string>{});
}

TEST_F(AnalysisWindowsTest, SavingAWindowWritesItsOwnKind) {
  AnalysisWindowModel pair, single;
  open(pair, "box.kvb");
  open(single, "single.kvb");
  // box.kvb was loaded first and is saved after single.kvb was loaded: a kind taken from the last
  // load would give 0 here.
  EXPECT_EQ(funJoukenText(f.state, pair).substr(0, 10), "MODE, 1,,0");
  EXPECT_EQ(funJoukenText(f.state, single).substr(0, 10), "MODE, 0,,0");
}

}  // namespace
}  // namespace kv::analyzer
