/*
 * Lays out the conditions and result rows as fixed-width text in one routine, report, which the
 * full and short variants call with their own field count, header and rule length. Key columns are
 * padded by code page 932 bytes, statistics by character count. The order of kFields must match
 * both the grid's statistic columns and the header strings, because nothing is looked up by title.
 */
#include "analyzer/core/export/text_report.h"

#include <array>

#include "analyzer/core/conditions/condition_columns.h"
#include "common/grid/cell_number_text.h"
#include "common/text/cp932.h"
#include "common/text/utf8_chars.h"

namespace kv::analyzer {
namespace {

constexpr std::size_t kKeyWidthBytes = 10;
constexpr const char* kCrLf = "\r\n";

enum class FieldText { CellText, Rate, Whole };

struct StatisticField {
  FieldText text;
  std::size_t width;
};

// The fourteen statistics, in grid order after the key columns; the short
// report prints the first eight.
constexpr std::array<StatisticField, 14> kFields = {{
    {FieldText::CellText, 4}, {FieldText::CellText, 4}, {FieldText::CellText, 4}, {FieldText::CellText, 4},
    {FieldText::CellText, 4}, {FieldText::Rate, 6},     {FieldText::Rate, 6},     {FieldText::Rate, 6},
    {FieldText::Rate, 8},     {FieldText::Rate, 8},     {FieldText::Whole, 6},    {FieldText::CellText, 6},
    {FieldText::Whole, 6},    {FieldText::CellText, 6},
}};
constexpr std::size_t kShortFieldCount = 8;

constexpr const char* kFullHeader =
    "件数 １着 ２着 ３着 着外  勝率  連対率 複勝率 単回収率 複回収率 単平均 単最高 複平均 複最高";
constexpr const char* kShortHeader = "件数 １着 ２着 ３着 着外  勝率  連対率 複勝率";
// The rules span the field widths plus the single blanks between them: 78 + 13 = 91 for fourteen
// fields, 38 + 7 = 45 for the first eight. A changed width in kFields needs a new length here and
// a new header spacing.
constexpr std::size_t kFullRule = 91;
constexpr std::size_t kShortRule = 45;

// Two full-width characters measure 4 bytes and get 6 blanks at width 10. Longer text is returned
// whole and pushes the rest of its line to the right.
std::string padToBytes(const std::string& text, std::size_t bytes) {
  const std::size_t width = cp932Width(text);
  return width >= bytes ? text : text + std::string(bytes - width, ' ');
}

std::string alignRight(const std::string& text, std::size_t chars) {
  const std::size_t count = utf8CharCount(text);
  return count >= chars ? text : std::string(chars - count, ' ') + text;
}

// A cell formatted "##0.0" or "##0": its value with that many decimals,
// rounded half away from zero; a cell without a number keeps its text.
std::string formattedValue(const Grid& grid, long col, long row, int places) {
  if (auto value = grid.number(col, row)) return formatFixedPlaces(*value, places);
  return grid.text(col, row);
}

std::string fieldText(const Grid& grid, long col, long row, FieldText kind) {
  switch (kind) {
    case FieldText::Rate:
      // The percent sign is added before alignment and counts towards the width: 12.5 becomes
      // "12.5%", which gets one blank at width 6. A cell without a number gets the sign as well.
      return formattedValue(grid, col, row, 1) + "%";
    case FieldText::Whole:
      return formattedValue(grid, col, row, 0);
    case FieldText::CellText:
      break;
  }
  return grid.text(col, row);
}

std::string report(const AnalysisWindowModel& window, std::size_t fieldCount, const char* header,
                   std::size_t ruleLength) {
  std::string text;
  text += "お気に入り名称：" + window.Caption + kCrLf;
  text += "作者名：" + window.txtUser + kCrLf;
  // The std::string is needed, since two character pointers cannot be added.
  text += std::string("[条件]") + kCrLf;
  const Grid& conditions = window.vaSpread3;
  // The last row of the condition grid is left out, so a grid with one row or none lists no
  // conditions.
  for (long row = 1; row <= conditions.rowCount() - 1; ++row) {
    if (conditions.text(cond::kColMask, row) == cond::kMasked) continue;
    text += conditions.text(cond::kColName, row) + "(" + conditions.text(cond::kColTarget, row) +
            ") = " + conditions.text(cond::kColDisplay, row) + kCrLf;
  }

  std::string keyHeader, keyRule;
  long keys = 0;
  for (const std::string& slot : window.txtKomoku) {
    // Empty slots are not counted. With only the first and third slots filled, keys is 2 and the
    // result's columns 1 and 2 are read as keys.
    if (slot.empty()) continue;
    keyHeader += padToBytes(slot, kKeyWidthBytes);
    keyRule += std::string(kKeyWidthBytes, '-');
    ++keys;
  }
  const std::string rule = keyRule + std::string(ruleLength, '-');
  text += rule + kCrLf;
  text += keyHeader + header + kCrLf;
  text += rule + kCrLf;

  const Grid& result = window.vaSpread2;
  for (long row = 1; row <= result.rowCount(); ++row) {
    std::string line;
    for (long c = 1; c <= keys; ++c) line += padToBytes(result.text(c, row), kKeyWidthBytes);
    for (std::size_t f = 0; f < fieldCount; ++f) {
      // Grid columns count from 1 and fields from 0: with two keys, field 0 is column 3.
      const long col = keys + 1 + static_cast<long>(f);
      // The blank also follows the last field, so a full line without keys is 92 characters when
      // no cell is too wide, one more than its rule.
      line += alignRight(fieldText(result, col, row, kFields[f].text), kFields[f].width) + " ";
    }
    text += line + kCrLf;
  }
  return text;
}

}  // namespace

std::string funTextReportFull(const AnalysisWindowModel& window) {
  return report(window, kFields.size(), kFullHeader, kFullRule);
}

std::string funTextReportShort(const AnalysisWindowModel& window) {
  return report(window, kShortFieldCount, kShortHeader, kShortRule);
}

void subTextCopyFull(const AnalysisWindowModel& window, Ui& ui) { ui.setClipboardText(funTextReportFull(window)); }

void subTextCopyShort(const AnalysisWindowModel& window, Ui& ui) { ui.setClipboardText(funTextReportShort(window)); }

}  // namespace kv::analyzer
