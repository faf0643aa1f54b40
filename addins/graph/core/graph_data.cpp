/*
 * Converts a parsed result table into the groups the chart draws. Column positions are looked up
 * once in the header and every row is then read through them, so the rate columns may stand in any
 * order. 総件数 is different: its position separates the key columns on its left from the rest. The
 * per-rate arrays are indexed by the GraphRate value.
 */
#include "addins/graph/core/graph_data.h"

#include <charconv>

#include "common/errors.h"

namespace kv::graph {
namespace {

std::optional<std::size_t> columnOf(const CsvTable& table, const std::string& title) {
  for (std::size_t c = 0; c < table.header.size(); ++c)
    if (table.header[c] == title) return c;
  return std::nullopt;
}

std::size_t requiredColumn(const CsvTable& table, const std::string& title, const std::string& path) {
  if (auto c = columnOf(table, title)) return *c;
  throw FileError(err::kTypeMismatch, "分析結果の列「" + title + "」がありません", path, 1);
}

// An empty cell stays distinct from 0. Since the number must reach the end of the text, "12.5" is
// accepted and "12.5%" is an error.
std::optional<double> percentCell(const std::string& text, const std::string& title, const std::string& path,
                                  int line) {
  if (text.empty()) return std::nullopt;
  double value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (ec != std::errc() || ptr != end)
    throw FileError(err::kTypeMismatch, "「" + title + "」の値「" + text + "」が数値ではありません", path, line);
  return value;
}

}  // namespace

// The entries must stay in the order of the GraphRate values, because graphRateInfo uses the value
// as an index.
const std::array<GraphRateInfo, kGraphRateCount>& graphRates() {
  static const std::array<GraphRateInfo, kGraphRateCount> rates = {{
      {GraphRate::Win, "勝率", "最低勝率", false},
      {GraphRate::Top2, "連対率", "最低連対率", false},
      {GraphRate::Top3, "複勝率", "最低複勝率", false},
      {GraphRate::WinReturn, "単回収率", nullptr, true},
      {GraphRate::PlaceReturn, "複回収率", nullptr, true},
  }};
  return rates;
}

const GraphRateInfo& graphRateInfo(GraphRate rate) { return graphRates()[static_cast<std::size_t>(rate)]; }

GraphData graphDataFromCsv(const CsvTable& table, const std::string& path) {
  GraphData data;
  // The index of 総件数 is also the number of key columns: at index 2, columns 0 and 1 are keys.
  const std::size_t keys = requiredColumn(table, "総件数", path);
  if (keys == 0)
    throw FileError(err::kTypeMismatch, "集計キーの列がありません（集計キーを指定して分析した結果が必要です）", path,
                    1);
  data.keyTitles.assign(table.header.begin(), table.header.begin() + static_cast<long>(keys));

  std::array<std::size_t, kGraphRateCount> valueColumn{};
  std::array<std::optional<std::size_t>, kGraphRateCount> boundColumn{};
  for (const GraphRateInfo& info : graphRates()) {
    const auto i = static_cast<std::size_t>(info.rate);
    valueColumn[i] = requiredColumn(table, info.title, path);
    // A missing bound column is no error, unlike a missing rate column; the rate just has no
    // bounds.
    if (info.lowerBoundTitle) boundColumn[i] = columnOf(table, info.lowerBoundTitle);
    data.hasLowerBound[i] = boundColumn[i].has_value();
  }

  if (table.rows.empty()) throw FileError(err::kTypeMismatch, "分析結果の行がありません", path, 1);
  for (std::size_t r = 0; r < table.rows.size(); ++r) {
    const auto& row = table.rows[r];
    const int line = table.rowLines[r];
    GraphGroup group;
    // Key cells "東京" and "芝" give the label "東京 芝". Indexing by header position relies on each row
    // being as long as the header, which readResultCsv checks.
    for (std::size_t c = 0; c < keys; ++c) group.label += (c ? " " : "") + row[c];
    for (const GraphRateInfo& info : graphRates()) {
      const auto i = static_cast<std::size_t>(info.rate);
      group.value[i] = percentCell(row[valueColumn[i]], info.title, path, line);
      if (boundColumn[i]) group.lowerBound[i] = percentCell(row[*boundColumn[i]], info.lowerBoundTitle, path, line);
    }
    data.groups.push_back(std::move(group));
  }
  return data;
}

GraphData readGraphData(const std::string& path) { return graphDataFromCsv(readResultCsv(path), path); }

}  // namespace kv::graph
