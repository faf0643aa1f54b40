#pragma once
// The longest runner list: 1,000,000 rows of 15 list columns (dates, course
// names, horse names, race and result keys, odds, weights, payouts) with the
// distinct values twenty years of races have, written row by row as the list
// builders do. Shared by the grid and grid view benchmarks.

#include <memory>
#include <string>
#include <vector>

#include "common/grid/grid.h"

namespace kv::bench {

inline constexpr long kListRows = 1000000;
inline constexpr long kListColumns = 15;

// Distinct values in the proportions twenty years of races have.
struct ListData {
  std::vector<std::string> dates, courses, races, horseNumbers, horses, jockeys, raceKeys;
  ListData();
};

const ListData& listData();

// Column count and the 15 titles.
void setListTitles(Grid& grid);
// Writes row `row` of the list: kinds set per cell, values as numbers or
// label texts.
void writeListRow(Grid& grid, long row);
// A list of `rows` rows, appended one at a time.
std::unique_ptr<Grid> filledList(long rows = kListRows);

}  // namespace kv::bench
