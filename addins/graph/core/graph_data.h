#pragma once
// What KVGraph draws: one group per data row of the result CSV (its label
// is the row's key texts), with the rates the chart can show and, for the
// three hit rates, their lower confidence bounds when the file has them.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "addins/graph/core/result_csv.h"

namespace kv::graph {

enum class GraphRate { Win = 0, Top2 = 1, Top3 = 2, WinReturn = 3, PlaceReturn = 4 };
inline constexpr std::size_t kGraphRateCount = 5;

struct GraphRateInfo {
  GraphRate rate;
  const char* title;            // the result column: "勝率" …
  const char* lowerBoundTitle;  // "最低勝率" …; nullptr when the rate has none
  bool isReturn;                // a return rate (drawn against the 100 % line)
};
const std::array<GraphRateInfo, kGraphRateCount>& graphRates();
const GraphRateInfo& graphRateInfo(GraphRate rate);

struct GraphGroup {
  std::string label;  // the key texts of the row, joined by blanks
  std::array<std::optional<double>, kGraphRateCount> value;       // percent; nothing for an empty cell
  std::array<std::optional<double>, kGraphRateCount> lowerBound;  // percent
};

struct GraphData {
  std::vector<std::string> keyTitles;  // header titles before 総件数
  std::vector<GraphGroup> groups;
  std::array<bool, kGraphRateCount> hasLowerBound{};  // the file has the rate's bound column
};

// Builds the groups of a result CSV read from path. Throws FileError naming
// the file (and the line) when 総件数 or one of the five rate columns is
// missing, when there is no key column or no data row, or when a rate cell is
// neither empty nor a number.
GraphData graphDataFromCsv(const CsvTable& table, const std::string& path);

// readResultCsv and graphDataFromCsv.
GraphData readGraphData(const std::string& path);

}  // namespace kv::graph
