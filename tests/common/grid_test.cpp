/*
 * Checks Grid, a table with titles in row 0 and data cells counted from 1, and RunMap, which maps
 * row numbers to values. A test sets the column and row counts first, writes cells, and reads them
 * back as text, number and kind; the stored value and the format that shows it are separate, so
 * changing one need not change the other. Sorting, deleting and resizing must move or drop values
 * together with their formats. Writes outside the grid throw KvError, while reads there give empty
 * results. RunMap is compared with a plain vector under random edits.
 */
#include "common/grid/grid.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "common/errors.h"
#include "common/grid/run_map.h"

namespace kv {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

constexpr const char* kSubscriptMessage = "インデックスが有効範囲にありません。";
constexpr const char* kInvalidCallMessage = "プロシージャの呼び出し、または引数が不正です。";

// A grid with titles in row 0 and the given texts in rows 1 …
Grid gridOf(const std::vector<std::string>& titles, const std::vector<std::vector<std::string>>& rows) {
  // Both counts come before the first write, because writing outside the grid throws. The titles
  // alone fix the column count, so a row with more texts than titles would fail. Cells are still
  // plain Edit cells here, so "3" is stored as a text and not as a number.
  Grid g;
  g.setColumnCount(static_cast<long>(titles.size()));
  g.setRowCount(static_cast<long>(rows.size()));
  for (std::size_t c = 0; c < titles.size(); ++c) g.setTitle(static_cast<long>(c + 1), titles[c]);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      g.setText(static_cast<long>(c + 1), static_cast<long>(r + 1), rows[r][c]);
  return g;
}

// Starts at row 0, so the result has rowCount() + 1 entries and the expected lists begin with the
// title, or with "" where none was set.
std::vector<std::string> columnTexts(const Grid& g, long col) {
  std::vector<std::string> out;
  for (long row = 0; row <= g.rowCount(); ++row) out.push_back(g.text(col, row));
  return out;
}

std::vector<RowSortKey> byColumn(long col, SortOrder order) { return {RowSortKey{col, order}}; }

// Passes when f throws a KvError with exactly this number and message. FAIL() records the failure
// and returns from this helper without throwing, so the handler below does not see it and the
// calling test carries on. An exception of another type leaves the helper and is reported by
// GoogleTest.
template <typename F>
void expectKvError(F&& f, long number, const std::string& message) {
  try {
    f();
    FAIL() << "no error; expected " << number;
  } catch (const KvError& e) {
    EXPECT_EQ(e.number(), number);
    EXPECT_EQ(std::string(e.what()), message);
  }
}

// ---- What numbers show as ----------------------------------------------------------

struct DecimalCase {
  double value;
  int places;
  const char* text;
  // What number() must return afterwards: the rounded value and not the one passed in, so 1.005 at
  // 2 places reads back as 1.01.
  double shown;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the same namespace
// as DecimalCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DecimalCase& c, std::ostream* os) { *os << c.value << " at " << c.places << " places"; }

class GridDecimalText : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(GridDecimalText, RoundsTheDecimalValueHalfAwayFromZero) {
  const DecimalCase& c = GetParam();
  Grid g;
  g.setColumnCount(1);
  g.setRowCount(1);
  // Giving the places also turns the cell into a Decimal cell; the kind is checked at the end and
  // was never set by hand.
  g.setNumber(1, 1, c.value, c.places);
  EXPECT_EQ(g.text(1, 1), c.text) << c.value << " at " << c.places;
  ASSERT_TRUE(g.number(1, 1).has_value());
  // An exact comparison of doubles: the rounded value must be the very double that the literal in
  // the case table denotes, without a trace of rounding arithmetic.
  EXPECT_EQ(*g.number(1, 1), c.shown) << c.value << " at " << c.places;
  EXPECT_EQ(g.cellKind(1, 1), CellKind::Decimal);
}

INSTANTIATE_TEST_SUITE_P(
    Grid, GridDecimalText,
    ::testing::Values(DecimalCase{0.125, 2, "0.13", 0.13}, DecimalCase{-0.125, 2, "-0.13", -0.13},
                      // held as 1.00499999…, 2.67499999…, 1.11499999…: the decimal value decides
                      DecimalCase{1.005, 2, "1.01", 1.01}, DecimalCase{2.675, 2, "2.68", 2.68},
                      DecimalCase{1.115, 2, "1.12", 1.12}, DecimalCase{12.25, 1, "12.3", 12.3},
                      DecimalCase{-12.25, 1, "-12.3", -12.3}, DecimalCase{100.0 * 1 / 3, 1, "33.3", 33.3},
                      DecimalCase{100.0 * 2 / 3, 1, "66.7", 66.7}, DecimalCase{100.0 * 3 / 40, 0, "8", 8},
                      DecimalCase{0.05, 1, "0.1", 0.1}, DecimalCase{-0.05, 1, "-0.1", -0.1},
                      DecimalCase{-0.04, 1, "0.0", 0}, DecimalCase{0.0049, 2, "0.00", 0},
                      DecimalCase{0.005, 2, "0.01", 0.01}, DecimalCase{999.995, 2, "1000.00", 1000},
                      DecimalCase{100, 1, "100.0", 100}, DecimalCase{0, 2, "0.00", 0},
                      DecimalCase{1e-20, 2, "0.00", 0}, DecimalCase{0.5, 0, "1", 1}, DecimalCase{-0.5, 0, "-1", -1},
                      DecimalCase{2.5, 0, "3", 3}, DecimalCase{1234567.891, 2, "1234567.89", 1234567.89},
                      DecimalCase{123456789012.345, 2, "123456789012.35", 123456789012.35},
                      DecimalCase{0.1 + 0.2, 14, "0.30000000000000", 0.3},
                      DecimalCase{3000000000.0, 1, "3000000000.0", 3000000000.0}));

struct ShownCase {
  double value;
  const char* text;
};

void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.value; }

class GridIntegerText : public ::testing::TestWithParam<ShownCase> {};

TEST_P(GridIntegerText, ShowsWholeNumbers) {
  Grid g;
  g.setColumnCount(1);
  g.setRowCount(1);
  // setInteger makes the cell an Integer cell and halves go away from zero, so 12.5 shows 13 and
  // -12.5 shows -13. A value that rounds to zero has no sign: -0.4 shows 0.
  g.setInteger(1, 1, GetParam().value);
  EXPECT_EQ(g.text(1, 1), GetParam().text) << GetParam().value;
  EXPECT_EQ(g.cellKind(1, 1), CellKind::Integer);
}

INSTANTIATE_TEST_SUITE_P(Grid, GridIntegerText,
                         ::testing::Values(ShownCase{12, "12"}, ShownCase{12.5, "13"}, ShownCase{-12.5, "-13"},
                                           ShownCase{2.4999, "2"}, ShownCase{-0.4, "0"}, ShownCase{0, "0"},
                                           ShownCase{1e9, "1000000000"}, ShownCase{-3000000000.0, "-3000000000"},
                                           // 15 significant digits make this double the decimal 0.5
                                           ShownCase{0.49999999999999994, "1"}));

class GridPlainNumberText : public ::testing::TestWithParam<ShownCase> {};

TEST_P(GridPlainNumberText, ShowsTheGeneralForm) {
  // Neither kind has a fixed number of places, so both must show the same general form.
  for (CellKind kind : {CellKind::Edit, CellKind::StaticText}) {
    Grid g;
    g.setColumnCount(1);
    g.setRowCount(1);
    g.setCellKind(1, 1, kind);
    g.setNumber(1, 1, GetParam().value);
    EXPECT_EQ(g.text(1, 1), GetParam().text) << GetParam().value;
    // Only the display is shortened. For 1.0 / 3 the text stops after 15 digits, but number()
    // still returns the double that was written.
    EXPECT_EQ(g.number(1, 1), GetParam().value);
  }
}

INSTANTIATE_TEST_SUITE_P(Grid, GridPlainNumberText,
                         ::testing::Values(ShownCase{0.5, "0.5"}, ShownCase{12, "12"}, ShownCase{-2.5, "-2.5"},
                                           ShownCase{1.0 / 3, "0.333333333333333"}, ShownCase{0.1 + 0.2, "0.3"},
                                           ShownCase{123456789012345, "123456789012345"}, ShownCase{1e15, "1E+15"},
                                           ShownCase{0.0001, "0.0001"}, ShownCase{0.00001, "1E-05"},
                                           ShownCase{-3000000000.25, "-3000000000.25"}));

struct WrittenTextCase {
  CellKind kind;
  int places;
  const char* written;
  const char* shown;
  // What number() returns, which is independent of how the cell is stored: "12.50" in an Edit cell
  // stays a text, yet reads as 12.5.
  std::optional<double> number;
  // True where the written text was converted to a number, which in these cases happens in Integer
  // and Decimal cells only.
  bool storedAsNumber;
};

void PrintTo(const WrittenTextCase& c, std::ostream* os) {
  *os << "\"" << c.written << "\" into kind " << static_cast<int>(c.kind);
}

class GridWrittenText : public ::testing::TestWithParam<WrittenTextCase> {};

TEST_P(GridWrittenText, NumericCellsTakeNumbersAndKeepOtherTexts) {
  const WrittenTextCase& c = GetParam();
  Grid g;
  g.setColumnCount(1);
  g.setRowCount(1);
  // The kind has to be set before the text, because the conversion to a number happens on writing.
  // Setting it afterwards would leave the text as it was written.
  g.setCellKind(1, 1, c.kind, c.places);
  g.setText(1, 1, c.written);
  EXPECT_EQ(g.text(1, 1), c.shown) << c.written;
  EXPECT_EQ(g.number(1, 1), c.number) << c.written;
  EXPECT_EQ(g.holdsNumber(1, 1), c.storedAsNumber) << c.written;
}

// Blanks around a number, a leading plus sign, leading zeros and a complete exponent are accepted.
// "1,200", "inf", "0x10" and the unfinished "1e" are kept as texts, although the C function strtod
// would read at least a part of each as a number.
INSTANTIATE_TEST_SUITE_P(
    Grid, GridWrittenText,
    ::testing::Values(WrittenTextCase{CellKind::Decimal, 2, "12.345", "12.35", 12.35, true},
                      WrittenTextCase{CellKind::Decimal, 1, " -7 ", "-7.0", -7, true},
                      WrittenTextCase{CellKind::Decimal, 2, ".5", "0.50", 0.5, true},
                      WrittenTextCase{CellKind::Integer, 0, "1E+3", "1000", 1000, true},
                      WrittenTextCase{CellKind::Integer, 0, "+5", "5", 5, true},
                      WrittenTextCase{CellKind::Integer, 0, "007", "7", 7, true},
                      WrittenTextCase{CellKind::Integer, 0, "初出走", "初出走", std::nullopt, false},
                      WrittenTextCase{CellKind::Decimal, 2, "1,200", "1,200", std::nullopt, false},
                      WrittenTextCase{CellKind::Decimal, 2, "inf", "inf", std::nullopt, false},
                      WrittenTextCase{CellKind::Decimal, 2, "0x10", "0x10", std::nullopt, false},
                      WrittenTextCase{CellKind::Decimal, 2, "1e", "1e", std::nullopt, false},
                      WrittenTextCase{CellKind::Decimal, 2, "", "", std::nullopt, false},
                      WrittenTextCase{CellKind::StaticText, 0, "007", "007", 7, false},
                      WrittenTextCase{CellKind::Edit, 0, "12.50", "12.50", 12.5, false},
                      WrittenTextCase{CellKind::Edit, 0, "東京", "東京", std::nullopt, false}));

TEST(GridCells, KindChangedAfterWritingChangesOnlyTheDisplay) {
  Grid g;
  g.setColumnCount(1);
  g.setRowCount(2);
  g.setNumber(1, 1, 12.345);
  g.setText(1, 2, "3.14159");
  EXPECT_EQ(g.text(1, 1), "12.345");
  g.setCellKind(1, 1, CellKind::Decimal, 1);
  g.setCellKind(1, 2, CellKind::Decimal, 2);
  EXPECT_EQ(g.text(1, 1), "12.3");
  EXPECT_EQ(g.text(1, 2), "3.14159");  // a text stays as written
  // number() reads the stored text and rounds it to the 2 places of the cell, so it gives 3.14
  // although text() still shows all the digits.
  EXPECT_EQ(g.number(1, 2), 3.14);
  g.setCellKind(1, 1, CellKind::Decimal, 3);
  EXPECT_EQ(g.text(1, 1), "12.345");  // the number was kept whole
}

TEST(GridCells, RejectsNumbersThatAreNotFinite) {
  Grid g;
  g.setColumnCount(1);
  g.setRowCount(1);
  g.setNumber(1, 1, 5);
  expectKvError([&] { g.setNumber(1, 1, std::nan("")); }, 6, "オーバーフローしました。");
  // With a places argument a successful call would have made this a Decimal cell. The checks below
  // find the old 5 and the kind Edit, so the value must be tested before anything in the cell
  // changes.
  expectKvError([&] { g.setNumber(1, 1, std::numeric_limits<double>::infinity(), 1); }, 6, "オーバーフローしました。");
  EXPECT_EQ(g.text(1, 1), "5");
  EXPECT_EQ(g.cellKind(1, 1), CellKind::Edit);
}

TEST(GridCells, ManyDistinctTextsAndNumbersReadBack) {
  Grid g;
  g.setColumnCount(2);
  g.setRowCount(20000);
  for (long row = 1; row <= 20000; ++row) {
    g.setText(1, row, "馬" + std::to_string(row % 7000));
    // Mixes whole numbers and fractions in one column. The products leave the signed 32-bit range
    // from row 2148 on (2148000000), and a fraction of .25 is exact in binary, so both can be
    // compared with ==.
    g.setNumber(2, row, row % 3 == 0 ? row * 1e6 : row + 0.25);
  }
  for (long row = 1; row <= 20000; ++row) {
    ASSERT_EQ(g.text(1, row), "馬" + std::to_string(row % 7000));
    ASSERT_EQ(g.number(2, row), row % 3 == 0 ? row * 1e6 : row + 0.25);
  }
  // Long texts: a length of several bytes, and one larger than a text block.
  const std::string medium(300, 'm'), huge(70000, 'h');
  g.setText(1, 1, medium);
  g.setText(1, 2, huge);
  g.setText(1, 3, medium);
  EXPECT_EQ(g.text(1, 1), medium);
  EXPECT_EQ(g.text(1, 2), huge);
  EXPECT_EQ(g.text(1, 3), medium);
  // Row 4 was written in the first loop and not touched since; storing the long texts beside it
  // must not disturb it.
  EXPECT_EQ(g.text(1, 4), "馬4");
}

TEST(GridCells, ColumnOfDistinctTextsStillReadsAndSortsRight) {
  // Enough distinct texts for the column to stop looking texts up, then
  // repeats of earlier ones: equal texts must still sort as equal.
  Grid g;
  g.setColumnCount(2);
  constexpr long kDistinct = 120000;
  g.setRowCount(kDistinct + 2);
  // Adding 1000000 gives all the texts seven digits, so their text order is also their row order
  // and the sorted result is easy to predict.
  for (long row = 1; row <= kDistinct; ++row) g.setText(1, row, "K" + std::to_string(1000000 + row));
  g.setText(1, kDistinct + 1, "K1000002");
  g.setText(1, kDistinct + 2, "K1000001");
  // Column 2 remembers the row each record came from, which is how the checks after the sort tell
  // equal texts apart.
  for (long row = 1; row <= kDistinct + 2; ++row) g.setNumber(2, row, row);
  EXPECT_EQ(g.text(1, 77777), "K1077777");
  // A block is first column, first row, last column, last row, and -1 as the last row means the
  // end of the grid. "K1000001" stands in rows 1 and 120002 and "K1000002" in rows 2 and 120001,
  // so the first four rows must come from 1, 120002, 2 and 120001: ties keep their earlier order.
  g.sortRows({1, 1, 2, -1}, byColumn(1, SortOrder::Ascending));
  EXPECT_EQ(g.text(1, 1), "K1000001");
  EXPECT_EQ(g.text(2, 1), "1");
  EXPECT_EQ(g.text(1, 2), "K1000001");
  EXPECT_EQ(g.text(2, 2), std::to_string(kDistinct + 2));
  EXPECT_EQ(g.text(1, 3), "K1000002");
  EXPECT_EQ(g.text(2, 3), "2");
  EXPECT_EQ(g.text(2, 4), std::to_string(kDistinct + 1));
}

TEST(GridCells, CopiesAreIndependent) {
  Grid original = gridOf({"馬名"}, {{"アイ"}, {"ウエ"}});
  original.setNumber(1, 2, 1.5, 1);
  original.setTag("2");
  Grid copy = original;
  copy.setText(1, 1, "オカ");
  copy.setBackColor(1, 2, 255);
  copy.setRowCount(3);
  // The changed text, the colour and the added row of the copy must not show up here; the original
  // still has two data rows.
  EXPECT_THAT(columnTexts(original, 1), ElementsAre("馬名", "アイ", "1.5"));
  EXPECT_FALSE(original.backColor(1, 2).has_value());
  EXPECT_THAT(columnTexts(copy, 1), ElementsAre("馬名", "オカ", "1.5", ""));
  EXPECT_EQ(copy.tag(), "2");
}

// ---- Column-wide formats and the view state ------------------------------------------------

TEST(GridFormats, ColumnKindAndColourApplyNowAndLaterAndCellColoursClear) {
  Grid g;
  g.setColumnCount(2);
  g.setRowCount(2);
  g.setNumber(1, 1, 1.25);
  g.setNumber(1, 2, 2);
  // A column-wide kind acts on the rows already there, so 1.25 shows 1.3, and on rows added later:
  // row 3 does not exist yet, but its 7 will show as 7.0 without any places being given.
  g.setColumnCellKind(1, CellKind::Decimal, 1);
  g.setColumnBackColor(1, 255);
  g.setRowCount(3);
  g.setNumber(1, 3, 7);
  EXPECT_THAT(columnTexts(g, 1), ElementsAre("", "1.3", "2.0", "7.0"));
  EXPECT_EQ(g.backColor(1, 3), 255);
  EXPECT_EQ(g.cellKind(2, 3), CellKind::Edit);

  g.setBackColor(2, 1, 8453888);
  EXPECT_EQ(g.backColor(2, 1), 8453888);
  // Writing nullopt removes the colour, which is different from storing some default colour value.
  g.setBackColor(2, 1, std::nullopt);
  EXPECT_FALSE(g.backColor(2, 1).has_value());
}

TEST(GridViewState, IsKept) {
  Grid g;
  g.setColumnCount(4);
  g.setRowCount(50);
  EXPECT_TRUE(g.isVisible());
  g.setVisible(false);
  EXPECT_FALSE(g.isVisible());
  g.setTag("2");
  EXPECT_EQ(g.tag(), "2");
  g.setTopRow(17);
  EXPECT_EQ(g.topRow(), 17);
  EXPECT_FALSE(g.isColumnLocked(4));
  g.setColumnLocked(4, true);
  EXPECT_TRUE(g.isColumnLocked(4));
  // Nothing has set the current cell so far; a new grid starts at row 1, column 1 and not at the
  // title row.
  EXPECT_EQ(g.currentRow(), 1);
  EXPECT_EQ(g.currentCol(), 1);
  g.setCurrentRow(5);
  g.setCurrentCol(2);
  EXPECT_EQ(g.currentRow(), 5);
  EXPECT_EQ(g.currentCol(), 2);
  g.setSelection(CellBlock{1, 3, 4, 9});
  EXPECT_EQ(g.selection(), (CellBlock{1, 3, 4, 9}));
}

// ---- Sorting -----------------------------------------------------------------------------

TEST(GridSort, NumbersAscendingAndDescendingKeepTheTitleRowAndTies) {
  Grid g = gridOf({"名前", "値"}, {{"a", "3"}, {"b", "1"}, {"c", "2"}, {"d", "1"}});
  g.setColumnCellKind(2, CellKind::Integer);
  // Changing the kind does not convert texts that are already stored, so each one is written
  // again.
  for (long row = 1; row <= 4; ++row) g.setText(2, row, g.text(2, row));  // as numbers now

  g.sortRows({1, 1, 2, 4}, byColumn(2, SortOrder::Ascending));
  EXPECT_THAT(columnTexts(g, 1), ElementsAre("名前", "b", "d", "c", "a"));
  EXPECT_THAT(columnTexts(g, 2), ElementsAre("値", "1", "1", "2", "3"));

  // The rows now stand as b, d, c, a. Descending order gives a, c and then b before d: ties keep
  // their current order and are not reversed, so reversing an ascending result would be wrong.
  g.sortRows({1, 1, 2, 4}, byColumn(2, SortOrder::Descending));
  EXPECT_THAT(columnTexts(g, 1), ElementsAre("名前", "a", "c", "b", "d"));

  // A block starting at the title row still leaves it where it is.
  g.sortRows({1, 0, 2, 4}, byColumn(1, SortOrder::Ascending));
  EXPECT_THAT(columnTexts(g, 1), ElementsAre("名前", "a", "b", "c", "d"));
}

TEST(GridSort, OnlyTheBlockMoves) {
  Grid g = gridOf({"k", "x", "y"}, {{"5", "r1", "s1"}, {"4", "r2", "s2"}, {"3", "r3", "s3"}, {"2", "r4", "s4"},
                                    {"1", "r5", "s5"}});
  // Rows 2 … 4, columns 1 … 2, by column 1: row 1, row 5 and column 3 stay.
  g.sortRows({1, 2, 2, 4}, byColumn(1, SortOrder::Ascending));
  // Only the cells within the block change places, so a row can be split: grid row 2 now holds "2"
  // and "r4" from the old row 4 beside its own "s2".
  EXPECT_THAT(columnTexts(g, 1), ElementsAre("k", "5", "2", "3", "4", "1"));
  EXPECT_THAT(columnTexts(g, 2), ElementsAre("x", "r1", "r4", "r3", "r2", "r5"));
  EXPECT_THAT(columnTexts(g, 3), ElementsAre("y", "s1", "s2", "s3", "s4", "s5"));
}

TEST(GridSort, TextsFollowCodePage932Order) {
  // Unicode order would be 中山 京都 新潟 東京 阪神.
  Grid g = gridOf({"開催場所"}, {{"東京"}, {"中山"}, {"阪神"}, {"京都"}, {"新潟"}, {"ア"}, {"あ"}, {"B"}, {"a"}});
  // Code page 932 puts the single-byte letters first, then hiragana before katakana, then the
  // kanji in an order of its own. Letters compare by code and not alphabetically without case,
  // which is why "B" precedes "a".
  g.sortRows({1, 1, 1, -1}, byColumn(1, SortOrder::Ascending));
  EXPECT_THAT(columnTexts(g, 1), ElementsAre("開催場所", "B", "a", "あ", "ア", "京都", "阪神", "新潟", "中山", "東京"));
  g.sortRows({1, 1, 1, -1}, byColumn(1, SortOrder::Descending));
  EXPECT_THAT(columnTexts(g, 1), ElementsAre("開催場所", "東京", "中山", "新潟", "阪神", "京都", "ア", "あ", "a", "B"));
}

TEST(GridSort, NumbersBeforeTextsAndEmptyCellsLastInBothOrders) {
  Grid g;
  g.setColumnCount(2);
  g.setRowCount(7);
  g.setText(1, 1, "b");
  g.setNumber(1, 2, 2);
  g.setText(1, 4, "a");
  g.setNumber(1, 5, 10);
  g.setNumber(1, 6, 1);
  g.setText(1, 7, "10");  // a text in a plain cell sorts as text
  // Two cells of column 1 show 10, one a number and one a text. The row numbers in column 2 make
  // it visible which of them came first.
  for (long row = 1; row <= 7; ++row) g.setNumber(2, row, row);

  g.sortRows({1, 1, 2, 7}, byColumn(1, SortOrder::Ascending));
  EXPECT_THAT(columnTexts(g, 1), ElementsAre("", "1", "2", "10", "10", "a", "b", ""));
  EXPECT_THAT(columnTexts(g, 2), ElementsAre("", "6", "2", "5", "7", "4", "1", "3"));
  // Descending order reverses numbers and texts as groups, so texts now lead, and the text "10"
  // from row 7 precedes the number 10 from row 5. The empty cell of row 3 is left out of the
  // reversal and stays last.
  g.sortRows({1, 1, 2, 7}, byColumn(1, SortOrder::Descending));
  EXPECT_THAT(columnTexts(g, 1), ElementsAre("", "b", "a", "10", "10", "2", "1", ""));
  EXPECT_THAT(columnTexts(g, 2), ElementsAre("", "1", "4", "7", "5", "2", "6", "3"));
}

TEST(GridSort, DecimalCellsCompareByTheValuesTheyShow) {
  Grid g;
  g.setColumnCount(2);
  g.setRowCount(3);
  g.setNumber(1, 1, 1.04, 1);  // shows 1.0
  g.setNumber(1, 2, 1.0, 1);   // shows 1.0
  g.setNumber(1, 3, 0.96, 1);  // shows 1.0
  for (long row = 1; row <= 3; ++row) g.setNumber(2, row, row);
  // By their written values the rows would come out as 3, 2, 1 (0.96, 1.0, 1.04). All three show
  // 1.0, so they count as equal and stay in place.
  g.sortRows({1, 1, 2, 3}, byColumn(1, SortOrder::Ascending));
  EXPECT_THAT(columnTexts(g, 2), ElementsAre("", "1", "2", "3"));
}

TEST(GridSort, SeveralKeysKindsAndColoursTravelWithTheirRows) {
  Grid g;
  g.setColumnCount(3);
  g.setRowCount(4);
  const double keys1[] = {2, 1, 2, 1};
  const double keys2[] = {1, 9, 0, 3};
  for (long row = 1; row <= 4; ++row) {
    g.setNumber(1, row, keys1[row - 1]);
    g.setNumber(2, row, keys2[row - 1]);
    // Row 2 gets 2 places and the others 1, so that the format of a row can be followed through
    // the sort: row 2 shows 20.25 while 10.25 shows 10.3.
    g.setNumber(3, row, row * 10.0 + 0.25, row == 2 ? 2 : 1);
  }
  g.setBackColor(3, 2, 8421631);
  const RowSortKey twoKeys[] = {{1, SortOrder::Ascending}, {2, SortOrder::Descending}};
  // -1 is accepted for the last column as well as for the last row. The second key matters only
  // where the first one ties.
  g.sortRows({1, 1, -1, -1}, twoKeys);
  // Order: (1,9) row 2, (1,3) row 4, (2,1) row 1, (2,0) row 3.
  EXPECT_THAT(columnTexts(g, 3), ElementsAre("", "20.25", "40.3", "10.3", "30.3"));
  // Old row 2 is now the first row and has brought its colour and its 2 places along. If formats
  // stayed behind, the texts would be rounded to the places of another row.
  EXPECT_EQ(g.backColor(3, 1), 8421631);
  EXPECT_FALSE(g.backColor(3, 2).has_value());
  EXPECT_EQ(g.format(3, 1), (CellFormat{CellKind::Decimal, 2}));
  EXPECT_EQ(g.format(3, 2), (CellFormat{CellKind::Decimal, 1}));

  // SortOrder::None skips a key: by column 2 alone, (2,0) (2,1) (1,3) (1,9).
  const RowSortKey skipFirst[] = {{1, SortOrder::None}, {2, SortOrder::Ascending}};
  g.sortRows({1, 1, -1, -1}, skipFirst);
  EXPECT_THAT(columnTexts(g, 3), ElementsAre("", "30.3", "10.3", "40.3", "20.25"));
}

TEST(GridSort, RefusesWhatItCannotDo) {
  Grid g = gridOf({"a"}, {{"2"}, {"1"}});
  // The grid has one column, so key column 2 does not exist. The order checked below shows that
  // the error comes before any row has moved.
  expectKvError([&] { g.sortRows({1, 1, 1, 2}, byColumn(2, SortOrder::Ascending)); }, err::kSubscript,
                kSubscriptMessage);
  EXPECT_THAT(columnTexts(g, 1), ElementsAre("a", "2", "1"));
}

// ---- Deleting rows, row and column counts ------------------------------------------------------

TEST(GridRows, DeleteRowMovesTheRowsBelowUpAndKeepsTheCount) {
  Grid g = gridOf({"t", "n"}, {{"a", ""}, {"b", ""}, {"c", ""}});
  g.setNumber(2, 2, 2.5, 2);
  g.setBackColor(2, 3, 255);
  // Values and formats move up together: 2.5 with its 2 places goes from row 2 to row 1 and the
  // colour from row 3 to row 2. The count stays 3, so the last row is left empty, without colour
  // and back to the kind Edit.
  g.deleteRow(1);
  EXPECT_EQ(g.rowCount(), 3);
  EXPECT_THAT(columnTexts(g, 1), ElementsAre("t", "b", "c", ""));
  EXPECT_THAT(columnTexts(g, 2), ElementsAre("n", "2.50", "", ""));
  EXPECT_EQ(g.backColor(2, 2), 255);
  EXPECT_FALSE(g.backColor(2, 3).has_value());
  EXPECT_EQ(g.cellKind(2, 3), CellKind::Edit);

  // The condition-row pattern: delete, then drop the surplus row.
  g.setRowCount(g.rowCount() - 1);
  EXPECT_THAT(columnTexts(g, 1), ElementsAre("t", "b", "c"));

  // The title row and rows outside the grid are never deleted.
  g.deleteRow(0);
  // The count is 2 by now, so row 3 lies outside the grid. The call does nothing and throws
  // nothing, unlike a write to such a row.
  g.deleteRow(3);
  EXPECT_THAT(columnTexts(g, 1), ElementsAre("t", "b", "c"));
}

TEST(GridRows, RemoveRowKeepsAHundredRowHistory) {
  Grid g;
  g.setColumnCount(1);
  for (int n = 1; n <= 105; ++n) {
    const long row = g.appendRow();
    g.setText(1, row, "分析" + std::to_string(n));
    // Unlike deleteRow, removeRow also lowers the count. The new row is added first and the oldest
    // one dropped when the count reaches 101; after 105 additions five rows are gone, so "分析6" is
    // the first one left.
    if (g.rowCount() > 100) g.removeRow(1);
  }
  EXPECT_EQ(g.rowCount(), 100);
  EXPECT_EQ(g.text(1, 1), "分析6");
  EXPECT_EQ(g.text(1, 100), "分析105");
}

TEST(GridRows, ShrinkingDropsRowsAndGrowingGivesEmptyOnes) {
  Grid g = gridOf({"t", "n"}, {{"a", "1"}, {"b", "2"}, {"c", "3"}});
  for (long row = 1; row <= 3; ++row) {
    g.setNumber(2, row, row + 0.5, 1);
    g.setBackColor(1, row, 65280);
  }
  // Rows 2 and 3 are dropped here, and growing again must not bring them back. Their numbers,
  // their 1-place format and their colours all have to be gone, while row 1 keeps everything.
  g.setRowCount(1);
  g.setRowCount(3);
  EXPECT_THAT(columnTexts(g, 1), ElementsAre("t", "a", "", ""));
  EXPECT_THAT(columnTexts(g, 2), ElementsAre("n", "1.5", "", ""));
  EXPECT_EQ(g.backColor(1, 1), 65280);
  EXPECT_FALSE(g.backColor(1, 2).has_value());
  EXPECT_EQ(g.cellKind(2, 3), CellKind::Edit);

  // 0 empties the grid but keeps the titles; +1 appends an empty row.
  g.setRowCount(0);
  EXPECT_EQ(g.rowCount(), 0);
  EXPECT_EQ(g.text(1, 0), "t");
  EXPECT_EQ(g.text(1, 1), "");
  g.setRowCount(g.rowCount() + 1);
  EXPECT_THAT(columnTexts(g, 1), ElementsAre("t", ""));
  EXPECT_FALSE(g.backColor(1, 1).has_value());
  expectKvError([&] { g.setRowCount(-1); }, err::kInvalidCall, kInvalidCallMessage);
}

TEST(GridRows, ColumnCountAddsEmptyColumnsAndDropsRemovedOnes) {
  Grid g = gridOf({"a", "b", "c"}, {{"1", "2", "3"}});
  g.setColumnWidth(3, 14);
  // Dropping column 3 discards its width of 14 too, so the column added next starts with the
  // default width and no texts.
  g.setColumnCount(2);
  g.setColumnCount(3);
  EXPECT_EQ(g.text(3, 0), "");
  EXPECT_EQ(g.text(3, 1), "");
  EXPECT_EQ(g.columnWidth(3), GridColumn::kDefaultWidth);
  EXPECT_EQ(g.text(2, 1), "2");
}

TEST(GridColumns, HiddenColumnKeepsItsData) {
  Grid g = gridOf({"勝率", "単配当合計"}, {{"12.5", "1230"}});
  // Width 0 is what hides a column. The data stays readable, and blockText still includes the
  // hidden column.
  g.setColumnWidth(2, 0);
  EXPECT_TRUE(g.isColumnHidden(2));
  EXPECT_EQ(g.text(2, 1), "1230");
  EXPECT_EQ(g.blockText({1, 0, 2, 1}), "勝率\t単配当合計\r\n12.5\t1230\r\n");
  g.setColumnWidth(2, 9.5);
  EXPECT_EQ(g.columnWidth(2), 9.5);
  expectKvError([&] { g.setColumnWidth(2, -1); }, err::kInvalidCall, kInvalidCallMessage);
  expectKvError([&] { g.setColumnWidth(3, 5); }, err::kSubscript, kSubscriptMessage);
}

// ---- Row 0 and copies -------------------------------------------------------------------------

TEST(GridTitles, TitleRowShowsPlainTextWhateverTheKind) {
  Grid g;
  g.setColumnCount(2);
  g.setRowCount(1);
  // Below the title row this format would turn "007" into 7.00. Row 0 accepts the kind but keeps
  // the text as written and stores no number.
  g.setCellKind(1, 0, CellKind::Decimal, 2);
  g.setText(1, 0, "007");
  g.setNumber(2, 0, 1.5);
  EXPECT_EQ(g.title(1), "007");
  EXPECT_EQ(g.title(2), "1.5");
  EXPECT_FALSE(g.holdsNumber(1, 0));
}

TEST(GridCopy, SelectedBlockAsTabbedLines) {
  Grid g = gridOf({"A", "B", "C"}, {{"a1", "b1", "c1"}, {"a2", "", "c2"}, {"a3", "b3", "c3"}});
  // Replaces the text "c2", and copying uses the shown text, so the block contains 1.3 and not
  // 1.25.
  g.setNumber(3, 2, 1.25, 1);
  g.setSelection(CellBlock{2, 1, 3, 2});
  // Cells are separated by tabs and each line ends with CR LF, the last one included. The empty
  // cell in row 2 keeps its tab, so the columns stay aligned.
  EXPECT_EQ(g.selectionText(), "b1\tc1\r\n\t1.3\r\n");
  // Without a selection: the current cell.
  g.setSelection(std::nullopt);
  g.setCurrentRow(3);
  g.setCurrentCol(1);
  EXPECT_EQ(g.selectionText(), "a3\r\n");
  EXPECT_EQ(g.blockText({1, 0, 3, 0}), "A\tB\tC\r\n");
  EXPECT_EQ(g.blockText({3, 2, 1, 1}), "a1\tb1\tc1\r\na2\t\t1.3\r\n");  // ends given the other way round
  // The block lies wholly below the last row, which gives an empty string and no error.
  EXPECT_EQ(g.blockText({1, 5, 3, 9}), "");
}

// ---- Errors -------------------------------------------------------------------------------

TEST(GridErrors, WritesOutsideTheGridFailAndReadsGiveNothing) {
  Grid g;
  g.setColumnCount(2);
  g.setRowCount(2);
  // These four calls miss the grid by one step each: column 3 of 2, row 3 of 2, column 0 and row
  // -1. Row 0 would be valid, since it is the title row.
  expectKvError([&] { g.setText(3, 1, "x"); }, err::kSubscript, kSubscriptMessage);
  expectKvError([&] { g.setNumber(1, 3, 1); }, err::kSubscript, kSubscriptMessage);
  expectKvError([&] { g.setCellKind(0, 1, CellKind::Integer); }, err::kSubscript, kSubscriptMessage);
  expectKvError([&] { g.setBackColor(1, -1, 255); }, err::kSubscript, kSubscriptMessage);
  EXPECT_EQ(g.text(9, 9), "");
  EXPECT_FALSE(g.number(0, 1).has_value());
  EXPECT_EQ(g.cellKind(5, 5), CellKind::Edit);
  // Places are limited at both ends: 14 is accepted elsewhere in these tests, 15 and -1 are
  // refused. The refused setNumber must leave the cell empty.
  expectKvError([&] { g.setCellKind(1, 1, CellKind::Decimal, 15); }, err::kInvalidCall, kInvalidCallMessage);
  expectKvError([&] { g.setNumber(1, 1, 1.0, -1); }, err::kInvalidCall, kInvalidCallMessage);
  EXPECT_TRUE(g.isEmpty(1, 1));
}

// ---- Compactness ------------------------------------------------------------------------------

TEST(GridMemory, RepeatedListTextsCostAboutFourBytesACell) {
  Grid g;
  g.setColumnCount(4);
  constexpr long kRows = 100000;
  g.setRowCount(kRows);
  for (long row = 1; row <= kRows; ++row) {
    // Few distinct values over many rows: 300 texts here, 2 in the next column, then 18 and 500
    // numbers. The size limit can be met only if repeated values are shared between cells.
    g.setText(1, row, "2005" + std::to_string(1000 + row % 300));  // dates
    g.setText(2, row, row % 2 ? "東京" : "中山");
    g.setInteger(3, row, row % 18 + 1);
    g.setNumber(4, row, (row % 500) / 10.0 + 1, 1);  // odds
  }
  const std::size_t full = g.memoryBytes();
  // With 400000 cells the limit of 5 bytes per cell means less than 2000000 bytes for the whole
  // grid, and after emptying less than a fiftieth of the measured size may remain.
  EXPECT_LT(static_cast<double>(full) / (4.0 * kRows), 5.0);
  // Emptying gives the memory back (a block of codes per column remains).
  g.setRowCount(0);
  EXPECT_LT(g.memoryBytes(), full / 50);
}

// ---- Runs of formats against a plain vector -----------------------------------------------------

TEST(GridRunMap, AgreesWithAPlainVectorUnderRandomEdits) {
  // The fixed seed repeats the same edits on each run, so a reported step number can be
  // reproduced. Taking remainders avoids the standard distributions, whose results may differ
  // between libraries.
  std::mt19937 random(20240601);
  RunMap<int> runs(0);
  std::vector<int> model(64, 0);  // rows beyond the model's size read the default
  // Reads three rows past the end of the model as well, where at() has to return the default
  // value.
  auto expectSame = [&](int step) {
    for (std::uint32_t row = 0; row < model.size() + 3; ++row)
      ASSERT_EQ(runs.at(row), row < model.size() ? model[row] : runs.defaultValue()) << "step " << step << " row " << row;
  };
  for (int step = 0; step < 5000; ++step) {
    const auto row = static_cast<std::uint32_t>(random() % model.size());
    switch (random() % 5) {
      case 0:
      case 1: {
        // Only three values occur, one of them the default, so neighbouring rows often become
        // equal or stop being equal, which exercises joining and splitting runs.
        const int value = static_cast<int>(random() % 3);
        runs.set(row, value);
        model[row] = value;
        break;
      }
      case 2:
        runs.eraseRow(row);
        model.erase(model.begin() + row);
        // Erasing moves the rows below up by one. The model gets a default value at its end to
        // stay at 64 rows, matching what the map reads there.
        model.push_back(runs.defaultValue());
        break;
      case 3: {
        // Limits the length to the rows left in the model: at row 60 at most 4 values are
        // assigned. The count can also be 0, so assigning nothing is covered too.
        const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(random() % 10, model.size() - row));
        std::vector<int> values(count);
        for (int& v : values) v = static_cast<int>(random() % 3);
        runs.assign(row, values);
        std::copy(values.begin(), values.end(), model.begin() + row);
        break;
      }
      case 4: {
        // Keeps between 1 and 64 rows, so the cut can also fall at the very end and change
        // nothing.
        const std::uint32_t keep = row + 1;
        runs.truncate(keep);
        for (std::size_t r = keep; r < model.size(); ++r) model[r] = runs.defaultValue();
        break;
      }
    }
    expectSame(step);
    // Reads the whole range in one call, which must agree with the single reads through at() just
    // made.
    ASSERT_THAT(runs.values(0, static_cast<std::uint32_t>(model.size())), ElementsAreArray(model));
  }
}

}  // namespace
}  // namespace kv
