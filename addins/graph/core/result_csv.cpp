/*
 * Reads the result CSV into a header, rows and the file line of each row. readResultCsv hands the
 * lines to splitCsvLine one by one, so a quoted field cannot run across a line break. The first
 * line that is not empty becomes the header and fixes the field count of the later rows.
 */
#include "addins/graph/core/result_csv.h"

#include "common/errors.h"
#include "common/text/cp932.h"

namespace kv::graph {

std::vector<std::string> splitCsvLine(const std::string& line, const std::string& path, int lineNumber) {
  std::vector<std::string> fields;
  std::size_t i = 0;
  for (;;) {
    std::string field;
    if (i < line.size() && line[i] == '"') {
      ++i;
      for (;;) {
        if (i >= line.size()) throw FileError(err::kTypeMismatch, "引用符 \" が閉じていません", path, lineNumber);
        if (line[i] == '"') {
          // A doubled quote is one quote of the text, a single one ends the field: "a""b" in
          // quotes reads as a"b.
          if (i + 1 < line.size() && line[i + 1] == '"') {
            field += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        field += line[i++];
      }
      if (i < line.size() && line[i] != ',')
        throw FileError(err::kTypeMismatch, "引用符の後に区切りのカンマがありません", path, lineNumber);
    } else {
      const std::size_t comma = line.find(',', i);
      field = line.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
      i = comma == std::string::npos ? line.size() : comma;
    }
    fields.push_back(std::move(field));
    // Here i is at a comma or at the end. After a trailing comma the loop runs once more, so "a,"
    // gives two fields, the second empty.
    if (i >= line.size()) break;
    ++i;  // the comma
  }
  return fields;
}

CsvTable readResultCsv(const std::string& path) {
  const std::vector<std::string> lines = readCp932Lines(path);
  CsvTable table;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    if (lines[n].empty()) continue;
    // Counted from the file's lines, skipped empty ones included, so messages point to the right
    // place.
    const int lineNumber = static_cast<int>(n + 1);
    std::vector<std::string> fields = splitCsvLine(lines[n], path, lineNumber);
    if (table.header.empty()) {
      table.header = std::move(fields);
      continue;
    }
    if (fields.size() != table.header.size())
      throw FileError(err::kTypeMismatch,
                      "項目の数が見出しと違います（見出し " + std::to_string(table.header.size()) + " 項目、この行 " +
                          std::to_string(fields.size()) + " 項目）",
                      path, lineNumber);
    table.rows.push_back(std::move(fields));
    table.rowLines.push_back(lineNumber);
  }
  if (table.header.empty()) throw FileError(err::kTypeMismatch, "CSVファイルが空です", path);
  return table;
}

}  // namespace kv::graph
