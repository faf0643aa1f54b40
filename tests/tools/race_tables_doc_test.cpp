// docs/race_tables.md lists every table the generator writes with exactly
// its columns and types, in order, so the documentation cannot drift.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tools/kvracegen/table_schemas.h"

namespace kv::racegen {
namespace {

// (column, type) rows of the table under the heading that names `table`.
std::vector<std::pair<std::string, std::string>> documentedColumns(const std::string& table) {
  std::ifstream in(std::string(KVRACEGEN_SOURCE_DIR) + "/docs/race_tables.md");
  std::vector<std::pair<std::string, std::string>> rows;
  bool inSection = false;
  // Rows are added for each matching section, so two headings naming the same table would give one
  // joined list. A file that cannot be opened gives no rows.
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("#", 0) == 0) {
      // Any heading line closes the current section, and only a level-three one can open the next.
      // The added space lets a name at the end of the line match, and the spaces around the name
      // keep "### XFoo" from matching Foo.
      inSection = line.rfind("### ", 0) == 0 && (line + " ").find(" " + table + " ") != std::string::npos;
      continue;
    }
    // Dropping the leading "| " makes the column name cell 0: "| A | LONG | note |" gives A, LONG,
    // note.
    if (!inSection || line.rfind("| ", 0) != 0) continue;
    std::vector<std::string> cells;
    std::stringstream cellStream(line.substr(2));
    for (std::string cell; std::getline(cellStream, cell, '|');) {
      while (!cell.empty() && cell.back() == ' ') cell.pop_back();
      while (!cell.empty() && cell.front() == ' ') cell.erase(0, 1);
      cells.push_back(cell);
    }
    // Skips the table's header row and the dashed line under it.
    if (cells.size() >= 2 && cells[0] != "Column" && cells[0].find("---") == std::string::npos)
      rows.push_back({cells[0], cells[1]});
  }
  return rows;
}

TEST(RaceTablesDocument, ListsEveryColumnWithItsType) {
  const std::vector<TableDef> tables = {
      raceTable("D"),      runnerTable("D"),       resultTable("D"),        payoutTable("D"),
      lateInfoTable("D"),  courseMasterTable(),    jockeyMasterTable(),     trainerMasterTable(),
      classMasterTable(),  pedigreeTable(),        stallionTable(),         deviationTable()};
  for (const auto& table : tables) {
    std::vector<std::pair<std::string, std::string>> expected;
    for (const auto& c : table.columns) expected.push_back({c.name, c.type});
    // Comparing whole vectors makes a missing, extra, reordered or retyped column fail, and the
    // message names the table.
    EXPECT_EQ(documentedColumns(table.name), expected) << table.name;
  }
}

TEST(RaceTablesDocument, TodaysTablesShareThePastColumns) {
  EXPECT_EQ(runnerTable("T").columns.size(), runnerTable("D").columns.size());
  EXPECT_EQ(documentedColumns("T成績データ"), documentedColumns("D成績データ"));
}

}  // namespace
}  // namespace kv::racegen
