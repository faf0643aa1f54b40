#pragma once
// The analyzer's result grid as a CSV file (KVGraph.csv): code page 932,
// CR LF, the header row first. Data texts are in double quotes with inner
// quotes doubled, numbers are bare, header titles are never quoted.

#include <string>
#include <vector>

namespace kv::graph {

struct CsvTable {
  std::vector<std::string> header;
  std::vector<std::vector<std::string>> rows;
  std::vector<int> rowLines;  // the file line of each row, for messages
};

// Splits one line into its fields. Throws FileError naming path and line for
// an unclosed quote or text after a closing quote.
std::vector<std::string> splitCsvLine(const std::string& line, const std::string& path, int lineNumber);

// Reads the whole file; empty lines are skipped. Throws FileError naming the
// file (and the line) when it cannot be read, is not CP932, is empty, or a
// data line has a different number of fields than the header.
CsvTable readResultCsv(const std::string& path);

}  // namespace kv::graph
